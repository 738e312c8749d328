/*
 * Shows one seat's standing and animates its points from the old total to the new. Show stores the
 * values and draws the first frame; after that Animate works out the whole pose from the time it
 * is given, apart from the remembered total that saves rewriting the text.
 */
#include "menus/standings/SeatTile.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "framework/localization/LocalizedTextView.h"
#include "party/data/SeatColors.h"
#include "party/tournament/TournamentStandings.h"
#include "shared/party/SeatControls.h"

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Overshoots a little before settling, like the menus' own entrance.
float EaseOutBack(float t) {
    const float c = 1.7f, u = t - 1.0f;
    // Starts at 0, peaks near 1.10 at about t = 0.58 and ends at exactly 1.
    return 1.0f + (c + 1.0f) * u * u * u + c * u * u;
}

}  // namespace

void SeatTile::Show(const TournamentSeat& seat, int seatIndex, float delay) {
    const int index = std::clamp(seatIndex, 0, SEAT_COUNT - 1);
    _from = seat.points - seat.gained;
    _to = seat.points;
    _gain = seat.gained;
    _delay = delay;
    // No total from zero up equals -1, so the first frame writes the text even on a reused tile.
    _shownTotal = -1;
    if (_face) _face->setColor(SEAT_COLORS[index]);
    if (_edge) _edge->setColor(engine::ui::UIFactory::Darker(SEAT_COLORS[index]));
    if (_rankText) _rankText->setText(std::to_string(seat.rank));
    if (_symbolText) _symbolText->setText(content::party::SeatSymbolGlyph(seat.seat));
    if (_nameText) _nameText->SetText("strPlayer" + std::to_string(index + 1));
    if (_gainedText) _gainedText->setText("+" + std::to_string(_gain));
    if (_gained) {
        // The badge's resting place has to be read before Animate moves it, as its flight is
        // measured from here.
        _gainedHome = _gained->anchoredPosition();
        _gained->gameObject()->SetActive(false);
    }
    Animate(0.0f);
}

void SeatTile::Animate(float t) {
    // Negative until this tile's delay has passed; the clamps below then hold each part at its
    // start.
    const float local = t - _delay;
    const float enter = EaseOutBack(Clamp01(local / 0.3f));
    transform()->setLocalScale(engine::Vector3::one() * std::max(0.01f, 0.85f + 0.15f * enter));

    // The badge pops up, waits, then flies onto the total and is gone when the count starts.
    if (_gained) {
        const bool visible = _gain > 0 && local >= GAIN_POP_AT && local < COUNT_AT + 0.05f;
        _gained->gameObject()->SetActive(visible);
        if (visible) {
            const float pop = EaseOutBack(Clamp01((local - GAIN_POP_AT) / 0.25f));
            const float fly = Clamp01((local - (COUNT_AT - 0.3f)) / 0.3f);
            // The badge shrinks to half size in flight. The floor of 0.01 keeps the scale from
            // reaching zero at the start of the pop.
            _gained->setLocalScale(engine::Vector3::one() * std::max(0.01f, pop * (1.0f - 0.5f * fly)));
            // Squaring makes the flight start slowly: halfway through its time the badge has moved
            // 37.5 of its 150 units.
            _gained->setAnchoredPosition(_gainedHome + engine::Vector2{150.0f * fly * fly, 0.0f});
        }
    }
    const float count = Clamp01((local - COUNT_AT) / COUNT_SECONDS);
    // With 17 points of which 5 are new, the count starts at 12; halfway, 2.5 rounds to 3 and 15
    // is shown. The end gives exactly 17.
    const int total = _from + static_cast<int>(std::lround((_to - _from) * count));
    if (total != _shownTotal && _totalText) _totalText->setText(std::to_string(total));
    _shownTotal = total;
    if (_totalText) {
        // A small punch as the last point lands.
        const float punch = local > COUNT_AT + COUNT_SECONDS ? Clamp01(1.0f - (local - COUNT_AT - COUNT_SECONDS) / 0.25f) : 0.0f;
        // The total jumps to 1.25 times its size when the count ends and shrinks back within 0.25
        // seconds; a seat that gained nothing stays at 1.
        _totalText->transform()->setLocalScale(engine::Vector3::one() * (1.0f + 0.25f * punch * (_gain > 0 ? 1.0f : 0.0f)));
    }
}
