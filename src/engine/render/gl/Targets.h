#pragma once
// Off-screen targets the 3D renderer keeps: a shadow map and a colour-and-depth picture.
#include "engine/math/Rect.h"

namespace engine::gl {

// A square depth texture with comparison sampling, and a framebuffer drawing into it.
struct DepthMap {
    unsigned int fbo = 0, texture = 0;
    int size = 0;
    // (Re)makes it at that size; nothing when it already is.
    void Ensure(int size);
    void Free();
};

// Colour (RGBA8) and depth-stencil renderbuffers with that many samples (1: none).
struct Picture {
    unsigned int fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0, samples = 0;
    // False when the driver cannot make it (it is then freed).
    bool Ensure(int width, int height, int samples);
    void Free();
};

// What a copy reads or writes: colour as a renderbuffer or a 2D texture, depth as a
// renderbuffer, with the framebuffer holding both (for drivers without image copies).
struct CopyEnd {
    unsigned int fbo = 0, color = 0, depth = 0;
    bool colorIsTexture = false;
};

// Copies the rectangle's colour and depth, sample for sample, between targets of one size,
// format and sample count.
void CopyColorAndDepth(const CopyEnd& from, const CopyEnd& to, RectInt r);
// Copies a rectangle of texels between depth maps of one size.
void CopyDepthMap(const DepthMap& from, const DepthMap& to, RectInt r);

}  // namespace engine::gl
