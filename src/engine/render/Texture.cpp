/*
 * Implements the GL side of textures: the sampler state they share, images uploaded from memory,
 * off-screen render targets, and the sprites that address part of a texture. Images hold their top
 * row first while GL starts at the bottom, so uploads and read-backs flip the rows. Calls that
 * need GL check for it or for an id first, so without a context objects still carry sizes, and
 * images keep their pixels. Texture2D funnels creation and Apply through Upload, whereas
 * RenderTexture pairs Allocate with Free.
 */
#include "engine/render/Texture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Application.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GLState.h"

namespace engine {

// ---- Texture -------------------------------------------------------------------------------

void Texture::setFilterMode(FilterMode f) {
    // The new stamp makes LookOf give another value, so kept scenery showing this texture is not
    // reused with the old filter.
    filter_ = f;
    stamp_ = NewStamp();
    ApplySampler();
}

void Texture::setWrapMode(TextureWrapMode w) {
    wrap_ = w;
    stamp_ = NewStamp();
    ApplySampler();
}

// Filter and wrap are stored in the GL texture object, so this has to run again whenever a new id
// is made. Before there is one it does nothing, and Upload or Allocate applies the stored settings
// later.
void Texture::ApplySampler() {
    if (!id_ || !gl::Available()) return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, id_);
    GLint mag = filter_ == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint min = mag;
    // Magnifying has no mipmap modes, so just the min filter changes. It may ask for mipmaps only
    // when they exist: GL treats a texture lacking the levels its filter needs as incomplete.
    if (hasMips_) min = filter_ == FilterMode::Point ? GL_NEAREST_MIPMAP_NEAREST
                      : filter_ == FilterMode::Bilinear ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    GLint wrap = wrap_ == TextureWrapMode::Repeat ? GL_REPEAT : wrap_ == TextureWrapMode::Mirror ? GL_MIRRORED_REPEAT
                                                                                                : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

// ---- Texture2D -----------------------------------------------------------------------------

namespace {
// Image rows are top-first; GL wants the bottom row first so that v = 0 is the bottom.
std::vector<std::uint8_t> FlippedRows(const ImageData& img) {
    // Assumes four bytes per pixel and no padding between rows. In an image 3 rows high, row 0 is
    // copied to row 2 and row 1 stays in place.
    std::vector<std::uint8_t> out(img.pixels.size());
    std::size_t stride = static_cast<std::size_t>(img.width) * 4;
    for (int y = 0; y < img.height; ++y)
        std::memcpy(&out[(img.height - 1 - y) * stride], &img.pixels[y * stride], stride);
    return out;
}
}  // namespace

Texture2D::~Texture2D() {
    if (id_ && gl::Available()) glDeleteTextures(1, &id_);
}

// Stamp and size are set before the GL check, so layout and look comparison work without a context
// too.
void Texture2D::Upload(const ImageData& image, bool mipmaps) {
    stamp_ = NewStamp();
    width_ = image.width;
    height_ = image.height;
    if (!gl::Available() || image.empty()) return;
    // An existing id is reused, so anyone already holding it sees the new image.
    if (!id_) glGenTextures(1, &id_);
    // Uploads use unit 0 only, so a renderer's bindings on other units survive texture creation.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, id_);
    // Rows are tightly packed. A 3 pixel row is 12 bytes, which an alignment of 8 left set
    // elsewhere would read as 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    auto rows = FlippedRows(image);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // Must be set before ApplySampler, which picks the min filter from it.
    hasMips_ = mipmaps;
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    ApplySampler();
}

// An empty image is logged, yet the caller still gets a texture object, one without a GL id. Null
// is not returned here, unlike in Load.
std::shared_ptr<Texture2D> Texture2D::FromImage(const ImageData& image, const TextureOptions& o) {
    auto t = std::make_shared<Texture2D>();
    if (image.empty()) Debug::LogError("Texture2D.FromImage: empty image");
    // Written directly, not through the setters, because Upload applies both once the id exists;
    // they must be in place before that call.
    t->filter_ = o.filter;
    t->wrap_ = o.wrap;
    // Without GL the pixels are the only record of the image, so keep them.
    if (o.keepPixels || !gl::Available()) t->pixels_ = image;
    t->Upload(image, o.mipmaps);
    return t;
}

std::shared_ptr<Texture2D> Texture2D::Load(const std::string& path, const TextureOptions& o) {
    ImageData img;
    if (!ImageData::LoadFile(path, img)) return nullptr;
    auto t = FromImage(img, o);
    t->setName(path);
    return t;
}

std::shared_ptr<Texture2D> Texture2D::Create(int w, int h, const TextureOptions& o) {
    // Sizes below 1 are raised to 1, so the image is never empty for lack of a side.
    return FromImage(ImageData(std::max(1, w), std::max(1, h)), o);
}

const std::shared_ptr<Texture2D>& Texture2D::white() {
    // Rebuilt for every new GL context (tests and mode switches open more than one).
    static std::shared_ptr<Texture2D> tex;
    // The id alone cannot show that its context was replaced, since a new context may hand out the
    // same number. Code that copied the pointer before a switch keeps the old object, now with id
    // 0, so ask for white() again instead of storing it.
    static unsigned int generation = 0;
    if (!tex || generation != Window::contextGeneration()) {
        if (tex) tex->id_ = 0;  // its context is gone; do not delete a stranger's texture
        tex = FromImage(ImageData(1, 1, Color32(255, 255, 255, 255)));
        tex->setName("white");
        generation = Window::contextGeneration();
    }
    return tex;
}

// Changes the CPU copy alone: the GL image, the size and the stamp stay as they were until Apply.
void Texture2D::SetPixels(ImageData image) { pixels_ = std::move(image); }

void Texture2D::Apply(bool updateMipmaps) {
    if (pixels_.empty()) {
        Debug::LogError("Texture2D.Apply: no pixels to upload");
        return;
    }
    // A texture made without mipmaps does not gain them here. With updateMipmaps false, Upload
    // clears hasMips_, so the sampler stops reading smaller levels that still show the old image.
    Upload(pixels_, updateMipmaps && hasMips_);
}

// Here x and y count from the top-left, as in ImageData. A region that does not fit is refused
// whole, not clipped.
void Texture2D::UpdateRegion(int x, int y, const ImageData& region) {
    if (region.empty()) return;
    if (x < 0 || y < 0 || x + region.width > width_ || y + region.height > height_) {
        Debug::LogError("Texture2D.UpdateRegion: region outside the texture");
        return;
    }
    stamp_ = NewStamp();
    // Keeps the CPU copy in step; otherwise a later Apply would bring the old pixels back.
    if (!pixels_.empty()) pixels_.Blit(region, x, y);
    if (!id_ || !gl::Available()) return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, id_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    auto rows = FlippedRows(region);
    // GL counts rows from the bottom. In a texture 100 high, a region 20 high at y = 10 starts at
    // GL row 100 - 10 - 20 = 70 and ends at row 89, which is row 10 from the top.
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, height_ - y - region.height, region.width, region.height, GL_RGBA,
                    GL_UNSIGNED_BYTE, rows.data());
    // The smaller levels are derived from level 0 and would otherwise still show the old region.
    if (hasMips_) glGenerateMipmap(GL_TEXTURE_2D);
}

