// Fuzz target of the binary record reader: any input must be read or refused without a fault,
// whatever is read must survive the record decoders of every save file ("User.dat", "SkinsData",
// "SkinsOpenData"), and what was read must write back to a stream that reads again the same way.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "framework/progress/UserData.h"
#include "framework/services/save/Nrbf.h"
#include "skins/SkinSaveRecords.h"

namespace nrbf = org::quorvel::framework::services::nrbf;
using org::quorvel::framework::services::BinaryRecord;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nrbf::Document doc;
    std::string error;
    if (!nrbf::Read(std::span<const std::uint8_t>(data, size), doc, error)) return 0;

    UserData user;
    BinaryRecord<UserData>::Read(doc.root, user);
    SavedColoredSkinsData skins;
    if (BinaryRecord<SavedColoredSkinsData>::Read(doc.root, skins)) {
        // A decoded record converts and saves again like the game does.
        SavedColoredSkinsData again = ToSaved(*FromSaved(skins));
        if (again.Skins.size() != skins.Skins.size()) std::abort();
    }
    SkinOpenList open;
    BinaryRecord<SkinOpenList>::Read(doc.root, open);

    std::vector<std::uint8_t> once = nrbf::Write(doc);
    nrbf::Document reread;
    if (!nrbf::Read(once, reread, error)) std::abort();
    if (nrbf::Write(reread) != once) std::abort();
    return 0;
}
