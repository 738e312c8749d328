#pragma once
// Small GL state helpers shared by the 3D renderer and the UI. All are no-ops without GL.
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace engine::gl {

// True when GL calls may be made (a context exists and is current).
bool Available();
// 2D overlay state: blend on (premultiplied off: src alpha, one minus src alpha), depth test and
// write off, culling off, scissor off, viewport (0, 0, width, height).
void Reset2D(int widthPx, int heightPx);
// Scissor in pixels, origin bottom-left; an empty rect turns it off.
void SetScissor(RectInt r);
// Binds texture id to unit (0..15).
void BindTexture(int unit, unsigned int textureId);
void BindFramebuffer(unsigned int framebufferId);
void Viewport(int x, int y, int w, int h);
void Clear(Color c, bool color = true, bool depth = true);
// True when the context draws on the CPU (Mesa's llvmpipe or softpipe, and the like).
bool SoftwareRenderer();
// Logs pending GL errors with where; returns true when there was none.
bool CheckErrors(const char* where);

}  // namespace engine::gl
