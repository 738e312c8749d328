#pragma once
// One seat's row in the standings: its place, colour, symbol and name, the points of the latest
// game popping in beside the total and then counted onto it.
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine::ui {
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui
namespace org::quorvel::framework {
class LocalizedTextView;
}
struct TournamentSeat;

class SeatTile : public engine::Component {
public:
    // When the points start counting onto the total, and for how long (seconds since shown).
    static constexpr float GAIN_POP_AT = 0.45f;
    static constexpr float COUNT_AT = 1.1f;
    static constexpr float COUNT_SECONDS = 0.6f;

    // Authored.
    engine::ui::Image* _edge = nullptr;  // the panel under the face, a shade darker
    engine::ui::Image* _face = nullptr;
    engine::ui::Text* _rankText = nullptr;
    engine::ui::Text* _symbolText = nullptr;
    org::quorvel::framework::LocalizedTextView* _nameText = nullptr;
    engine::ui::Text* _totalText = nullptr;
    engine::ui::Text* _gainedText = nullptr;
    engine::ui::RectTransform* _gained = nullptr;  // the "+N" badge

    // seatIndex: 0 for player1...; delay staggers the rows' entrance.
    void Show(const TournamentSeat& seat, int seatIndex, float delay);
    // The entrance and the count at this time since the screen showed.
    void Animate(float t);
    int shownTotal() const { return _shownTotal; }

private:
    int _from = 0, _to = 0, _gain = 0;
    int _shownTotal = -1;
    float _delay = 0.0f;
    engine::Vector2 _gainedHome;
};
