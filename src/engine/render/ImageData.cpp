/*
 * Stores, edits, rescales, decodes and encodes images of four bytes per pixel in CPU memory. The
 * methods rely on pixels holding width * height * 4 bytes, row after row without padding, and form
 * indices in size_t so that they do not overflow int. Loading reads a whole file into bytes and
 * passes them to Decode, which leaves the output image alone when it refuses the data. Saving runs
 * an encoder into a byte vector and hands that to WriteFile, so the target file is touched only
 * after encoding has produced something.
 */
#include "engine/render/ImageData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/platform/FileReplace.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_FAILURE_USERMSG
// Only the formats the game reads: the decoder's other readers (PNM, PSD, GIF, HDR, PIC) are
// attack surface with no use here, and its PNM header reader overflows on long numbers.
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
// A few header bytes can declare a picture of gigabytes; nothing the game draws is wider than this.
#define STBI_MAX_DIMENSIONS 8192
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#endif
#include <stb_image.h>
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

// Negative sizes become 0, so a request for -5 x 10 gives width 0, height 10 and no pixels.
ImageData::ImageData(int w, int h, Color32 fill) : width(std::max(0, w)), height(std::max(0, h)) {
    pixels.resize(static_cast<std::size_t>(width) * height * 4);
    Fill(fill);
}

Color32 ImageData::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height || pixels.empty()) return Color32(0, 0, 0, 0);
    // With width 10, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    return Color32(p[0], p[1], p[2], p[3]);
}

void ImageData::SetPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width || y >= height || pixels.empty()) return;
    std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
}

void ImageData::Fill(Color32 c) {
    // The bound i + 3 keeps all four writes inside the vector, and an empty image skips the loop.
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        pixels[i] = c.r; pixels[i + 1] = c.g; pixels[i + 2] = c.b; pixels[i + 3] = c.a;
    }
}

void ImageData::Blit(const ImageData& src, int x, int y) {
    // Clips the target rectangle to this image. A source 4 wide placed at x = -2 gives x0 = 0 and
    // x1 = 2, so source columns 2 and 3 land in columns 0 and 1.
    int x0 = std::max(0, x), y0 = std::max(0, y);
    int x1 = std::min(width, x + src.width), y1 = std::min(height, y + src.height);
    // Without an overlap there is nothing to copy, and returning here also avoids indexing an
    // empty vector.
    if (x1 <= x0 || y1 <= y0) return;
    // Whole row spans are copied, alpha included, with no blending. memcpy does not allow
    // overlapping ranges, so src must be a different image.
    for (int row = y0; row < y1; ++row)
        std::memcpy(&pixels[(static_cast<std::size_t>(row) * width + x0) * 4],
                    &src.pixels[(static_cast<std::size_t>(row - y) * src.width + (x0 - x)) * 4],
                    static_cast<std::size_t>(x1 - x0) * 4);
}

// Swaps rows from both ends towards the middle through one spare row. With height 5, rows 0 and 4
// and rows 1 and 3 change places and row 2 stays.
void ImageData::FlipVertically() {
    std::size_t stride = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> tmp(stride);
    for (int a = 0, b = height - 1; a < b; ++a, --b) {
        std::memcpy(tmp.data(), &pixels[a * stride], stride);
        std::memcpy(&pixels[a * stride], &pixels[b * stride], stride);
        std::memcpy(&pixels[b * stride], tmp.data(), stride);
    }
}

ImageData ImageData::Resized(int nw, int nh) const {
    // Sampling at the same size gives back every pixel; icons are captured at their own size.
    if (nw == width && nh == height) return *this;
    // The constructor clamps negative sizes to 0. An empty source yields a transparent image of
    // the requested size; the return below also keeps a zero target out of the divisions and a
    // zero source out of the clamps, whose upper bound would be -1.
    ImageData out(nw, nh);
    if (empty() || out.empty()) return out;
    // Sample centres map onto source centres, as bilinear filtering of a texture would.
    float sx = static_cast<float>(width) / nw, sy = static_cast<float>(height) / nh;
    for (int y = 0; y < nh; ++y) {
        // Shrinking 4 rows to 2 gives sy = 2, so target row 0 samples at 0.5 * 2 - 0.5 = 0.5,
        // halfway between source rows 0 and 1. Enlarging 2 rows to 4 gives -0.25 for row 0, which
        // the clamp moves to 0.
        float fy = std::clamp((y + 0.5f) * sy - 0.5f, 0.0f, static_cast<float>(height - 1));
        // On the last row y1 would lie outside the image, so it repeats y0; ty is 0 there anyway.
        int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, height - 1);
        float ty = fy - y0;
        for (int x = 0; x < nw; ++x) {
            float fx = std::clamp((x + 0.5f) * sx - 0.5f, 0.0f, static_cast<float>(width - 1));
            int x0 = static_cast<int>(fx), x1 = std::min(x0 + 1, width - 1);
            float tx = fx - x0;
            // The pointers a and b are the left and right neighbours in the upper row, c and d
            // those in the lower one.
            const std::uint8_t* a = &pixels[(static_cast<std::size_t>(y0) * width + x0) * 4];
            const std::uint8_t* b = &pixels[(static_cast<std::size_t>(y0) * width + x1) * 4];
            const std::uint8_t* c = &pixels[(static_cast<std::size_t>(y1) * width + x0) * 4];
            const std::uint8_t* d = &pixels[(static_cast<std::size_t>(y1) * width + x1) * 4];
            std::uint8_t* o = &out.pixels[(static_cast<std::size_t>(y) * nw + x) * 4];
            // Alpha is interpolated like the colour channels. Each result lies between its four
            // inputs, so the rounded value fits a byte: 100 and 200 with tx = 0.25 give 125.
            for (int k = 0; k < 4; ++k) {
                float top = a[k] + (b[k] - a[k]) * tx;
                float bottom = c[k] + (d[k] - c[k]) * tx;
                o[k] = static_cast<std::uint8_t>(std::lround(top + (bottom - top) * ty));
            }
        }
    }
    return out;
}

