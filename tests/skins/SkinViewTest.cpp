// Recolouring bodies by slot name, and the icon cache.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/ImageData.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "framework/services/save/ServiceSaveData.h"
#include "skins/SkinView.h"
#include "skins/SkinsTest.h"

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::MeshRenderer;
using org::quorvel::framework::services::ServiceSaveData;
using skins_test::SkinsTest;
namespace fs = std::filesystem;

namespace {

// A small body: a torso with two material slots (suit, belly), a head, and a hat whose slot
// name differs from the head's only in case. Every clone starts from the same shared materials,
// as clones of one authored template do.
struct Template {
    // Two materials serve four slots: suit colours the torso's first slot and the hat, skin the
    // torso's second slot and the head. Writing to a shared material would therefore show on a
    // part that was not asked for.
    std::shared_ptr<Material> suit = Material::Create(Color::gray());
    std::shared_ptr<Material> skin = Material::Create(Color::white());

    // The factory lambda owns a copy of slots but holds this as a raw pointer, so the Template
    // must outlive any Instantiate call on the prefab.
    SkinPrefab Prefab() {
        std::vector<ColorSkinData> slots{{"Suit", Color::gray()}, {"Belly", Color::white()}, {"Head", Color::white()},
                                         {"HEAD", Color::white()}};
        return SkinPrefab("Test", slots, [this, slots](engine::Transform* parent) {
            GameObject* root = GameObject::Create("Test", parent);
            // Adds a child with its own renderer, whose material indexes follow the order of the
            // given list.
            auto part = [&](const char* name, std::vector<std::shared_ptr<Material>> materials) {
                GameObject* go = GameObject::Create(name, root->transform());
                auto* r = go->AddComponent<MeshRenderer>();
                r->setSharedMaterials(std::move(materials));
                return r;
            };
            MeshRenderer* torso = part("Torso", {suit, skin});
            MeshRenderer* head = part("Head", {skin});
            MeshRenderer* hat = part("Hat", {suit});
            auto* view = root->AddComponent<SkinView>();
            // Each entry ties a slot to renderers and material indexes. Suit and Belly are indexes
            // 0 and 1 of the same torso renderer, while the hat answers to HEAD and not to Suit,
            // although it starts on the suit material.
            view->_colors = {{slots[0].Name, slots[0].Color, {{torso, {0}}}},
                             {slots[1].Name, slots[1].Color, {{torso, {1}}}},
                             {slots[2].Name, slots[2].Color, {{head, {0}}}},
                             {slots[3].Name, slots[3].Color, {{hat, {0}}}}};
            return root;
        });
    }
};

// Finds a part by object name, inactive ones included, and reads the colour through
// sharedMaterials, which gives the renderer no material instances of its own; the count in
// ClonesOfOneBodyNeverShareAMaterial depends on that. An unknown part records a failure and
// returns clear, so the test carries on. The index must exist on that renderer.
Color MaterialColor(SkinView* view, const char* part, int index) {
    for (auto* r : view->GetComponentsInChildren<MeshRenderer>(true)) {
        if (r->gameObject()->name() == part) return r->sharedMaterials()[index]->color();
    }
    ADD_FAILURE() << "no part " << part;
    return Color::clear();
}

class SkinViewTest : public SkinsTest {
protected:
    // Must stay above prefab_: members are initialised in declaration order, and Prefab() keeps a
    // pointer to this one.
    Template template_;
    SkinPrefab prefab_ = template_.Prefab();
};

TEST_F(SkinViewTest, ASlotNameColoursEverySlotOfThatNameIgnoringCase) {
    SkinView* view = prefab_.Instantiate();
    ASSERT_NE(view, nullptr);
    const Color red(1, 0, 0, 1);
    for (const char* spelling : {"head", "HEAD", "hEaD"}) {
        SCOPED_TRACE(spelling);
        // "head" begins with a lower-case h and e and gives red; "HEAD" and "hEaD" give green.
        const Color c = spelling[0] == 'h' && spelling[1] == 'e' ? red : Color(0, 1, 0, 1);
        view->ChangeColor(spelling, c);
        EXPECT_EQ(MaterialColor(view, "Head", 0), c);
        EXPECT_EQ(MaterialColor(view, "Hat", 0), c);
        // Indexes 2 and 3 are Head and HEAD in the template's order. The colours the view reports
        // must follow the materials, or a saved colour list would differ from what is seen.
        EXPECT_EQ(view->Colors()[2].Color, c);
        EXPECT_EQ(view->Colors()[3].Color, c);
    }
    // Other slots, and a name the body lacks, change nothing.
    view->ChangeColor("Tail", red);
    EXPECT_EQ(MaterialColor(view, "Torso", 0), Color::gray());
    EXPECT_EQ(MaterialColor(view, "Torso", 1), Color::white());
    // A name the body lacks is passed over without being reported as an error.
    EXPECT_TRUE(errors_.empty());
}

TEST_F(SkinViewTest, ChangeColorsAppliesInOrderAndKeepsUnnamedSlots) {
    SkinView* view = prefab_.Instantiate();
    const std::vector<ColorSkinData> before = view->GetColorsList();
    view->ChangeColors({});
    EXPECT_EQ(MaterialColor(view, "Torso", 0), Color::gray());

    // Blue for "belly" and then yellow for "Belly" reach the same slot, so the later entry wins.
    // Wings matches no slot and must not stop the entry after it.
    view->ChangeColors({{"belly", Color(0, 0, 1, 1)}, {"Wings", Color::black()}, {"Belly", Color(1, 1, 0, 1)}});
    EXPECT_EQ(MaterialColor(view, "Torso", 1), Color(1, 1, 0, 1));
    EXPECT_EQ(MaterialColor(view, "Torso", 0), Color::gray());

    std::vector<ColorSkinData> now = view->GetColorsList();
    ASSERT_EQ(now.size(), 4u);
    // The list keeps the authored spelling and order: the change said "belly", but the slot is
    // still Belly, and Wings has added nothing.
    const char* names[] = {"Suit", "Belly", "Head", "HEAD"};
    for (std::size_t i = 0; i < now.size(); ++i) EXPECT_EQ(now[i].Name, names[i]);
    EXPECT_EQ(now[1].Color, Color(1, 1, 0, 1));
    EXPECT_EQ(now[0].Color, before[0].Color);
}

TEST_F(SkinViewTest, ClonesOfOneBodyNeverShareAMaterial) {
    SkinView* a = prefab_.Instantiate();
    SkinView* b = prefab_.Instantiate();
    a->ChangeColors({{"Suit", Color(1, 0, 0, 1)}, {"Head", Color(0, 1, 0, 1)}});
    b->ChangeColors({{"Suit", Color(0, 0, 1, 1)}});

    EXPECT_EQ(MaterialColor(a, "Torso", 0), Color(1, 0, 0, 1));
    EXPECT_EQ(MaterialColor(b, "Torso", 0), Color(0, 0, 1, 1));
    EXPECT_EQ(MaterialColor(a, "Head", 0), Color(0, 1, 0, 1));
    EXPECT_EQ(MaterialColor(b, "Head", 0), Color::white());
    EXPECT_EQ(template_.suit->color(), Color::gray());
    EXPECT_EQ(template_.skin->color(), Color::white());

    // Gathers the instanced materials of both clones; meeting a pointer twice means two places
    // share one. Clone b changed only Suit, yet its torso adds two materials, because recolouring
    // one index gives the renderer its own copy of its whole set.
    std::vector<const Material*> seen;
    for (SkinView* v : {a, b}) {
        for (auto* r : v->GetComponentsInChildren<MeshRenderer>(true)) {
            // A renderer that was not recoloured still uses the template's materials, as b's head
            // and hat do, so it has nothing to compare.
            if (!r->hasInstancedMaterials()) continue;
            for (const auto& m : r->sharedMaterials()) {
                EXPECT_NE(m.get(), template_.suit.get());
                EXPECT_NE(m.get(), template_.skin.get());
                for (const Material* other : seen) EXPECT_NE(m.get(), other);
                seen.push_back(m.get());
            }
        }
    }
    EXPECT_EQ(seen.size(), 6u);  // a: torso (2), head, hat; b: torso (2)
}

TEST_F(SkinViewTest, ABadMaterialIndexIsLoggedAndSkipped) {
    SkinView* view = prefab_.Instantiate();
    // The torso has two materials, so 5 and -1 are out of range at either end. The 0 between them
    // shows that a bad index does not end the loop before the good one.
    view->_colors[0].Renderers[0].MaterialIndexes = {5, 0, -1};
    view->ChangeColor("Suit", Color::black());
    EXPECT_EQ(MaterialColor(view, "Torso", 0), Color::black());
    EXPECT_TRUE(ErrorLogged("SkinView.ChangeColor"));
}

TEST_F(SkinViewTest, ADestroyedRendererIsSkipped) {
    SkinView* view = prefab_.Instantiate();
    auto* hat = view->_colors[3].Renderers[0].Renderer.get();
    ASSERT_NE(hat, nullptr);
    engine::Object::DestroyImmediate(hat->gameObject());
    // "head" also addresses the HEAD slot, whose renderer is now gone. The view still has that
    // entry and must get past it while colouring the head.
    view->ChangeColor("head", Color::black());
    EXPECT_EQ(MaterialColor(view, "Head", 0), Color::black());
}

TEST_F(SkinViewTest, ResettingToTheDefaultMaterialFillsEverySlot) {
    SkinView* view = prefab_.Instantiate();
    view->_defaultMaterial = Material::Create(Color::white());
    view->_defaultMaterial->setName("Default");
    view->ChangeMaterialsToDefault();
    // Compares pointers, not colours: each slot holds the default material itself, not a copy of
    // it.
    for (auto* r : view->GetComponentsInChildren<MeshRenderer>(true))
        for (const auto& m : r->sharedMaterials()) EXPECT_EQ(m, view->_defaultMaterial);
    // The count is of renderers (torso, head and hat), not of the four colour slots. Both lines
    // arrive through the error log although nothing has failed.
    EXPECT_TRUE(ErrorLogged("skinnedMeshRenderers count = 3"));
    EXPECT_TRUE(ErrorLogged("default material = Default"));
}

// A 4 by 3 picture in one colour, so a single pixel tells which picture was loaded.
engine::ImageData Picture(engine::Color32 c) { return engine::ImageData(4, 3, c); }

TEST_F(SkinViewTest, TheIconCacheKeepsAMissLikeAHitUntilCleared) {
    ServiceTexturesCache& cache = ServiceTexturesCache::Instance();
    EXPECT_EQ(cache.GetTexture("skin_101.png"), nullptr);

    ASSERT_TRUE(ServiceSaveData::Save(Picture({255, 0, 0, 255}), "skin_101.png", true, true));
    // The file exists by now, but the earlier lookup cached its miss. Until ClearTexture drops
    // that entry, the cache does not look at the disk again.
    EXPECT_EQ(cache.GetTexture("skin_101.png"), nullptr);
    cache.ClearTexture("skin_101.png");
    auto first = cache.GetTexture("skin_101.png");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->GetPixels(), nullptr);
    EXPECT_EQ(first->GetPixels()->GetPixel(0, 0), engine::Color32(255, 0, 0, 255));
    EXPECT_EQ(cache.GetTexture("skin_101.png"), first);

