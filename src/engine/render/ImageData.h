#pragma once
// RGBA8 pixels on the CPU. Row 0 is the TOP row (file order), so a decoded PNG and a captured
// frame both read naturally. Textures made from it show row 0 at the top (uv v = 1).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace engine {

struct ImageData {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4

    ImageData() = default;
    ImageData(int w, int h, Color32 fill = Color32(0, 0, 0, 0));

    bool empty() const { return width <= 0 || height <= 0 || pixels.empty(); }
    // x from the left, y from the top; out-of-range reads return transparent black.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 c);
    void Fill(Color32 c);
    // Copies src into this image with its top-left corner at (x, y), clipped.
    void Blit(const ImageData& src, int x, int y);
    void FlipVertically();
    // Bilinear resize in place.
    void Resize(int newWidth, int newHeight);
    ImageData Resized(int newWidth, int newHeight) const;

    // The largest picture decoding accepts (a 4096 x 4096 one; 64 MB of pixels).
    static constexpr std::int64_t MAX_PIXELS = std::int64_t{4096} * 4096;
    // Codecs (stb). Decoding accepts PNG, JPEG, BMP, TGA; the result is always RGBA8.
    static bool Decode(const std::uint8_t* data, std::size_t size, ImageData& out);
    static bool Decode(const std::vector<std::uint8_t>& bytes, ImageData& out) { return Decode(bytes.data(), bytes.size(), out); }
    static bool LoadFile(const std::string& path, ImageData& out);
    std::vector<std::uint8_t> EncodePNG() const;
    std::vector<std::uint8_t> EncodeJPG(int quality = 90) const;
    bool SavePNG(const std::string& path) const;
    bool SaveJPG(const std::string& path, int quality = 90) const;
};

}  // namespace engine