void ImageData::Resize(int nw, int nh) {
    if (nw != width || nh != height) *this = Resized(nw, nh);
}

bool ImageData::Decode(const std::uint8_t* data, std::size_t size, ImageData& out) {
    // The decoder takes the length as an int, so sizes above the largest int are refused before
    // the casts.
    if (!data || size == 0 || size > 0x7fffffff) {
        Debug::LogError("ImageData.Decode: no data");
        return false;
    }
    // If the header cannot be read, the size check is passed over and the load further down fails
    // with the decoder's own reason.
    int w = 0, h = 0, n = 0;
    // Checked before decoding: the decoder allocates what the header declares.
    if (stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &n) &&
        static_cast<std::int64_t>(w) * h > MAX_PIXELS) {
        // The limit is on the area, computed in 64 bits: 5000 x 4000 is 20,000,000 pixels and is
        // refused, although both sides are below STBI_MAX_DIMENSIONS.
        Debug::LogError("ImageData.Decode: the picture declares " + std::to_string(w) + " x " + std::to_string(h) +
                        " pixels, more than the game reads");
        return false;
    }
    // The final 4 asks for RGBA whatever the file holds; n receives the file's own channel count
    // and is not needed afterwards.
    stbi_uc* px = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4);
    if (!px) {
        Debug::LogError(std::string("ImageData.Decode: ") + stbi_failure_reason());
        return false;
    }
    // The decoder accepts a few headers that declare no pixels at all; an empty picture is no picture.
    if (w <= 0 || h <= 0) {
        // The buffer belongs to the decoder's allocator, so each path after a successful load has
        // to release it.
        stbi_image_free(px);
        Debug::LogError("ImageData.Decode: the picture has no pixels");
        return false;
    }
    out.width = w;
    out.height = h;
    out.pixels.assign(px, px + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(px);
    return true;
}

bool ImageData::LoadFile(const std::string& path, ImageData& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        Debug::LogError("ImageData.LoadFile: cannot open " + path);
        return false;
    }
    // The extra parentheses around the first iterator stop the line from being parsed as a
    // function declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (!Decode(bytes, out)) {
        // Decode has already logged the reason; this line adds which file it was.
        Debug::LogError("ImageData.LoadFile: not an image: " + path);
        return false;
    }
    return true;
}

namespace {
// Callback for the stb writers, with ctx pointing to the output vector. It appends because a
// writer may deliver its output in several pieces.
void AppendBytes(void* ctx, void* data, int size) {
    auto* v = static_cast<std::vector<std::uint8_t>*>(ctx);
    auto* p = static_cast<std::uint8_t*>(data);
    v->insert(v->end(), p, p + size);
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes, const char* who) {
    // No bytes means that encoding failed, so a file already at this path is left as it is.
    if (bytes.empty()) return false;
    std::string error;
    if (ReplaceFile(path, bytes, error)) return true;
    Debug::LogError(std::string(who) + ": cannot write " + path + ": " + error);
    return false;
}
}  // namespace

std::vector<std::uint8_t> ImageData::EncodePNG() const {
    std::vector<std::uint8_t> out;
    if (empty()) {
        Debug::LogError("ImageData.EncodePNG: empty image");
        return out;
    }
    // The last argument is the row stride in bytes, which equals width * 4 because rows are
    // packed.
    stbi_write_png_to_func(AppendBytes, &out, width, height, 4, pixels.data(), width * 4);
    return out;
}

std::vector<std::uint8_t> ImageData::EncodeJPG(int quality) const {
    std::vector<std::uint8_t> out;
    if (empty()) {
        Debug::LogError("ImageData.EncodeJPG: empty image");
        return out;
    }
    // JPEG has no alpha channel, so the fourth byte of each pixel is dropped.
    stbi_write_jpg_to_func(AppendBytes, &out, width, height, 4, pixels.data(), std::clamp(quality, 1, 100));
    return out;
}

bool ImageData::SavePNG(const std::string& path) const { return WriteFile(path, EncodePNG(), "ImageData.SavePNG"); }
bool ImageData::SaveJPG(const std::string& path, int quality) const {
    return WriteFile(path, EncodeJPG(quality), "ImageData.SaveJPG");
}

}  // namespace engine
