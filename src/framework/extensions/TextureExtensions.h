#pragma once
// Texture copies. Textures are RGBA8 on the GPU; the format names how colours are stored.
#include <memory>

namespace engine {
class Texture2D;
}

namespace org::quorvel::framework::extensions {

enum class TextureFormat {
    RGBA32,  // 8 bits per channel with alpha
    RGB24,   // 8 bits per channel, opaque
};

class TextureExtensions {
public:
    // Same size and pixels, without mipmaps (the two maximum sizes are not used).
    static std::shared_ptr<engine::Texture2D> Clone(const engine::Texture2D* oldTexture, int maxWidth = 0,
                                                    int maxHeight = 0);
    // Same size, pixel by pixel through newFormat, without mipmaps.
    static std::shared_ptr<engine::Texture2D> ChangeFormat(const engine::Texture2D* oldTexture,
                                                           TextureFormat newFormat);
};

}  // namespace org::quorvel::framework::extensions
