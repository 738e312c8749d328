/*
 * Defines the fixed set of shaders, the property storage of materials and the default scene
 * settings. Materials keep raw pointers into the shader table, which lives in a function-local
 * static and so outlasts ordinary users. Setters that affect drawing take a fresh stamp, by which
 * a change can be noticed without comparing properties.
 */
#include "engine/render/Material.h"

#include <array>

#include "engine/core/Application.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"

namespace engine {

// ---- Shader --------------------------------------------------------------------------------

namespace {
// Built on first use, which makes lookups work even during static initialisation elsewhere. The
// array never changes, so the addresses handed out stay valid.
const std::array<Shader, 5>& Shaders() {
    static const std::array<Shader, 5> all = {
        Shader("Toon", ShaderKind::Toon, false), Shader("Toon/Transparent", ShaderKind::Toon, true),
        Shader("Unlit/Color", ShaderKind::Unlit, false), Shader("Unlit/Transparent", ShaderKind::Unlit, true),
        Shader("Standard", ShaderKind::Toon, false)};
    return all;
}
}  // namespace

// Names must match exactly, including case. The null returned for an unknown name is accepted by
// the Material constructor and setShader, which fall back to the default.
const Shader* Shader::Find(const std::string& name) {
    for (const auto& s : Shaders())
        if (s.name() == name) return &s;
    Debug::LogError("Shader.Find: unknown shader \"" + name + "\"");
    return nullptr;
}

const Shader* Shader::Default() { return &Shaders()[0]; }

// ---- Material ------------------------------------------------------------------------------

Material::Material(const Shader* shader) : shader_(shader ? shader : Shader::Default()) {}

// An unknown shader name is logged but still yields a usable material with the default shader.
std::shared_ptr<Material> Material::Create(Color color, const std::string& shaderName) {
    auto m = std::make_shared<Material>(Shader::Find(shaderName));
    m->color_ = color;
    return m;
}

std::shared_ptr<Material> Material::Clone() const {
    // The clone gets its own stamp from construction. The texture is shared with the original,
    // while the property maps are copied.
    auto m = std::make_shared<Material>(shader_);
    m->name_ = name_;
    m->color_ = color_;
    m->mainTexture_ = mainTexture_;
    m->texScale_ = texScale_;
    m->texOffset_ = texOffset_;
    m->floats_ = floats_;
    m->colors_ = colors_;
    // Copied raw, so a negative value keeps meaning that the queue follows the shader.
    m->renderQueue_ = renderQueue_;
    return m;
}

void Material::setShader(const Shader* s) {
    shader_ = s ? s : Shader::Default();
    stamp_ = NewStamp();
}

int Material::defaultQueue() const { return shader_ ? shader_->renderQueue() : 2000; }

void Material::SetFloat(const std::string& name, float value) {
    floats_[name] = value;
    stamp_ = NewStamp();
}

float Material::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetColor(const std::string& name, Color value) {
    // The main colour has its own field and is kept out of colors_, so GetColor and color() cannot
    // disagree.
    if (name == "_Color") color_ = value;
    else colors_[name] = value;
    stamp_ = NewStamp();
}

Color Material::GetColor(const std::string& name) const {
    if (name == "_Color") return color_;
    auto it = colors_.find(name);
    return it == colors_.end() ? Color::black() : it->second;
}

bool Material::HasProperty(const std::string& name) const {
    return name == "_Color" || name == "_MainTex" || floats_.count(name) || colors_.count(name);
}

// ---- RenderSettings ------------------------------------------------------------------------

void RenderSettings::Reset() {
    ambientSkyColor = {0.62f, 0.66f, 0.78f, 1.0f};
    ambientGroundColor = {0.42f, 0.38f, 0.36f, 1.0f};
    ambientIntensity = 0.35f;
    skyTopColor = {0.45f, 0.68f, 0.98f, 1.0f};
    skyHorizonColor = {0.86f, 0.91f, 0.98f, 1.0f};
    skyGroundColor = {0.72f, 0.70f, 0.68f, 1.0f};
    // Fog is switched off, yet its colour and distances are restored too, so enabling it later
    // starts from the defaults.
    fog = false;
    fogColor = {0.85f, 0.88f, 0.95f, 1.0f};
    fogStartDistance = 25.0f;
    fogEndDistance = 80.0f;
    shadowDistance = 40.0f;
    shadowResolution = 2048;
}

}  // namespace engine
