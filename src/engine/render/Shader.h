#pragma once
// The built-in shaders, chosen by name:
//   "Toon"              banded diffuse, rim light, soft shadows, fog (the default; "Standard" is an
//                       alias kept for authored content)
//   "Toon/Transparent"  the same, alpha blended
//   "Unlit/Color"       flat colour (x main texture), no light, no fog
//   "Unlit/Transparent" flat colour, alpha blended
#include <string>

namespace engine {

enum class ShaderKind { Toon, Unlit };

class Shader {
public:
    // Null (and a logged error) for an unknown name.
    static const Shader* Find(const std::string& name);
    static const Shader* Default();  // "Toon"

    const std::string& name() const { return name_; }
    ShaderKind kind() const { return kind_; }
    bool transparent() const { return transparent_; }
    int renderQueue() const { return transparent_ ? 3000 : 2000; }

    Shader(std::string name, ShaderKind kind, bool transparent)
        : name_(std::move(name)), kind_(kind), transparent_(transparent) {}

private:
    std::string name_;
    ShaderKind kind_;
    bool transparent_;
};

}  // namespace engine
