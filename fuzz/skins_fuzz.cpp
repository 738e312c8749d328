// The skins' JSON file, as the game reads "SkinsData.json": read or refused, never a fault; a
// read record writes back to JSON that reads again the same way.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "framework/services/save/ServiceSaveData.h"
#include "skins/SkinSaveRecords.h"

using org::quorvel::framework::services::JsonRecord;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    SavedColoredSkinsData skins;
    if (JsonRecord<SavedColoredSkinsData>::Read(text, skins)) {
        const std::string once = JsonRecord<SavedColoredSkinsData>::Write(skins);
        SavedColoredSkinsData again;
        if (!JsonRecord<SavedColoredSkinsData>::Read(once, again)) std::abort();
        if (JsonRecord<SavedColoredSkinsData>::Write(again) != once) std::abort();
    }
    SkinOpenList open;
    (void)JsonRecord<SkinOpenList>::Read(text, open);
    return 0;
}
