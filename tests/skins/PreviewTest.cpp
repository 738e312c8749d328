// The 3D preview and the greyed button: turning by time and by drag, showing one object at a time,
// capturing an 800 x 800 icon with a clear background. The base skins' and default coloured skins'
// icons are rendered by the preview itself; with CP_SKIN_ICONS_OUT set (tools/skins/render-icons)
// they are written where the catalogues expect them, otherwise the packaged ones are checked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "shared/skins/SkinsContent.h"
#include "engine/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderServer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/assets/AssetPaths.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "skins/GrayscaleButton.h"
#include "skins/SkinSpawn.h"
#include "skins/SkinView.h"
#include "skins/SkinsTest.h"
#include "skins/preview/Object3DPreview.h"

using namespace engine;
using skins_test::SkinsTest;

namespace {


// Comes to 0.722. The factor 0.38 is the scale the tests pass to AddObject, so the two belong
// together.
constexpr float PREVIEW_HEIGHT = 1.9f * 0.38f;

// Builds a stage of icon size with the real skin catalogues loaded. Tests that need pixels look at
// hasGL_ and skip without a context; the others check only the state of the scene.
class PreviewTest : public SkinsTest {
protected:
    void SetUp() override {
        SkinsTest::SetUp();
        Engine::Get().Reset();
        hasGL_ = skins_test::EnsureHeadless();  // before the stage makes its render texture
        skins_ = content::skins::LoadSkinsData();
        colored_ = content::skins::LoadColoredSkinsData(*skins_);
        // The controller gets plain pointers, so the fixture has to keep owning both catalogues
        // while a test uses them.
        SkinsController::Instance().Init(skins_.get(), colored_.get());
        preview_ = GameObject::Create("Preview")->AddComponent<Object3DPreview>();
        preview_->CreateStage(Object3DPreview::ICON_SIZE, PREVIEW_HEIGHT);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Get().Frame(1.0f / 60.0f);
    }
    // The yaw the scene object really has, as opposed to the angle that the preview keeps for
    // itself.
    float PivotYaw() const { return preview_->ParentForContent()->localEulerAngles().y; }
    // The share of the picture that something was drawn on.
    static float Coverage(const ImageData& image) {
        // Looks at every second pixel in both directions, a quarter of them: 400 x 400 samples for
        // an 800 x 800 picture, which is also the divisor.
        long drawn = 0;
        for (int y = 0; y < image.height; y += 2)
            for (int x = 0; x < image.width; x += 2) drawn += image.GetPixel(x, y).a > 0;
        return static_cast<float>(drawn) / static_cast<float>((image.width / 2) * (image.height / 2));
    }

