// The developer material tools: live toon tuning across every renderer, and the stand-in check.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "skins/preview/CheckStandardMaterials.h"
#include "skins/preview/TestChangeAllMaterials.h"

using namespace engine;

namespace {

// Each test starts and ends with an emptied engine, so tools that go through the scene's renderers
// meet only the parts built by that test.
struct MaterialTools : ::testing::Test {
    void SetUp() override { Engine::Get().Reset(); }
    void TearDown() override { Engine::Get().Reset(); }
    static void Run(int frames) { Engine::Get().RunFrames(frames, 1.0f / 60.0f); }

    // Makes an object with one renderer whose material slots are the given list, in order. The
    // engine owns the object, so the pointer holds only until it is destroyed or the engine is
    // reset.
    static MeshRenderer* Part(const char* name, std::vector<std::shared_ptr<Material>> slots) {
        auto* r = GameObject::Create(name)->AddComponent<MeshRenderer>();
        r->setSharedMaterials(std::move(slots));
        return r;
    }
};

TEST_F(MaterialTools, ATunedReferenceReachesEverySlotAndEachSlotKeepsItsColour) {
    auto red = Material::Create(Color::red()), blue = Material::Create(Color::blue());
    // Red is shared by the body and the hat on purpose, to show below that the tool splits it into
    // separate copies.
    MeshRenderer* body = Part("Body", {red, blue});
    MeshRenderer* hat = Part("Hat", {red});
    auto reference = Material::Create(Color::white());
    auto* tool = GameObject::Create("Tool")->AddComponent<TestChangeAllMaterials>();
    tool->_defaultMaterial = reference;

    Run(1);
    EXPECT_EQ(tool->Refreshes(), 1) << "the first frame applies the reference";
    // Five idle frames show that the tool compares values and does not replace materials on every
    // frame.
    Run(5);
    EXPECT_EQ(tool->Refreshes(), 1) << "nothing changed, nothing replaced";

    // One edit to the reference, made in place, and whether the next frame should count as a
    // refresh.
    struct Change {
        const char* what;
        std::function<void(Material&)> apply;
        bool refreshes;
    };
    // The order matters, since each edit works on what the earlier ones left: the tolerance case
    // needs the shine colour at 0.5, and the repeated steps need the 5 set first.
    const std::vector<Change> changes = {
        {"steps", [](Material& m) { m.SetFloat("_Steps", 5.0f); }, true},
        {"shine range, the last value read", [](Material& m) { m.SetFloat("_ShnRange", 0.9f); }, true},
        {"shine colour", [](Material& m) { m.SetColor("_ShnColor", Color(0.5f, 0.5f, 0.5f, 1.0f)); }, true},
        {"shine colour by less than the tolerance",
         [](Material& m) { m.SetColor("_ShnColor", Color(0.5f + 1e-6f, 0.5f, 0.5f, 1.0f)); }, false},
        {"the same steps again", [](Material& m) { m.SetFloat("_Steps", 5.0f); }, false},
        {"main colour, not a shading value", [](Material& m) { m.setColor(Color::green()); }, false},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // Counting from the value before the edit keeps one failed case from upsetting those after
        // it.
        const int before = tool->Refreshes();
        c.apply(*reference);
        Run(1);
        EXPECT_EQ(tool->Refreshes(), before + (c.refreshes ? 1 : 0));
    }

    // The lists are read again from the renderers, because the tool has replaced the materials
    // they started with.
    ASSERT_EQ(body->sharedMaterials().size(), 2u);
    // The reference was white and later green, yet neither colour reaches a slot; only the shading
    // values are taken over.
    EXPECT_EQ(body->sharedMaterials()[0]->color(), Color::red());
    EXPECT_EQ(body->sharedMaterials()[1]->color(), Color::blue());
    EXPECT_EQ(hat->sharedMaterials()[0]->color(), Color::red());
    for (const auto& m : {body->sharedMaterials()[0], body->sharedMaterials()[1], hat->sharedMaterials()[0]}) {
        EXPECT_FLOAT_EQ(m->GetFloat("_Steps"), 5.0f);
        EXPECT_FLOAT_EQ(m->GetFloat("_ShnRange"), 0.9f);
        EXPECT_NE(m, reference) << "each slot gets its own copy";
    }
    EXPECT_NE(body->sharedMaterials()[0], hat->sharedMaterials()[0]) << "slots that shared a material no longer do";
}

TEST_F(MaterialTools, WithoutAReferenceNothingIsTouched) {
    auto red = Material::Create(Color::red());
    MeshRenderer* body = Part("Body", {red});
    auto* tool = GameObject::Create("Tool")->AddComponent<TestChangeAllMaterials>();
    Run(3);
    EXPECT_EQ(tool->Refreshes(), 0);
    // Compares the pointers, so even an identical copy put into the slot would fail.
    EXPECT_EQ(body->sharedMaterials()[0], red);
}

TEST_F(MaterialTools, TheCheckNamesEachSlotLeftOnTheStandInShader) {
    std::vector<std::string> errors;
    // The callback needs a name because the same one is handed to Remove later. It writes into a
    // local list, so it must not stay registered after the test.
    Callback<void(std::string_view, std::string_view, LogKind)> hook = [&](std::string_view text, std::string_view,
                                                                           LogKind kind) {
        if (kind == LogKind::Error) errors.emplace_back(text);
    };
    Application::logMessageReceived.Add(hook);
    Part("Toon", {Material::Create(Color::red())});
    Part("Unlit", {Material::Create(Color::red(), "Unlit/Color")});
    // A renderer without slots must pass through the check without an error.
    Part("Empty", {});
    MeshRenderer* loose = Part("Loose", {Material::Create(Color::red(), "Standard")});
    // Only the first of the two slots uses the Standard shader, which shows that slots are judged
    // one by one.
    MeshRenderer* child = Part("Child", {Material::Create(Color::red(), "Standard"), Material::Create(Color::red())});
    child->transform()->SetParent(GameObject::Create("Arena")->transform());
    auto* check = GameObject::Create("Check")->AddComponent<CheckStandardMaterials>();
    // One slot in Loose and one in Child make 2; Unlit/Color is not reported.
    EXPECT_EQ(check->Visit(), 2);
    Application::logMessageReceived.Remove(hook);
    const auto has = [&](const std::string& part) {
        return std::any_of(errors.begin(), errors.end(), [&](const std::string& e) { return e.find(part) != std::string::npos; });
    };
    // The spaces are part of the message, and an object at the top of the scene gets "without
    // parent" in place of a name.
    EXPECT_TRUE(has("standard material in Loose    parent = without parent"));
    EXPECT_TRUE(has("standard material in Child    parent = Arena"));
    (void)loose;
}

}  // namespace
