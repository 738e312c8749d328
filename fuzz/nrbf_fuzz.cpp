// Fuzz target of the binary record reader: any input must be read or refused without a fault,
// and whatever is read must survive the writer and the player-record decoder.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "framework/progress/UserData.h"
#include "framework/services/save/Nrbf.h"

namespace nrbf = org::quorvel::framework::services::nrbf;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nrbf::Document doc;
    std::string error;
    if (!nrbf::Read(std::span<const std::uint8_t>(data, size), doc, error)) return 0;

    UserData user;
    org::quorvel::framework::services::BinaryRecord<UserData>::Read(doc.root, user);

    // What was read writes back to a stream that reads again, and rewriting that is stable.
    std::vector<std::uint8_t> once = nrbf::Write(doc);
    nrbf::Document again;
    if (!nrbf::Read(once, again, error)) std::abort();
    if (nrbf::Write(again) != once) std::abort();
    return 0;
}
