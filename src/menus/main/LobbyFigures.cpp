#include "menus/main/LobbyFigures.h"

#include <algorithm>
#include <string>

#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "framework/progress/Constants.h"
#include "framework/progress/UserDataController.h"
#include "menus/main/FigureStage.h"
#include "party/Player.h"
#include "party/data/PlayersData.h"

namespace {

// Two idle and two dancing at first, so the row never moves in step.
const std::vector<std::string> FIRST_MOVES = {"stay", "dance1", "stay", "dance3"};
const char* const LATER_MOVES[] = {"dance1", "dance2", "dance3", "dance4", "dance5", "stay", "stay", "win"};

// The seat marker under the feet reaches this far below them, in figure heights.
constexpr float kMarkerDepth = 0.06f;

struct ScreenBox {
    float left = 0, bottom = 0, right = 0, top = 0;
};

// The part of the screen a row of figures standing on floor can reach: ears, hats, a cheer's
// bounce and raised arms included.
engine::Rect Band(float left, float right, float floor, float size, float screenHeight) {
    return engine::Rect::MinMax(left, floor - size * kMarkerDepth - 2.0f, right, std::min(screenHeight, floor + size * 1.5f));
}

ScreenBox BoxOf(const engine::ui::RectTransform* rt) {
    engine::Vector3 c[4];
    rt->GetWorldCorners(c);
    return {c[0].x, c[0].y, c[2].x, c[2].y};
}

}  // namespace

int LobbyFigures::SeatsInUse() {
    const int saved = UserDataController::Instance().GetResourceValue(Constants::RES_USERS_COUNT);
    return std::clamp(saved, 2, Constants::MAX_PLAYERS_COUNT);
}

void LobbyFigures::OnEnable() { Refresh(); }

void LobbyFigures::Refresh() {
    if (!_stage) return;
    const int count = SeatsInUse();
    std::vector<int> skins;
    if (const PlayersData* catalogue = UserDataController::Instance().PlayersData())
        for (int i = 0; i < count && i < static_cast<int>(catalogue->Players.size()); ++i)
            skins.push_back(UserDataController::Instance().GetResourceValue(catalogue->Players[static_cast<std::size_t>(i)].PlayerId));
    // Back from the skins screens or the player count: only a change rebuilds the figures.
    if (_stage->figureCount() == static_cast<int>(skins.size()) && _stage->shownSkins() == skins) return;
    _stage->ShowSeats(count, FIRST_MOVES);
    _nextMove.assign(static_cast<std::size_t>(_stage->figureCount()), 0.0f);
    for (std::size_t i = 0; i < _nextMove.size(); ++i) _nextMove[i] = 3.0f + 1.7f * static_cast<float>(i);
    Arrange();
}

void LobbyFigures::Update() {
    if (!_stage) return;
    const float dt = engine::Time::deltaTime();
    for (std::size_t i = 0; i < _nextMove.size(); ++i) {
        _nextMove[i] -= dt;
        if (_nextMove[i] > 0.0f) continue;
        _rng = _rng * 1664525u + 1013904223u;
        _stage->Play(static_cast<int>(i), LATER_MOVES[(_rng >> 16) % std::size(LATER_MOVES)]);
        _nextMove[i] = 3.5f + static_cast<float>((_rng >> 8) % 300) / 100.0f;
    }
}

void LobbyFigures::LateUpdate() { Arrange(); }

void LobbyFigures::Arrange() {
    if (!_stage || !_party || !_onePlayer || !_bottomButton || !_title) return;
    const int n = _stage->figureCount();
    if (n == 0) return;
    const float w = static_cast<float>(std::max(1, engine::Screen::width()));
    const float h = static_cast<float>(std::max(1, engine::Screen::height()));
    const ScreenBox party = BoxOf(_party), one = BoxOf(_onePlayer), bottom = BoxOf(_bottomButton), title = BoxOf(_title);
    const float gap = 0.02f * std::min(w, h);
    const float floor = bottom.top + gap;
    // A figure dancing with its arms out is about as wide as tall: it never grows past its slot.
    auto height = [](float zoneHeight, float slotWidth) { return std::max(0.0f, std::min(zoneHeight, slotWidth / 0.95f)); };
    if (h > w) {
        const float top = one.bottom - gap;
        const float slot = (w - 4.0f * gap) / static_cast<float>(n);
        const float size = height((top - floor) * 0.85f, slot);  // room for ears and hats
        for (int i = 0; i < n; ++i) {
            const float x = 2.0f * gap + slot * (static_cast<float>(i) + 0.5f);
            const float yaw = (x < w * 0.5f ? -1.0f : 1.0f) * 15.0f;
            _stage->Place(i, {x, floor + size * kMarkerDepth}, size, yaw);
        }
        _stage->SetWindows({Band(0, w, floor, size, h)});
        return;
    }
    // Landscape: the first half on the left of the party button, the rest on its right.
    const int leftCount = (n + 1) / 2, rightCount = n - leftCount;
    const float zoneWidth = std::max(0.0f, party.left - 3.0f * gap);
    const float rightZone = std::max(0.0f, w - party.right - 3.0f * gap);
    const float slot = std::min(zoneWidth / static_cast<float>(leftCount), rightZone / static_cast<float>(std::max(1, rightCount)));
    // On a wide screen the title comes down close: ears and hats stay under it.
    const float size = height(std::min(party.top - floor, (title.bottom - gap - floor) * 0.8f), slot);
    for (int i = 0; i < n; ++i) {
        const bool left = i < leftCount;
        const int k = left ? i : i - leftCount, inZone = left ? leftCount : rightCount;
        // Each side's group stands in the middle of its free space.
        const float zoneLeft = left ? gap : party.right + 2.0f * gap;
        const float zone = left ? zoneWidth : rightZone;
        const float x = zoneLeft + zone * 0.5f + slot * (static_cast<float>(k) - 0.5f * static_cast<float>(inZone - 1));
        _stage->Place(i, {x, floor + size * kMarkerDepth}, size, left ? -20.0f : 20.0f);
    }
    std::vector<engine::Rect> windows = {Band(0, party.left - 0.5f * gap, floor, size, h)};
    if (rightCount > 0) windows.push_back(Band(party.right + 0.5f * gap, w, floor, size, h));
    _stage->SetWindows(std::move(windows));
}
