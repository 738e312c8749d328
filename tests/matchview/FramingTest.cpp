// Every mini-game's camera at every screen shape a player brings: the seats' figures and the
// play space land where no corner block covers them and inside the screen's edges, and the
// figures stay big enough to read. Projected through the engine's own camera, so a fit that
// disagrees with what is drawn fails too.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "party/PlayersSpawner.h"
#include "shared/party/CornerBlocks.h"
#include "shared/party/MatchCamera.h"
#include "shared/party/SeatControls.h"
#include "support/MiniGameMatch.h"

namespace {

struct Shape {
    int w, h;
};
const Shape kShapes[] = {{720, 1280}, {1080, 2400}, {2400, 1080}, {1024, 768},
                         {768, 1024}, {1280, 720},  {1920, 1080}, {3840, 2160}};

// Of the screen's short side: about 25 px on a 720 px phone. The maze shows all of its eleven by
// eleven cells while the runners stand in its four corners, so its figures start smaller.
float MinFigureShare(const std::string& game) { return game == "Maze" ? 0.022f : 0.035f; }

std::string Name(const Shape& s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

template <class T>
T* FindInScene() {
    for (const auto& go : engine::Engine::Get().objects())
        if (auto* c = go->GetComponent<T>()) return c;
    return nullptr;
}

class MatchFraming : public MiniGameMatch {
protected:
    void TearDown() override {
        engine::Screen::SetResolution(1280, 720);
        MiniGameMatch::TearDown();
    }

    // Opens the game at this shape and checks every framed point and spawn.
    void Check(const MiniGameModule& m, const Shape& shape) {
        SCOPED_TRACE(m.name + " at " + Name(shape));
        engine::Screen::SetResolution(shape.w, shape.h);
        ASSERT_NE(Open<BaseMiniGame>(m.name, 4, ShippedRecord(m.name)), nullptr);
        Run(1);
        auto* framing = FindInScene<content::party::MatchCamera>();
        ASSERT_NE(framing, nullptr) << "the scene's camera is not framed";
        EXPECT_TRUE(framing->fits());
        auto* camera = framing->GetComponent<engine::Camera>();
        ASSERT_NE(camera, nullptr);
        auto* spawner = FindInScene<PlayersSpawner>();
        ASSERT_NE(spawner, nullptr);

        // The blocks take the strip only for a game that shows a score or lives on them.
        const MiniGameData record = ShippedRecord(m.name);
        const bool scoreOrLives =
            record.ContainsUiElement(GameEndChecker::SCORE) || record.ContainsUiElement(GameEndChecker::LIVES);
        auto* layout = FindInScene<content::party::CornerBlocksLayout>();
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->scoreOrLives(), scoreOrLives);
        const engine::Rect area = content::party::MatchArea();
        std::vector<engine::Rect> blocks = content::party::MatchCoverRects(scoreOrLives);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(blocks[static_cast<std::size_t>(i)], content::party::SeatBlockScreenRect(i, scoreOrLives));
        // The play space may pass under the match's buttons at the top middle, a figure may not.
        const auto free = [&](engine::Vector3 world, bool figure = true) {
            const engine::Vector3 s = camera->WorldToScreenPoint(world);
            return s.z > 0.0f && content::party::InFreeArea({s.x, s.y}, area,
                                                             std::span(blocks).first(figure ? blocks.size() : 4), 0.0f);
        };
        // The spawn points as the scene holds them, each with its standing figure's box.
        std::vector<engine::Vector3> figures;
        for (engine::Transform* t : spawner->Spawners()) content::party::AddFigurePoints(figures, t->position());
        for (const engine::Vector3& p : figures) EXPECT_TRUE(free(p)) << "figure point " << p.x << "," << p.y << "," << p.z;
        for (const engine::Vector3& p : framing->_points.playSpace)
            EXPECT_TRUE(free(p, false)) << "play-space point " << p.x << "," << p.y << "," << p.z;

        // A figure drawn no bigger than a thumbnail cannot be told apart from the next one.
        const float shortSide = static_cast<float>(std::min(shape.w, shape.h));
        for (engine::Transform* t : spawner->Spawners()) {
            std::vector<engine::Vector3> box;
            content::party::AddFigurePoints(box, t->position());
            engine::Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
            for (const engine::Vector3& p : box) {
                const engine::Vector3 s = camera->WorldToScreenPoint(p);
                lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
                hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
            }
            EXPECT_GE(std::max(hi.x - lo.x, hi.y - lo.y), MinFigureShare(m.name) * shortSide) << "figure at " << t->name();
        }
    }
};

TEST_F(MatchFraming, EveryGameHoldsItsPlaySpaceAndSeatsClearOfTheBlocksAtEveryShape) {
    for (const MiniGameModule& m : MiniGameModules())
        for (const Shape& shape : kShapes) {
            // The sanitizer build checks the phone shapes only; the rest cost it minutes.
            if (SanitizerBuild() && shape.w != 720 && shape.w != 2400) continue;
            Check(m, shape);
            TearDown();
            SetUp();
        }
}

}  // namespace