    ASSERT_TRUE(ServiceSaveData::Save(Picture({0, 0, 255, 255}), "skin_101.png", true, true));
    // The file is blue by now, yet the cache still returns the very same red texture object. Code
    // that rewrites an icon must clear its entry before the new picture can appear.
    EXPECT_EQ(cache.GetTexture("skin_101.png"), first);
    cache.ClearTexture("skin_101.png");
    cache.ClearTexture("never_there.png");
    auto second = cache.GetTexture("skin_101.png");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetPixels()->GetPixel(0, 0), engine::Color32(0, 0, 255, 255));
}

TEST_F(SkinViewTest, AColouredSkinShowsItsAuthoredIconElseItsSnapshot) {
    ColoredSkinData skin;
    skin.Id = 101;
    EXPECT_EQ(skin.ImageFilename(), "skin_101.png");
    // This lookup finds no picture. The test goes on with id 102 because a miss for 101 would stay
    // cached even after a file was saved.
    EXPECT_EQ(skin.Texture(), nullptr);

    ASSERT_TRUE(ServiceSaveData::Save(Picture({1, 2, 3, 255}), "skin_102.png", true, true));
    skin.Id = 102;
    ASSERT_NE(skin.Texture(), nullptr);
    // The same pointer from both calls shows that the snapshot comes through the shared cache and
    // is not loaded a second time.
    EXPECT_EQ(skin.Texture(), ServiceTexturesCache::Instance().GetTexture("skin_102.png"));

    // The snapshot for 102 is still there, so this shows that the authored texture is preferred
    // and not just used when nothing else exists.
    skin._defaultTexture = engine::Texture2D::FromImage(Picture({9, 9, 9, 255}));
    EXPECT_EQ(skin.Texture(), skin._defaultTexture);
}

}  // namespace
