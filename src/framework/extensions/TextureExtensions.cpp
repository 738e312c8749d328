/*
 * Makes new textures from the pixels of an existing one, leaving the source as it was. Both public
 * functions fetch the pixels, build a texture with the source's filter and wrap modes, and copy
 * its name; a null source is logged and gives null.
 */
#include "framework/extensions/TextureExtensions.h"

#include "engine/render/Texture2D.h"
#include "framework/log/Log.h"

namespace org::quorvel::framework::extensions {

namespace {
// Uses the pixels the texture still holds and calls ReadBack when GetPixels returns null.
engine::ImageData PixelsOf(const engine::Texture2D& t) {
    if (const engine::ImageData* kept = t.GetPixels()) return *kept;
    return t.ReadBack();
}

engine::TextureOptions OptionsLike(const engine::Texture2D& t) {
    engine::TextureOptions o;
    o.filter = t.filterMode();
    o.wrap = t.wrapMode();
    o.mipmaps = false;
    o.keepPixels = true;  // copies are made to be read or edited
    return o;
}
}  // namespace

std::shared_ptr<engine::Texture2D> TextureExtensions::Clone(const engine::Texture2D* oldTexture, int, int) {
    if (!oldTexture) {
        Log::E("TextureExtensions.Clone", "texture is null");
        return nullptr;
    }
    auto copy = engine::Texture2D::FromImage(PixelsOf(*oldTexture), OptionsLike(*oldTexture));
    copy->setName(oldTexture->name());
    return copy;
}

std::shared_ptr<engine::Texture2D> TextureExtensions::ChangeFormat(const engine::Texture2D* oldTexture,
                                                                   TextureFormat newFormat) {
    if (!oldTexture) {
        Log::E("TextureExtensions.ChangeFormat", "texture is null");
        return nullptr;
    }
    engine::ImageData pixels = PixelsOf(*oldTexture);
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            engine::Color32 c = pixels.GetPixel(x, y);
            // RGB24 affects alpha alone: (10, 20, 30, 0) becomes (10, 20, 30, 255). With RGBA32
            // the colours pass through unchanged, so the result matches Clone's.
            if (newFormat == TextureFormat::RGB24) c.a = 255;
            pixels.SetPixel(x, y, c);
        }
    }
    auto copy = engine::Texture2D::FromImage(pixels, OptionsLike(*oldTexture));
    copy->setName(oldTexture->name());
    return copy;
}

}  // namespace org::quorvel::framework::extensions
