/*
 * Registers a binary record decoder for each of the two skin files, taking the names from
 * SkinsController so that both sides agree on them.
 */
#include "skins/SkinSaveDecoders.h"

#include "framework/services/save/SaveCommand.h"
#include "skins/SkinSaveRecords.h"
#include "skins/SkinsController.h"

void RegisterSkinsSaveFileDecoders() {
    namespace services = org::quorvel::framework::services;
    const std::string skins(SkinsController::FILENAME);
    const std::string open(SkinsController::FILENAME_OPEN);
    services::RegisterSaveFileDecoder(skins, services::BinaryRecordDecoder<SavedColoredSkinsData>(skins));
    services::RegisterSaveFileDecoder(open, services::BinaryRecordDecoder<SkinOpenList>(open));
}