ImageData Texture2D::ReadBack() const {
    // Without a GL texture the result is the kept copy, which may be empty. With one, the GL image
    // is read, so pixels set but not yet applied do not appear.
    if (!id_ || !gl::Available()) return pixels_;
    // Core profile has glGetTexImage; read bottom-first rows then flip.
    ImageData img(width_, height_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, id_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
    img.FlipVertically();
    return img;
}

// ---- RenderTexture -------------------------------------------------------------------------

RenderTexture::RenderTexture(int w, int h, bool depth) : depth_(depth) {
    width_ = std::max(1, w);
    height_ = std::max(1, h);
    Allocate();
}

RenderTexture::~RenderTexture() { Free(); }

void RenderTexture::Free() {
    if (gl::Available()) {
        if (fbo_) glDeleteFramebuffers(1, &fbo_);
        if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
        if (id_) glDeleteTextures(1, &id_);
    }
    // Cleared even when GL is gone, so that Bind and ReadPixels see there is no target and a later
    // Allocate starts afresh.
    fbo_ = depthRb_ = id_ = 0;
}

void RenderTexture::Allocate() {
    if (!gl::Available()) return;
    // The current target is remembered and bound again at the end, so creating or resizing a
    // texture in the middle of a frame does not redirect the drawing that follows.
    GLint prevFbo = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prevFbo);
    glGenTextures(1, &id_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, id_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // GL's default min filter expects mipmaps, and only level 0 is allocated here, so the filter
    // has to be set before the texture can be sampled.
    ApplySampler();
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, id_, 0);
    if (depth_) {
        glGenRenderbuffers(1, &depthRb_);
        glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
        // Stencil comes with depth in one buffer; a texture created with depth off has neither.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Debug::LogError("RenderTexture: framebuffer incomplete");
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(prevFbo));
}

