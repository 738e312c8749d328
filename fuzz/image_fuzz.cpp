// Pictures from disk or the network (skin icons, downloaded images): decoded or refused; a decoded
// one is whole and encodes again.
#include <cstdint>
#include <cstdlib>

#include "engine/render/ImageData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::ImageData image;
    if (!engine::ImageData::Decode(data, size, image)) return 0;
    if (image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) std::abort();
    if (image.width <= 512 && image.height <= 512 && image.EncodePNG().empty()) std::abort();
    return 0;
}
