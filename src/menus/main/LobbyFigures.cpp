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

// A stretch of the row, in screen pixels.
struct Span {
    float left, right;
};

std::vector<Span> Without(const std::vector<Span>& spans, float left, float right) {
    std::vector<Span> out;
    for (const Span& s : spans) {
        if (left > s.left) out.push_back({s.left, std::min(s.right, left)});
        if (right < s.right) out.push_back({std::max(s.left, right), s.right});
    }
    return out;
}

// How many figures each span takes: one at a time, to the span where they stand widest.
std::vector<int> Share(const std::vector<Span>& spans, int figures) {
    std::vector<int> counts(spans.size(), 0);
    for (int f = 0; f < figures && !spans.empty(); ++f) {
        std::size_t best = 0;
        float bestWidth = -1.0f;
        for (std::size_t k = 0; k < spans.size(); ++k) {
            const float width = (spans[k].right - spans[k].left) / static_cast<float>(counts[k] + 1);
            if (width > bestWidth + 0.5f) {
                best = k;
                bestWidth = width;
            }
        }
        ++counts[best];
    }
    return counts;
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
    std::vector<std::string> looks;
    if (const PlayersData* catalogue = UserDataController::Instance().PlayersData())
        for (int i = 0; i < count && i < static_cast<int>(catalogue->Players.size()); ++i)
            looks.push_back(FigureStage::SeatLook(catalogue->Players[static_cast<std::size_t>(i)]));
    // Back from the skins screens or the player count: only a change rebuilds the figures.
    if (_stage->figureCount() == static_cast<int>(looks.size()) && _stage->shownLooks() == looks) return;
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
    const bool portrait = h > w;
    // Portrait: one row between the buttons and the bottom row; landscape: both sides of the
    // party button, and on a wide screen under the title, which comes down close.
    std::vector<Span> spans;
    float top;
    if (portrait) {
        spans = {{2.0f * gap, w - 2.0f * gap}};
        top = floor + (one.bottom - gap - floor) * 0.85f;  // room for ears and hats
    } else {
        spans = {{gap, party.left - 2.0f * gap}, {party.right + 2.0f * gap, w - gap}};
        top = std::min(party.top, floor + (title.bottom - gap - floor) * 0.8f);
    }
    // The phones' card, while it shows, takes its width out of the row.
    if (_avoid && _avoid->gameObject()->activeInHierarchy()) {
        const ScreenBox card = BoxOf(_avoid);
        if (card.bottom < top && card.top > floor) spans = Without(spans, card.left - gap, card.right + gap);
    }
    const std::vector<int> counts = Share(spans, n);
    float slot = 1e9f;
    for (std::size_t k = 0; k < spans.size(); ++k)
        if (counts[k] > 0) slot = std::min(slot, (spans[k].right - spans[k].left) / static_cast<float>(counts[k]));
    // A figure dancing with its arms out is about as wide as tall: it never grows past its slot.
    const float size = std::max(0.0f, std::min(top - floor, slot / 0.95f));
    std::vector<engine::Rect> windows;
    int i = 0;
    for (std::size_t k = 0; k < spans.size(); ++k) {
        if (counts[k] == 0) continue;
        // Each group stands in the middle of its free space, turned a little to the screen's middle.
        const float middle = 0.5f * (spans[k].left + spans[k].right);
        for (int j = 0; j < counts[k]; ++j, ++i) {
            const float x = middle + slot * (static_cast<float>(j) - 0.5f * static_cast<float>(counts[k] - 1));
            const float yaw = (x < w * 0.5f ? -1.0f : 1.0f) * (portrait ? 15.0f : 20.0f);
            _stage->Place(i, {x, floor + size * kMarkerDepth}, size, yaw);
        }
        const float reach = 0.5f * (slot * static_cast<float>(counts[k])) + 1.5f * gap;
        windows.push_back(Band(middle - reach, middle + reach, floor, size, h));
    }
    _stage->SetWindows(std::move(windows));
}