void RenderTexture::Resize(int w, int h) {
    w = std::max(1, w);
    h = std::max(1, h);
    // Compared after clamping, so asking for 0x0 on a 1x1 target changes nothing. An equal size
    // keeps both contents and ids; any other may change the ids, so callers should not hold on to
    // framebufferId() across a resize.
    if (w == width_ && h == height_) return;
    Free();
    width_ = w;
    height_ = h;
    Allocate();
}

// Neither the previous target nor its viewport is saved; callers that need them back must do that
// themselves.
void RenderTexture::Bind() {
    if (!fbo_) return;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width_, height_);
}

ImageData RenderTexture::ReadPixels(RectInt a) const {
    // The area is in GL coordinates, counted from the bottom-left, although the returned image has
    // its top row first. It is clipped to the texture: {90, -10, 20, 30} on a 100x100 target
    // yields 10x20 pixels, and an area wholly outside gives an empty image.
    if (a.width <= 0 || a.height <= 0) a = {0, 0, width_, height_};
    int x0 = std::clamp(a.x, 0, width_), y0 = std::clamp(a.y, 0, height_);
    int x1 = std::clamp(a.x + a.width, 0, width_), y1 = std::clamp(a.y + a.height, 0, height_);
    ImageData img(x1 - x0, y1 - y0);
    if (!fbo_ || img.empty()) return img;
    // Only the read binding is changed and restored, so the current draw target stays bound
    // throughout.
    GLint prev = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &prev);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x0, y0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(prev));
    img.FlipVertically();
    return img;
}

// ---- Sprite --------------------------------------------------------------------------------

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot, float ppu,
                                       Vector4 border) {
    auto s = std::make_shared<Sprite>();
    if (!texture) Debug::LogError("Sprite.Create: no texture");
    // Reads the size from texture, so it must come before the pointer is moved into the sprite. A
    // missing texture is logged, but a sprite is still returned.
    if (texture && (rect.width <= 0 || rect.height <= 0))
        rect = Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    s->texture_ = std::move(texture);
    s->rect_ = rect;
    s->pivot_ = pivot;
    s->pixelsPerUnit_ = ppu > 0 ? ppu : 100.0f;
    s->border_ = border;
    return s;
}

Rect Sprite::uvRect() const {
    // Avoids dividing by zero, and stands for the whole texture when there is none to measure.
    if (!texture_ || texture_->width() <= 0 || texture_->height() <= 0) return {0, 0, 1, 1};
    float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
    // A rect of 64x128 at x = 64 in a 256x128 texture becomes (0.25, 0, 0.25, 1): position and
    // size, not two corners.
    return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

Vector4 Sprite::innerUV() const {
    Rect uv = uvRect();
    // Without a texture size the pixel border cannot be converted, so the inner area is the full
    // rect.
    if (!texture_ || texture_->width() <= 0 || texture_->height() <= 0) return {uv.xMin(), uv.yMin(), uv.xMax(), uv.yMax()};
    float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
    // Left and bottom borders are added and right and top subtracted. For a 64x64 rect at the
    // origin of a 256x256 texture with a border of 16 all round, the lines are 0.0625 and 0.1875
    // on both axes.
    return {uv.xMin() + border_.x / w, uv.yMin() + border_.y / h, uv.xMax() - border_.z / w, uv.yMax() - border_.w / h};
}

}  // namespace engine