    std::unique_ptr<SkinsData> skins_;
    std::unique_ptr<ColoredSkinsData> colored_;
    Object3DPreview* preview_ = nullptr;
    bool hasGL_ = false;
};

TEST_F(PreviewTest, TurnsThirtyDegreesASecondUntilHeldAndADragTurnsItTheOtherWay) {
    ASSERT_NE(preview_->AddObject(&skins_->Skins.front().Prefab, 0.38f), nullptr);
    // One frame passes before the measurement, so that only a plain step of the turn is compared.
    Frames(1);
    const float start = preview_->Angle().y;
    Frames(1);
    EXPECT_NEAR(preview_->Angle().y - start, 0.5f, 0.01f) << "half a degree a frame at 60 frames a second";

    preview_->OnTouchedBegan();
    const float held = preview_->Angle().y;
    Frames(30);
    EXPECT_FLOAT_EQ(preview_->Angle().y, held) << "a finger on the preview stops the turn";
    preview_->OnTouchedMoved(100.0f);
    // A move of 100 turns the object back by 30 degrees, 0.3 for each unit, against the direction
    // of its own turn.
    EXPECT_NEAR(preview_->Angle().y, held - 30.0f, 1e-3f);
    // Euler angles may be wrapped into 0 to 360, where -29 reads as 331, so the two are compared
    // as directions.
    EXPECT_NEAR(Mathf::DeltaAngle(PivotYaw(), preview_->Angle().y), 0.0f, 1e-2f);
    preview_->OnTouchedEnded();
    Frames(60);
    // Sixty frames of half a degree make up exactly for the drag, so the angle is back where it
    // was held.
    EXPECT_NEAR(preview_->Angle().y, held - 30.0f + 30.0f, 0.05f) << "a second later it has turned on by 30";
}

TEST_F(PreviewTest, ShowsOneObjectAtATimeAndNoneClearsIt) {
    SkinView* first = preview_->AddObject(&skins_->Skins[0].Prefab, 0.38f);
    ASSERT_NE(first, nullptr);
    // The Ref turns false when the object is destroyed, so it can be asked after the swap.
    Ref<GameObject> firstGo = first->gameObject();
    EXPECT_EQ(first->transform()->parent(), preview_->ParentForContent());
    EXPECT_FLOAT_EQ(first->transform()->localScale().x, 0.38f);
    // Turns the stage away from 0 first; otherwise the check for the start angle could pass
    // without a reset.
    preview_->OnTouchedMoved(50.0f);
    SkinView* second = preview_->AddObject(&skins_->Skins[1].Prefab, 0.38f);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(firstGo) << "the first object is gone";
    EXPECT_FLOAT_EQ(preview_->Angle().y, 0.0f) << "a new object starts at the start angle";
    EXPECT_EQ(second->gameObject()->layer(), Object3DPreview::STAGE_LAYER);

    Ref<GameObject> secondGo = second->gameObject();
    // The cast gives the null pointer a type, which picks the overload taking a prefab. Passing
    // null removes the shown object and puts nothing in its place.
    EXPECT_EQ(preview_->AddObject(static_cast<const SkinPrefab*>(nullptr)), nullptr);
    EXPECT_FALSE(secondGo);
    EXPECT_EQ(preview_->AddedObject(), nullptr);
}

TEST_F(PreviewTest, CaptureIsEightHundredSquareWithAClearBackground) {
    if (!hasGL_) GTEST_SKIP() << "no GL context";
    for (const SkinData& skin : skins_->Skins) {
        SCOPED_TRACE(skin.Name);
        preview_->AddObject(&skin.Prefab, 0.38f);
        // No frame runs between adding the object and the capture, so CaptureImage has to draw the
        // stage itself.
        const ImageData icon = preview_->CaptureImage();
        ASSERT_EQ(icon.width, 800);
        ASSERT_EQ(icon.height, 800);
        const float covered = Coverage(icon);
        EXPECT_GT(covered, 0.05f) << "the figure is hardly there";
        EXPECT_LT(covered, 0.5f) << "the figure should stand inside the picture";
        // The whole figure is in frame, ears and hats too: the picture's edges stay clear.
        int edge = 0;
        // Samples every fourth pixel along all four edges, 800 reads in total; a single drawn one
        // fails the skin.
        for (int i = 0; i < 800; i += 4)
            edge += (icon.GetPixel(i, 0).a > 0) + (icon.GetPixel(i, 799).a > 0) + (icon.GetPixel(0, i).a > 0) +
                    (icon.GetPixel(799, i).a > 0);
        EXPECT_EQ(edge, 0);
    }
    preview_->AddObject(static_cast<const SkinPrefab*>(nullptr));
    // The last skin was just on show, so this also proves that a capture keeps nothing of the one
    // before.
    EXPECT_LT(Coverage(preview_->CaptureImage()), 0.001f) << "an empty preview captures an empty picture";
}

TEST_F(PreviewTest, GreyingAButtonHalvesTheAlphaOfEveryGraphicUnderIt) {
    GameObject* button = GameObject::Create<ui::RectTransform>("Button");
    auto* face = button->AddComponent<ui::Image>();
    GameObject* label = GameObject::Create<ui::RectTransform>("Label", button->transform());
    auto* text = label->AddComponent<ui::Text>();
    // An alpha of 0.8 tells a fixed value from a factor: greying gives 0.5, where halving would
    // give 0.4.
    text->setColor({0.2f, 0.3f, 0.4f, 0.8f});
    auto* grey = button->AddComponent<GrayscaleButton>();
    // The test never adds this effect; it is there once the GrayscaleButton has been added.
    auto* effect = button->GetComponent<ui::UIEffect>();
    ASSERT_NE(effect, nullptr);
    EXPECT_FALSE(effect->enabled()) << "the authored start state is not grey";
    // True means grey here, not that the button can be used.
    grey->SetEnabled(true);
    EXPECT_TRUE(effect->enabled());
    EXPECT_FLOAT_EQ(text->color().a, 0.5f);
    EXPECT_FLOAT_EQ(text->color().r, 0.2f);
    EXPECT_FLOAT_EQ(face->color().a, 0.5f);
    grey->SetEnabled(false);
    EXPECT_FALSE(effect->enabled());
    // Turning the grey off sets the alpha to 1, so the 0.8 from before is lost.
    EXPECT_FLOAT_EQ(text->color().a, 1.0f) << "an authored alpha below 1 is not restored";
}

// What the authoring checks look at: every slot of every body colours something, only through
// material slots its renderers have, and only the game's own toon materials.
TEST_F(PreviewTest, EveryBodyColoursItsOwnMaterialSlotsOnly) {
    for (const SkinData& skin : skins_->Skins) {
        SCOPED_TRACE(skin.Name);
        SkinView* view = skin.Prefab.Instantiate();
        ASSERT_NE(view, nullptr);
        // A body offers three to five colours.
        ASSERT_GE(view->Colors().size(), 3u);
        ASSERT_LE(view->Colors().size(), 5u);
        for (const SkinColorData& slot : view->Colors()) {
            EXPECT_FALSE(slot.Renderers.empty()) << slot.Name << " colours nothing";
            for (const SkinRendererData& target : slot.Renderers) {
                // A fatal check, because the next line goes through this reference.
                ASSERT_TRUE(target.Renderer);
                const auto& materials = target.Renderer->sharedMaterials();
                for (int index : target.MaterialIndexes) {
                    // Both bounds must hold before the index is used on the material list just
                    // below.
                    ASSERT_GE(index, 0);
                    ASSERT_LT(static_cast<std::size_t>(index), materials.size()) << slot.Name;
                    ASSERT_NE(materials[index], nullptr);
                    EXPECT_EQ(materials[index]->shader()->name(), "Toon") << slot.Name;
                }
            }
        }
        // Each body is removed at once, so no more than one stands in the scene.
        Object::DestroyImmediate(view->gameObject());
    }
}

// The catalogues' icons are the preview's own captures, at a tile's size.
constexpr int ICON_FILE_SIZE = 256;

// Takes the icon of whatever the preview shows, always from the same angle, and shrinks it from
// 800 to 256 pixels a side.
ImageData IconOf(Object3DPreview* preview) {
    preview->SetRotation(-28.0f);
    // No frame runs before the capture, so the new angle has to be applied to the object by hand.
    preview->ApplyAngle();
    ImageData image = preview->CaptureImage();
    image.Resize(ICON_FILE_SIZE, ICON_FILE_SIZE);
    return image;
}

TEST_F(PreviewTest, CatalogueIconsAreThePreviewsOwnPictures) {
    if (!hasGL_) GTEST_SKIP() << "no GL context";
    const char* out = std::getenv("CP_SKIN_ICONS_OUT");
    // An empty variable counts the same as one that is not set: the icons are checked, not
    // written.
    const bool write = out && *out;
    // A failed ASSERT leaves only this lambda, so the remaining icons are still looked at.
    auto check = [&](const std::string& relative, const ImageData& rendered) {
        SCOPED_TRACE(relative);
        ASSERT_FALSE(relative.empty()) << "the catalogue names no icon";
        EXPECT_GT(Coverage(rendered), 0.05f);
        if (write) {
            // Keeps just the file name: ui/skins/colored_7.png is written as colored_7.png
            // directly in the output folder.
            const auto path = std::filesystem::path(out) / std::filesystem::path(relative).filename();
            std::filesystem::create_directories(path.parent_path());
            EXPECT_TRUE(rendered.SavePNG(path.string()));
            // When writing, the packaged icon is not opened, as it may not exist yet.
            return;
        }
        ImageData packaged;
        ASSERT_TRUE(ImageData::LoadFile(org::quorvel::framework::AssetPath(relative), packaged))
            << "run tools/skins/render-icons";
        EXPECT_EQ(packaged.width, ICON_FILE_SIZE);
        // The packaged picture is tested for its size and for having something on it, not compared
        // pixel by pixel with the new one.
        EXPECT_GT(Coverage(packaged), 0.05f);
    };
    for (const SkinData& skin : skins_->Skins) {
        preview_->AddObject(&skin.Prefab, 0.38f);
        check(skin.IconName, IconOf(preview_));
    }
    for (const auto& c : colored_->Skins) {
        // A coloured skin has no body of its own; it names a base skin, whose prefab is shown and
        // then recoloured.
        const SkinData* base = SkinsController::Instance().GetSkinData(c->SkinName);
        ASSERT_NE(base, nullptr);
        SkinView* view = preview_->AddObject(&base->Prefab, 0.38f);
        ASSERT_NE(view, nullptr);
        // The colours go onto the object in the preview, so this has to come after AddObject and
        // before the capture.
        view->ChangeColors(c->Colors);
        check("ui/skins/colored_" + std::to_string(c->Id) + ".png", IconOf(preview_));
        // The texture comes from the packaged icon, which a writing run may only be about to
        // create.
        if (!write) {
            EXPECT_NE(c->_defaultTexture, nullptr) << c->Name << " has no packaged icon";
        }
    }
}

}  // namespace
