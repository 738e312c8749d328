// The maze builder component: what it builds where, that the default one builds the same maze on
// every start, and what a size it cannot build does.
#include <cmath>
#include <map>
#include <string>

#include "MazeTestSupport.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "minigames/maze/MazeMeshMerge.h"

using namespace maze_test;

namespace {

using MiniGame::Maze::MazeGenerator;

// Each test begins and ends on a reset engine, and the hook keeps only the lines logged as errors,
// so a test can count exactly what the spawner reported.
struct SpawnerTest : ::testing::Test {
    std::vector<std::string> errors;
    Callback<void(std::string_view, std::string_view, LogKind)> hook{[this](std::string_view line, std::string_view, LogKind k) {
        if (k == LogKind::Error) errors.emplace_back(line);
    }};
    void SetUp() override {
        Engine::Get().Reset();
        // The hook is a member because TearDown has to take off the same callback that is added
        // here.
        Application::logMessageReceived += hook;
    }
    void TearDown() override {
        Application::logMessageReceived -= hook;
        Engine::Get().Reset();
    }
    // A spawner with the game's own pieces, as authored defaults leave it.
    static MazeSpawner* Make() {
        auto* s = GameObject::Create("MazeSpawner")->AddComponent<MazeSpawner>();
        s->Floor = content::maze::FloorTemplate();
        s->Wall = content::maze::WallTemplate();
        s->Pillar = content::maze::PillarTemplate();
        return s;
    }
    // Looks at direct children only and keeps their order, which the floor checks by index rely
    // on.
    static std::vector<Transform*> Named(MazeSpawner* s, const std::string& name) {
        std::vector<Transform*> out;
        for (Transform* t : s->transform()->children())
            if (t->gameObject()->name() == name) out.push_back(t);
        return out;
    }
    // Two characters a cell, row by row: the right wall, then the front one. "R-" is a cell with a
    // right wall and no front wall.
    static std::string Layout(const MazeSpawner* s) {
        std::string out;
        const MazeGenerator* g = s->Generator();
        for (int r = 0; r < g->RowCount(); ++r)
            for (int c = 0; c < g->ColumnCount(); ++c) {
                const auto* cell = g->GetMazeCell(r, c);
                out += std::string(cell->WallRight ? "R" : "-") + (cell->WallFront ? "F" : "-");
            }
        return out;
    }
};

TEST_F(SpawnerTest, TheDefaultSpawnerBuildsTheSameFiveByFiveMazeOnEveryStart) {
    std::string first;
    for (std::uint32_t noise : {1u, 999u}) {
        Engine::Get().Reset();
        Random::InitState(noise);  // whatever came before, the authored seed decides
        MazeSpawner* s = Make();
        // The component builds itself in this frame; the test never calls Build.
        Engine::Get().Frame(1.0f / 60.0f);
        ASSERT_NE(s->Generator(), nullptr) << "built on its first frame";
        EXPECT_EQ(s->Generator()->RowCount(), 5);
        EXPECT_EQ(s->Generator()->ColumnCount(), 5);
        if (first.empty()) first = Layout(s);
        else EXPECT_EQ(Layout(s), first);
    }
}

TEST_F(SpawnerTest, PiecesStandWhereTheGridSaysWithGapsBetweenTheTiles) {
    MazeSpawner* s = Make();
    s->Build();
    const auto floors = Named(s, "Floor");
    ASSERT_EQ(floors.size(), 25u);
    // With five columns, index 1 is the next tile of row 0, along x, and index 5 is the first tile
    // of row 1, along z.
    EXPECT_EQ(floors[0]->position(), Vector3(0, 0, 0));
    EXPECT_NEAR(floors[1]->position().x - floors[0]->position().x, 5.2f, 1e-4f) << "5 wide plus the 0.2 gap";
    EXPECT_NEAR(floors[5]->position().z - floors[0]->position().z, 5.2f, 1e-4f);
    // Five cells in a line have six corners, so the grid has 6 x 6 = 36.
    EXPECT_EQ(Named(s, "Pillar").size(), 36u) << "every corner of the 5 x 5 grid";

    // Each wall flag gives one wall on that side, raised by the template's own height and turned.
    const MazeGenerator* g = s->Generator();
    int flags = 0;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
            const auto* cell = g->GetMazeCell(r, c);
            // Each flag adds 0 or 1, so the sum over all cells is the number of walls expected
            // below.
            flags += cell->WallRight + cell->WallFront + cell->WallLeft + cell->WallBack;
        }
    const auto walls = Named(s, "Wall");
    EXPECT_EQ(static_cast<int>(walls.size()), flags);
    const float lift = content::maze::WALL_HEIGHT * 0.5f;
    std::map<int, int> turns;
    for (Transform* w : walls) {
        const Vector3 p = w->position();
        EXPECT_NEAR(p.y, lift, 1e-4f);
        // Rounding comes before the cast, or a yaw of 89.9999 would be cut to 89 and miss its
        // bucket. The modulo folds 360 into 0.
        const float yaw = std::round(w->eulerAngles().y);
        turns[static_cast<int>(yaw) % 360]++;
        // Along x walls sit on a cell's front or back edge, turned ones on its sides.
        const bool along = static_cast<int>(yaw) % 180 == 0;
        const float edge = along ? p.z : p.x;
        const float mid = along ? p.x : p.z;
        // Along its length a wall is centred on its cell, so this coordinate is a multiple of the
        // 5.2 step.
        EXPECT_NEAR(std::fmod(mid, 5.2f), 0.0f, 1e-3f);
        // A tile reaches 2.5 to either side of its centre, so adding 2.5 leaves 0 at its near edge
        // and 5 at its far one. For the cell centred at 5.2 the edges are 2.7 and 7.7; they become
        // 5.2 and 10.2, which leave 0 and 5.
        const float off = std::fmod(edge + 2.5f, 5.2f);
        EXPECT_TRUE(std::fabs(off) < 1e-3f || std::fabs(off - 5.0f) < 1e-3f) << edge;
    }
    // The outer edge alone needs walls facing all four ways.
    for (int yaw : {0, 90, 180, 270}) EXPECT_GE(turns[yaw], 5) << yaw;

