/*
 * Wraps the GL calls that set shared pipeline state, each guarded by Available(), which asks
 * Window whether there is a context. GL state persists, so what one helper sets stays in force for
 * later draws. Reset2D sets a known 2D baseline, which SetScissor, BindTexture and Viewport can
 * then adjust.
 */
#include "engine/render/gl/GLState.h"

#include <epoxy/gl.h>

#include <cstdio>
#include <string>

#include "engine/core/Application.h"
#include "engine/platform/Window.h"

namespace engine::gl {

bool Available() { return Window::hasGL(); }

void Reset2D(int w, int h) {
    if (!Available()) return;
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_BLEND);
    // Alpha has its own source factor of ONE so that coverage accumulates: alpha 0.5 over an empty
    // target stores 0.5, where SRC_ALPHA would store 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBlendEquation(GL_FUNC_ADD);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glViewport(0, 0, w, h);
    glActiveTexture(GL_TEXTURE0);
}

void SetScissor(RectInt r) {
    if (!Available()) return;
    if (r.width <= 0 || r.height <= 0) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.x, r.y, r.width, r.height);
}

void BindTexture(int unit, unsigned int id) {
    if (!Available()) return;
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, id);
}

void BindFramebuffer(unsigned int id) {
    if (Available()) glBindFramebuffer(GL_FRAMEBUFFER, id);
}

void Viewport(int x, int y, int w, int h) {
    if (Available()) glViewport(x, y, w, h);
}

bool SoftwareRenderer() {
    if (!Available()) return false;
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!name) return false;
    const std::string r(name);
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader"})
        if (r.find(soft) != std::string::npos) return true;
    return false;
}

void Clear(Color c, bool color, bool depth) {
    if (!Available()) return;
    GLbitfield bits = 0;
    if (color) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(c.r, c.g, c.b, c.a);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        // glClear obeys the write masks, and Reset2D turns depth writes off, so without this the
        // depth clear would do nothing. The mask stays on afterwards.
        glDepthMask(GL_TRUE);
        glClearDepth(1.0);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (bits) glClear(bits);
}

bool CheckErrors(const char* where) {
    if (!Available()) return true;
    bool ok = true;
    // glGetError returns one recorded error per call, so the loop runs until none is left and a
    // later check does not report old ones.
    for (GLenum e; (e = glGetError()) != GL_NO_ERROR;) {
        ok = false;
        char code[16];
        std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(e));
        Debug::LogError(std::string("GL error ") + code + " at " + where);
    }
    return ok;
}

}  // namespace engine::gl
