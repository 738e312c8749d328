#include "minigames/maze/SeatBlockMargins.h"

#include <algorithm>
#include <vector>

#include "engine/platform/Screen.h"
#include "minigames/maze/MultiTargetCamera.h"
#include "shared/party/CornerBlocks.h"

using namespace engine;

namespace MiniGame::Maze {
namespace {
// The camera glides after a walking runner, so it keeps a little more than the blocks take.
constexpr float kLagShare = 0.05f;
}  // namespace

void SeatBlockMargins::Apply(MultiTargetCamera& follow) const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    if (w <= 0.0f || h <= 0.0f) return;
    const std::vector<Rect> covers = content::party::MatchCoverRects();
    float left = 0.0f, right = 0.0f, bottom = 0.0f, top = 0.0f;
    for (std::size_t i = 0; i < covers.size() && i < 4; ++i) {
        const Rect& b = covers[i];
        if (b.center().x < w * 0.5f) left = std::max(left, b.xMax() / w);
        else right = std::max(right, (w - b.xMin()) / w);
        if (b.center().y < h * 0.5f) bottom = std::max(bottom, b.yMax() / h);
        else top = std::max(top, (h - b.yMin()) / h);
    }
    const float buttons = covers.size() > 4 ? (h - covers[4].yMin()) / h : 0.0f;
    if (left + right <= bottom + top) {
        // The middle column. Keeping the buttons' band free as well would cost a landscape picture
        // a quarter of its height; a runner on the far edge may pass behind them for a moment.
        follow.ShareLeft = left + kLagShare;
        follow.ShareRight = right + kLagShare;
        follow.ShareUp = follow.ShareDown = kLagShare;
    } else {
        // The middle band, which the buttons sit above.
        follow.ShareLeft = follow.ShareRight = kLagShare;
        follow.ShareUp = std::max(top, buttons) + kLagShare;
        follow.ShareDown = bottom + kLagShare;
    }
}

void SeatBlockMargins::LateUpdate() {
    if (auto* follow = GetComponent<MultiTargetCamera>()) Apply(*follow);
}

}  // namespace MiniGame::Maze
