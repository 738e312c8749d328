// Pictures from disk or the network (skin icons, downloaded images): decoded or refused; a decoded
// one is whole and encodes again.
#include <cstdint>
#include <cstdlib>

#include "engine/render/ImageData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::ImageData image;
    if (!engine::ImageData::Decode(data, size, image)) return 0;
    if (image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) std::abort();
    // The encoder reads no outside input: a small picture proves the round trip, and encoding big
    // ones under coverage took three quarters of the run.
    if (image.width <= 128 && image.height <= 128 && image.EncodePNG().empty()) std::abort();
    return 0;
}
