// A language table: read or refused, never a fault; a read table answers every lookup.
#include <cstdint>
#include <string_view>

#include "framework/localization/LocalizationData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    org::quorvel::framework::LocalizationData table;
    if (org::quorvel::framework::LocalizationsData::ParseTable(text, table)) {
        table.Init();
        for (const auto& t : table.Texts) (void)table.GetLocalizedText(t.Key);
    }
    return 0;
}
