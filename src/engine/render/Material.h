#pragma once
// Surface settings: a shader, a main colour, an optional main texture and named float and colour
// properties. Materials are shared through shared_ptr; Renderer::materials() makes per-renderer
// copies.
//
// Toon properties (defaults in brackets): "_Steps" band count [3], "_StpSmooth" band edge
// softness [0.04], "_Segmented" 1 = bands, 0 = smooth [1], "_Offset" shifts the light [0.1],
// "_MinLight"/"_MaxLight" darkest and brightest band [0.45 / 0.85], "_Lumin" overall gain [1],
// "_AmbientCol" ambient strength [1], "_ShnColor" rim colour [white], "_ShnIntense" rim strength
// [0.25], "_ShnRange" rim width [0.3], "_ShnSmooth" rim softness [0.1], "_ShnOverlap" rim on
// the shadowed side 0..1 [0.3], "_Clipped" alpha cut-off, 0 = off [0].
#include <map>
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Stamp.h"

namespace engine {

class Shader;
class Texture;

class Material {
public:
    explicit Material(const Shader* shader = nullptr);
    static std::shared_ptr<Material> Create(Color color = Color::white(), const std::string& shaderName = "Toon");
    // A new material with the same shader, colour, texture and properties.
    std::shared_ptr<Material> Clone() const;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const Shader* shader() const { return shader_; }
    void setShader(const Shader* s);

    // "_Color"
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; stamp_ = NewStamp(); }
    // "_MainTex"
    const std::shared_ptr<Texture>& mainTexture() const { return mainTexture_; }
    void setMainTexture(std::shared_ptr<Texture> t) { mainTexture_ = std::move(t); stamp_ = NewStamp(); }
    Vector2 mainTextureScale() const { return texScale_; }
    void setMainTextureScale(Vector2 s) { texScale_ = s; stamp_ = NewStamp(); }
    Vector2 mainTextureOffset() const { return texOffset_; }
    void setMainTextureOffset(Vector2 o) { texOffset_ = o; stamp_ = NewStamp(); }

    // Named properties. "_Color" maps to the main colour. Unknown floats read as 0, colours black.
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetColor(const std::string& name, Color value);
    Color GetColor(const std::string& name) const;
    bool HasProperty(const std::string& name) const;
    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, Color>& colors() const { return colors_; }

    // 2000 opaque, 3000 transparent (from the shader unless set).
    int renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : defaultQueue(); }
    void setRenderQueue(int q) { renderQueue_ = q; stamp_ = NewStamp(); }
    bool transparent() const { return renderQueue() >= 2500; }

    // New whenever anything drawn with it changes (the texture's own changes aside).
    std::uint64_t stamp() const { return stamp_; }

private:
    int defaultQueue() const;
    std::string name_ = "Material";
    const Shader* shader_ = nullptr;
    Color color_ = Color::white();
    std::shared_ptr<Texture> mainTexture_;
    Vector2 texScale_{1, 1};
    Vector2 texOffset_{0, 0};
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
    int renderQueue_ = -1;
    std::uint64_t stamp_ = NewStamp();
};

}  // namespace engine
