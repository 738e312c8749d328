/*
 * Turns a pair of GLSL sources into a linked program and sets its uniforms by name. Build compiles
 * both stages, links them and stores the id only on success; the setters go through Location,
 * which asks GL once per name and remembers the answer. They write to whichever program is
 * current, so Use must come before them.
 */
#include "engine/render/gl/ShaderProgram.h"

#include <epoxy/gl.h>

#include <vector>

#include "engine/core/Application.h"
#include "engine/render/gl/GLState.h"

namespace engine::gl {

namespace {
GLuint Compile(GLenum type, const std::string& src, const std::string& name) {
    std::string full = src.rfind("#version", 0) == 0 ? src : "#version 330 core\n" + src;
    GLuint sh = glCreateShader(type);
    const char* p = full.c_str();
    glShaderSource(sh, 1, &p, nullptr);
    glCompileShader(sh);
    GLint ok = 0;
    glGetShaderiv(sh, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(sh, GL_INFO_LOG_LENGTH, &len);
        // The extra zero-filled byte keeps the log a terminated string even when GL reports length
        // 0.
        std::vector<char> log(static_cast<std::size_t>(len) + 1);
        glGetShaderInfoLog(sh, len, nullptr, log.data());
        Debug::LogError("Shader " + name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                        " failed to compile: " + log.data());
        glDeleteShader(sh);
        return 0;
    }
    return sh;
}
}  // namespace

ShaderProgram::~ShaderProgram() { Release(); }

void ShaderProgram::Release() {
    if (id_ && Available()) glDeleteProgram(id_);
    id_ = 0;
    locations_.clear();
}

bool ShaderProgram::Build(const std::string& name, const std::string& vs, const std::string& fs) {
    // Dropping the old program first means a failed rebuild leaves id 0, and clears locations that
    // held only for the previous link.
    Release();
    name_ = name;
    if (!Available()) return false;
    GLuint v = Compile(GL_VERTEX_SHADER, vs, name);
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, name);
    // Both stages have been compiled by now, so errors in either are logged in one attempt; one
    // that succeeded alone is freed here.
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return false;
    }
    GLuint prog = glCreateProgram();
    glAttachShader(prog, v);
    glAttachShader(prog, f);
    glLinkProgram(prog);
    // Attached shaders are only marked for deletion and go away with the program, so this covers a
    // failed link too.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(prog, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<std::size_t>(len) + 1);
        glGetProgramInfoLog(prog, len, nullptr, log.data());
        Debug::LogError("Shader " + name + " failed to link: " + log.data());
        glDeleteProgram(prog);
        return false;
    }
    id_ = prog;
    return true;
}

void ShaderProgram::Use() const {
    if (id_) glUseProgram(id_);
}

int ShaderProgram::Location(const char* u) {
    if (!id_) return -1;
    auto it = locations_.find(u);
    if (it != locations_.end()) return it->second;
    int loc = glGetUniformLocation(id_, u);
    // A -1 is stored as well, so a missing uniform is not looked up again.
    locations_.emplace(u, loc);
    return loc;
}

void ShaderProgram::SetInt(const char* u, int v) { if (int l = Location(u); l >= 0) glUniform1i(l, v); }
void ShaderProgram::SetFloat(const char* u, float v) { if (int l = Location(u); l >= 0) glUniform1f(l, v); }
void ShaderProgram::SetVec2(const char* u, Vector2 v) { if (int l = Location(u); l >= 0) glUniform2f(l, v.x, v.y); }
void ShaderProgram::SetVec3(const char* u, Vector3 v) { if (int l = Location(u); l >= 0) glUniform3f(l, v.x, v.y, v.z); }
void ShaderProgram::SetVec4(const char* u, Vector4 v) {
    if (int l = Location(u); l >= 0) glUniform4f(l, v.x, v.y, v.z, v.w);
}
void ShaderProgram::SetColor(const char* u, Color c) { if (int l = Location(u); l >= 0) glUniform4f(l, c.r, c.g, c.b, c.a); }
void ShaderProgram::SetMatrix(const char* u, const Matrix4x4& m) {
    // GL_FALSE means no transpose: m.m must hold its 16 floats column by column.
    if (int l = Location(u); l >= 0) glUniformMatrix4fv(l, 1, GL_FALSE, m.m);
}

}  // namespace engine::gl
