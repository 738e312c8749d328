#pragma once
// The "save" support command: "save show" prints every save file that exists as JSON; "save
// set-resource ID VALUE" changes one resource of the player record as the game would.
#include <functional>
#include <string>
#include <vector>

#include "framework/services/save/ServiceSaveData.h"

namespace org::quorvel::framework::services {

// Decodes one save file for "save show": on Loaded, json holds the record as a JSON text;
// on Damaged, error says why. Must not change the file.
using SaveFileDecoder = std::function<LoadStatus(std::string& json, std::string& error)>;

// Adds (or replaces) the decoder of a file name; "show" lists files in registration order.
void RegisterSaveFileDecoder(const std::string& fileName, SaveFileDecoder decoder);

// A decoder for a binary record that has a JsonRecord form.
template <class T>
SaveFileDecoder BinaryRecordDecoder(std::string fileName) {
    return [fileName = std::move(fileName)](std::string& json, std::string& error) {
        std::unique_ptr<T> record;
        LoadStatus status = ServiceSaveData::TryLoad<T>(fileName, record, &error);
        if (status == LoadStatus::Loaded) json = JsonRecord<T>::Write(*record);
        return status;
    };
}

// args: the words after "save" (a leading "save" is skipped too). Returns the process exit code:
// 0 done, 1 a damaged or unwritable file (left as it was), 2 bad usage.
int RunSaveCommand(const std::vector<std::string>& args);

}  // namespace org::quorvel::framework::services
