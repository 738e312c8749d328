#pragma once
// An image texture on the GPU, made from ImageData or a file. Optionally keeps its CPU pixels so
// they can be read back (GetPixels) and edited (SetPixels + Apply).
#include <memory>
#include <string>

#include "engine/render/ImageData.h"
#include "engine/render/Texture.h"

namespace engine {

struct TextureOptions {
    FilterMode filter = FilterMode::Bilinear;
    TextureWrapMode wrap = TextureWrapMode::Clamp;
    bool mipmaps = false;
    bool keepPixels = false;  // keep the CPU copy after upload
};

class Texture2D : public Texture {
public:
    Texture2D() = default;
    ~Texture2D() override;
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    static std::shared_ptr<Texture2D> FromImage(const ImageData& image, const TextureOptions& options = {});
    // Null (and a logged error) when the file is missing or not an image.
    static std::shared_ptr<Texture2D> Load(const std::string& path, const TextureOptions& options = {});
    // A blank texture of that size (transparent black), e.g. for a glyph atlas.
    static std::shared_ptr<Texture2D> Create(int width, int height, const TextureOptions& options = {});
    // Shared 1x1 white texture, for untextured drawing.
    static const std::shared_ptr<Texture2D>& white();

    // The kept CPU copy, or null when the texture was uploaded without keepPixels.
    const ImageData* GetPixels() const { return pixels_.empty() ? nullptr : &pixels_; }
    bool isReadable() const { return !pixels_.empty(); }
    // Replaces the CPU copy (the texture keeps it from now on); Apply uploads it.
    void SetPixels(ImageData image);
    void Apply(bool updateMipmaps = true);
    // Uploads part of the image in place; (x, y) is the region's top-left corner, y from the top.
    // Updates the kept CPU copy too, if any.
    void UpdateRegion(int x, int y, const ImageData& region);
    // Reads the texture back from the GPU (works without a kept copy; empty in the null renderer).
    ImageData ReadBack() const;

private:
    void Upload(const ImageData& image, bool mipmaps);
    ImageData pixels_;
};

}  // namespace engine
