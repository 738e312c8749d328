// The base skins on screen: each one draws a figure, and no two share a silhouette. With
// CP_SKINS_SNAPSHOT_DIR set, the pictures are written there for a look.
#include <gtest/gtest.h>

#include <cstdlib>

#include "shared/skins/SkinsContent.h"
#include "engine/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderServer.h"
#include "engine/render/RenderTexture.h"
#include "skins/SkinSpawn.h"
#include "skins/SkinView.h"
#include "skins/SkinsTest.h"

using namespace engine;
using skins_test::SkinsTest;

namespace {


// Shared by the camera and by Mask, which takes a pixel far enough from this colour as part of the
// figure. Both must use the same value.
const Color kBackground(0.17f, 0.16f, 0.36f, 1);

class SkinsRenderTest : public SkinsTest {
protected:
    void SetUp() override {
        SkinsTest::SetUp();
        Engine::Get().Reset();
        // Skipping in SetUp also keeps the test body from running, so machines without GL report a
        // skip and not a failure.
        if (!skins_test::EnsureHeadless()) GTEST_SKIP() << "no GL context";
    }

    // The body in three-quarter view, filling most of a 160 x 200 picture.
    ImageData Picture(SkinView* view) {
        // The light and camera live only for this one picture and are destroyed before returning,
        // so they don't add up across skins. The view still belongs to the caller, who must
        // destroy it.
        GameObject* light = GameObject::Create("Light");
        light->transform()->setEulerAngles({50, -30, 0});
        light->AddComponent<Light>();
        GameObject* cam = GameObject::Create("Camera");
        cam->transform()->setPosition({1.6f, 1.7f, 3.2f});
        cam->transform()->LookAt(Vector3(0, 0.95f, 0));
        auto* camera = cam->AddComponent<Camera>();
        camera->fieldOfView = 38;
        camera->backgroundColor = kBackground;
        auto target = RenderTexture::Create(160, 200);
        camera->setTargetTexture(target);
        view->transform()->setEulerAngles({0, 20, 0});
        camera->Render();
        ImageData image = target->ReadPixels();
        Object::DestroyImmediate(cam);
        Object::DestroyImmediate(light);
        return image;
    }
};

std::vector<bool> Mask(const ImageData& image) {
    const Color32 bg = Color32::FromColor(kBackground);
    std::vector<bool> mask;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            Color32 c = image.GetPixel(x, y);
            // The three channel differences are summed, and up to 12 still counts as background,
            // which leaves room for small rounding. Pixels are stored row by row, so an index
            // means the same pixel in masks of equal size.
            mask.push_back(std::abs(c.r - bg.r) + std::abs(c.g - bg.g) + std::abs(c.b - bg.b) > 12);
        }
    return mask;
}

TEST_F(SkinsRenderTest, EveryBaseSkinDrawsItsOwnSilhouette) {
    auto skins = content::skins::LoadSkinsData();
    auto colored = content::skins::LoadColoredSkinsData(*skins);
    // Init gets raw pointers, so both loaded objects must stay alive while the controller is used.
    SkinsController::Instance().Init(skins.get(), colored.get());
    const char* dir = std::getenv("CP_SKINS_SNAPSHOT_DIR");

    std::vector<std::pair<std::string, std::vector<bool>>> masks;
    for (const auto& skin : skins->Skins) {
        SCOPED_TRACE(skin.Name);
        SkinView* view = skin.Prefab.Instantiate();
        ASSERT_NE(view, nullptr);
        ImageData image = Picture(view);
        if (dir) image.SavePNG(std::string(dir) + "/" + skin.Name + ".png");
        // The view must go before the next skin is drawn, or both figures would share one picture
        // and spoil the mask.
        Object::DestroyImmediate(view->gameObject());

        std::vector<bool> mask = Mask(image);
        const auto covered = std::count(mask.begin(), mask.end(), true);
        // A picture has 160 x 200 = 32000 pixels, so the figure must cover more than 2666 of them
        // and fewer than 16000.
        EXPECT_GT(covered, static_cast<long>(mask.size() / 12)) << "the figure is hardly visible";
        EXPECT_LT(covered, static_cast<long>(mask.size() / 2));
        // Only earlier skins are in the list, so each pair is compared once. Two masks must differ
        // in more than 150 pixels; colour inside the outline doesn't count.
        for (const auto& [other, otherMask] : masks) {
            long differ = 0;
            for (std::size_t i = 0; i < mask.size(); ++i) differ += mask[i] != otherMask[i];
            EXPECT_GT(differ, 150) << skin.Name << " looks like " << other;
        }
        masks.emplace_back(skin.Name, std::move(mask));
    }
    if (dir) {
        // Coloured skins are drawn only when pictures are wanted. They are checked for spawning,
        // not for their outline.
        for (const auto& c : colored->Skins) {
            SkinView* view = SpawnColoredSkin(*c, nullptr);
            ASSERT_NE(view, nullptr);
            Picture(view).SavePNG(std::string(dir) + "/colored_" + std::to_string(c->Id) + ".png");
            Object::DestroyImmediate(view->gameObject());
        }
    }
}

}  // namespace
