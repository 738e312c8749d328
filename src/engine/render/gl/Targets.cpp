/*
 * Creates off-screen targets on demand and copies rectangles between them. Ensure keeps a target
 * that already matches and otherwise frees and rebuilds it, losing its contents. The copies use
 * glCopyImageSubData when the driver has it and a framebuffer blit when not. Only the blit changes
 * the framebuffer binding and turns the scissor test off, so callers cannot count on either
 * afterwards.
 */
#include "engine/render/gl/Targets.h"

#include <epoxy/gl.h>

#include "engine/core/Application.h"
#include "engine/render/gl/GLState.h"

namespace engine::gl {

namespace {
// Image copies are plain memory copies in the software renderer; blits go through a shader.
bool HaveImageCopy() {
    // Asked once, on the first copy, and kept for the life of the process; 43 is GL 4.3, where
    // image copies became core.
    static const bool have = epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_ARB_copy_image");
    return have;
}

void BlitRect(unsigned int from, unsigned int to, RectInt r, GLbitfield buffers) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glDisable(GL_SCISSOR_TEST);
    // Blits take corners, not sizes: x 10, y 20, 64 by 32 becomes (10, 20) to (74, 52). Depth and
    // stencil blits allow only GL_NEAREST.
    glBlitFramebuffer(r.x, r.y, r.x + r.width, r.y + r.height, r.x, r.y, r.x + r.width, r.y + r.height, buffers, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, to);
}
}  // namespace

void DepthMap::Ensure(int s) {
    // On a match nothing is bound, but a rebuild leaves the new framebuffer bound, so callers must
    // bind what they need themselves.
    if (s == size && fbo) return;
    Free();
    size = s;
    glGenTextures(1, &texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, s, s, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling yields a comparison, not a depth: with 0.6 stored, a reference of 0.5 gives 1 and
    // 0.7 gives 0.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    // There is no colour attachment, and older GL versions treat the framebuffer as incomplete
    // unless colour drawing and reading are off.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Debug::LogError("RenderServer: shadow map incomplete");
}

void DepthMap::Free() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (texture) glDeleteTextures(1, &texture);
    fbo = texture = 0;
    size = 0;
}

bool Picture::Ensure(int w, int h, int s) {
    if (w == width && h == height && s == samples && fbo) return true;
    Free();
    width = w;
    height = h;
    samples = s;
    auto storage = [&](unsigned int& rb, GLenum format) {
        glGenRenderbuffers(1, &rb);
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        if (s > 1) glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, format, w, h);
        else glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
    };
    storage(color, GL_RGBA8);
    storage(depth, GL_DEPTH24_STENCIL8);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Free also zeroes the size, so the next Ensure tries again instead of taking the failed
    // target for a match.
    if (!ok) Free();
    return ok;
}

void Picture::Free() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) glDeleteRenderbuffers(1, &color);
    if (depth) glDeleteRenderbuffers(1, &depth);
    fbo = color = depth = 0;
    width = height = samples = 0;
}

void CopyColorAndDepth(const CopyEnd& from, const CopyEnd& to, RectInt r) {
    if (r.width <= 0 || r.height <= 0) return;
    if (HaveImageCopy()) {
        glCopyImageSubData(from.color, from.colorIsTexture ? GL_TEXTURE_2D : GL_RENDERBUFFER, 0, r.x, r.y, 0, to.color,
                           to.colorIsTexture ? GL_TEXTURE_2D : GL_RENDERBUFFER, 0, r.x, r.y, 0, r.width, r.height, 1);
        glCopyImageSubData(from.depth, GL_RENDERBUFFER, 0, r.x, r.y, 0, to.depth, GL_RENDERBUFFER, 0, r.x, r.y, 0, r.width,
                           r.height, 1);
        return;
    }
    // Depth shares its renderbuffer with stencil and an image copy moves both, so the blit asks
    // for stencil too.
    BlitRect(from.fbo, to.fbo, r, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void CopyDepthMap(const DepthMap& from, const DepthMap& to, RectInt r) {
    if (r.width <= 0 || r.height <= 0) return;
    if (HaveImageCopy()) {
        glCopyImageSubData(from.texture, GL_TEXTURE_2D, 0, r.x, r.y, 0, to.texture, GL_TEXTURE_2D, 0, r.x, r.y, 0, r.width,
                           r.height, 1);
        return;
    }
    BlitRect(from.fbo, to.fbo, r, GL_DEPTH_BUFFER_BIT);
}

}  // namespace engine::gl
