#pragma once
// A linked GL shader program with a uniform-location cache. Compile and link errors go to the
// platform log with the program's name; a failed program has id 0 and Use() does nothing.
#include <string>
#include <unordered_map>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"

namespace engine::gl {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Sources without a #version line get "#version 330 core" prepended. Attribute locations are
    // fixed by layout(location = n) in the source.
    bool Build(const std::string& name, const std::string& vertexSource, const std::string& fragmentSource);
    void Release();
    bool valid() const { return id_ != 0; }
    unsigned int id() const { return id_; }
    void Use() const;

    // -1 when the uniform does not exist (setting it is then a no-op).
    int Location(const char* uniform);
    void SetInt(const char* u, int v);
    void SetFloat(const char* u, float v);
    void SetVec2(const char* u, Vector2 v);
    void SetVec3(const char* u, Vector3 v);
    void SetVec4(const char* u, Vector4 v);
    void SetColor(const char* u, Color c);
    void SetMatrix(const char* u, const Matrix4x4& m);

private:
    unsigned int id_ = 0;
    std::string name_;
    std::unordered_map<std::string, int> locations_;
};

}  // namespace engine::gl
