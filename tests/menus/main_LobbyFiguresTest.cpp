// The main menu's figures: one per seat in use, in the skins the seats wear when the menu comes
// back, and clear of every button at every screen shape.
#include <algorithm>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "framework/progress/Constants.h"
#include "main_MenuSceneFixture.h"
#include "menus/main/FigureStage.h"
#include "menus/main/MainMenu.h"
#include "menus/skins/SkinsMenu.h"
#include "party/Player.h"
#include "party/data/PlayersData.h"
#include "shared/skins/SkinsContent.h"
#include "skins/SkinView.h"
#include "skins/SkinsController.h"

namespace menus_test {

namespace {

struct Box {
    float left, bottom, right, top;
    bool Overlaps(const Box& o, float margin) const {
        return left + margin < o.right && o.left + margin < right && bottom + margin < o.top && o.bottom + margin < top;
    }
};

// What a skin looks like: its base body and its colours.
std::string Look(const Player* body) {
    const SkinView* view = body ? body->GetComponentInChildren<SkinView>(true) : nullptr;
    if (!view) return "none";
    std::string look = view->gameObject()->name();
    for (const ColorSkinData& c : view->GetColorsList()) look += " " + c.Name + "=" + c.Color.ToHexRGBA();
    return look;
}

}  // namespace

class LobbyFiguresTest : public MenuSceneFixture {
protected:
    // The seats wear their skins, as in the game.
    void SetUp() override {
        MenuSceneFixture::SetUp();
        savedFactory_ = Player::GetSkinFactory();
        content::skins::InstallPlayerSkins();
    }
    void TearDown() override {
        Player::SetSkinFactory(savedFactory_);
        MenuSceneFixture::TearDown();
    }
    static FigureStage* Stage() {
        GameObject* go = FindActive("MainMenu/Figures");
        return go ? go->GetComponent<FigureStage>() : nullptr;
    }
    static UserDataController& User() { return UserDataController::Instance(); }
    static std::string SeatId(int seat) { return User().PlayersData()->Players[static_cast<std::size_t>(seat)].PlayerId; }
    // The figure's drawn parts on screen, through the stage's camera.
    static Box OnScreen(const Player* body, const FigureStage* stage) {
        Box b{1e9f, 1e9f, -1e9f, -1e9f};
        for (const Renderer* r : body->GetComponentsInChildren<Renderer>(false)) {
            const Bounds w = r->bounds();
            for (int k = 0; k < 8; ++k) {
                const Vector3 corner{k & 1 ? w.max().x : w.min().x, k & 2 ? w.max().y : w.min().y, k & 4 ? w.max().z : w.min().z};
                const Vector2 s = stage->WorldToScreen(corner);
                b = {std::min(b.left, s.x), std::min(b.bottom, s.y), std::max(b.right, s.x), std::max(b.top, s.y)};
            }
        }
        return b;
    }
    static Box OnScreen(const std::string& path) {
        GameObject* go = FindActive(path);
        Vector3 c[4];
        static_cast<RectTransform*>(go->transform())->GetWorldCorners(c);
        return {c[0].x, c[0].y, c[2].x, c[2].y};
    }

private:
    Player::SkinFactory savedFactory_;
};

TEST_F(LobbyFiguresTest, OneFigurePerSeatInUseWearingTheSeatsSkinWhenTheMenuComesBack) {
    LoadMain(640, 360);
    Seconds(0.5f);
    ASSERT_NE(Stage(), nullptr);
    EXPECT_EQ(Stage()->figureCount(), 2);  // a party starts with two seats
    const std::string secondLook = Look(Stage()->figure(1));
    ASSERT_NE(Look(Stage()->figure(0)), secondLook);

    // Three seats, and the first one now dressed as the second, chosen while Main is away.
    MenusController* c = MenusController::Instance();
    c->Show<SkinsMenu>({{"FromMenu", std::string("MainMenu")}});
    Seconds(0.5f);
    User().SetResource(Constants::RES_USERS_COUNT, 3);
    User().SetResource(SeatId(0), User().GetResourceValue(SeatId(1)));
    c->Show<MainMenu>();
    Seconds(0.5f);
    ASSERT_NE(Stage(), nullptr);
    ASSERT_EQ(Stage()->figureCount(), 3);
    EXPECT_EQ(Look(Stage()->figure(0)), secondLook);
    EXPECT_EQ(Look(Stage()->figure(1)), secondLook);
    EXPECT_NE(Look(Stage()->figure(2)), "none");
}

TEST_F(LobbyFiguresTest, AUserSkinRecolouredInPlaceShowsItsNewColoursBackOnMain) {
    auto skin = SkinsController::CreateColoredSkinData(SkinsController::Instance().Skins().front());
    skin->Name = "Mine";
    skin->Id = SkinsController::Instance().GetFreeUserSkinId();
    SkinsController::Instance().SaveUserSkin(skin);
    User().SetResource(SeatId(0), skin->Id);
    LoadMain(640, 360);
    Seconds(0.5f);
    ASSERT_NE(Stage(), nullptr);
    const std::string before = Look(Stage()->figure(0));

    // The same skin, the same id, other colours: saved while Main is away.
    MenusController* c = MenusController::Instance();
    c->Show<SkinsMenu>({{"FromMenu", std::string("MainMenu")}});
    Seconds(0.5f);
    auto edited = std::make_shared<ColoredSkinData>(*skin);
    ASSERT_FALSE(edited->Colors.empty());
    for (ColorSkinData& slot : edited->Colors) slot.Color = Color{0.1f, 0.9f, 0.2f, 1};
    SkinsController::Instance().SaveUserSkin(edited);
    c->Show<MainMenu>();
    Seconds(0.5f);
    ASSERT_NE(Stage(), nullptr);
    EXPECT_NE(Look(Stage()->figure(0)), before);
    EXPECT_NE(Look(Stage()->figure(0)).find(Color(0.1f, 0.9f, 0.2f, 1).ToHexRGBA()), std::string::npos) << Look(Stage()->figure(0));
}

TEST_F(LobbyFiguresTest, FiguresStayOnScreenAndClearOfEveryButtonAtEveryShape) {
    const char* const buttons[] = {"MainMenu/Title",     "MainMenu/Players234GameBtn", "MainMenu/Player1GameBtn",
                                   "MainMenu/SkinsBtn",  "MainMenu/ShopBtn",           "MainMenu/SettingsBtn",
                                   "MainMenu/Phones/PhonesPanel"};
    // The canvas scales with the short side, so small screens of the phone, tablet and desktop
    // shapes keep the drawing cheap and lay out as the big ones do.
    struct Shape {
        int w, h;
        bool phones;  // with the phones' card up
    } shapes[] = {{640, 360, false}, {360, 640, false}, {512, 384, false}, {1200, 540, false}, {640, 360, true}, {360, 640, true}};
    User().SetResource(Constants::RES_USERS_COUNT, 4);
    for (const Shape& s : shapes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + (s.phones ? " with phones" : ""));
        LoadMain(s.w, s.h);
        if (s.phones) FindActive("MainMenu/Phones")->transform()->Find("PhonesPanel")->gameObject()->SetActive(true);
        // Past the show animation and through a few moves of each dance.
        for (int step = 0; step < 4; ++step) {
            Seconds(0.6f);
            FigureStage* stage = Stage();
            ASSERT_NE(stage, nullptr);
            ASSERT_EQ(stage->figureCount(), 4);
            const float margin = 0.01f * static_cast<float>(std::min(s.w, s.h));
            for (int i = 0; i < 4; ++i) {
                const Box f = OnScreen(stage->figure(i), stage);
                EXPECT_GT(f.top - f.bottom, 0.12f * static_cast<float>(std::min(s.w, s.h))) << "figure " << i << " too small";
                EXPECT_GE(f.left, -margin) << "figure " << i;
                EXPECT_LE(f.right, static_cast<float>(s.w) + margin) << "figure " << i;
                for (const char* b : buttons) {
                    if (!FindActive(b)) continue;
                    EXPECT_FALSE(f.Overlaps(OnScreen(b), margin)) << "figure " << i << " over " << b;
                }
                // Only the stage's windows are drawn: a figure must not be cut by their edges.
                const bool inWindow = std::any_of(stage->windows().begin(), stage->windows().end(), [&](const Rect& r) {
                    return f.left >= r.xMin() - margin && f.right <= r.xMax() + margin && f.bottom >= r.yMin() - margin &&
                           f.top <= r.yMax() + margin;
                });
                EXPECT_TRUE(inWindow) << "figure " << i << " cut by its window";
            }
        }
    }
}

}  // namespace menus_test