    s->AddGaps = false;
    // Without gaps the step is the tile's own 5 and not 5.2. The flag takes effect at the call,
    // with no rebuild.
    EXPECT_NEAR(s->CellCenter(0, 1).x, 5.0f, 1e-5f);
}

TEST_F(SpawnerTest, ASizeItCannotBuildIsReportedAndTheDefaultIsBuilt) {
    // One size is zero and one negative. The other number of each pair, 5 or 7, could be built,
    // yet both dimensions must come out as the default.
    for (const auto& [rows, cols] : {std::pair{0, 5}, {7, -2}}) {
        // The hook stays on for both passes, so the list is emptied to make the count of one below
        // exact.
        errors.clear();
        Engine::Get().Reset();
        MazeSpawner* s = Make();
        s->Rows = rows;
        s->Columns = cols;
        Engine::Get().Frame(1.0f / 60.0f);
        ASSERT_NE(s->Generator(), nullptr);
        EXPECT_EQ(s->Generator()->RowCount(), MazeSpawner::DEFAULT_SIZE);
        EXPECT_EQ(s->Generator()->ColumnCount(), MazeSpawner::DEFAULT_SIZE);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("MazeSpawner.Build"), std::string::npos) << errors[0];
    }
}

TEST_F(SpawnerTest, TheBuiltMazeDrawsAsOneMeshPerMaterialAndStillBlocks) {
    MazeSpawner* s = Make();
    // Added before the first frame, so that the one frame below covers both the build and the
    // merge.
    auto* merge = s->gameObject()->AddComponent<MiniGame::Maze::MazeMeshMerge>();
    Engine::Get().Frame(1.0f / 60.0f);
    int drawing = 0;
    // A disabled renderer adds 0, so the sum matches the merged count only if the separate pieces
    // have stopped drawing.
    for (MeshRenderer* r : s->GetComponentsInChildren<MeshRenderer>(false)) drawing += r->enabled();
    EXPECT_EQ(drawing, merge->MergedRenderers());
    EXPECT_LE(merge->MergedRenderers(), 4) << "tile, wall, cap, pillar";
    int colliders = 0;
    for (Collider* c : s->GetComponentsInChildren<Collider>(false)) colliders += c->enabled();
    // The bound is the grid's 36 pillars; merging what is drawn must leave the colliders enabled.
    EXPECT_GT(colliders, 36);
}

}  // namespace
