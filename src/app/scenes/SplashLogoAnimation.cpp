/*
 * Plays the splash: letters pop in, figures run beneath them, and the logo view is told when it is
 * over. Start plans the run and builds one tween sequence; Update places the figures by that
 * sequence's elapsed time, so letters and figures share a clock. A key or pointer press jumps to
 * the end. Without room or figures, the letters pop at a fixed step instead.
 */
#include "app/scenes/SplashLogoAnimation.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/scenes/LogoViewNew.h"
#include "menus/main/FigureStage.h"

namespace tw = engine::tween;

namespace {

constexpr int kFigures = 4;
constexpr float kRunYaw = -75.0f;  // turned to the right, the way they run

}  // namespace

// Must match the callback time set in Start. With no figures, 8 letters, a step of 0.1, a pop of
// 0.3 and a hold of 0.5, it gives 0.7 + 0.3 + 0.3 + 0.5 = 1.8 seconds. Start settles _withFigures,
// so the answer may differ before it.
float SplashLogoAnimation::Duration() const {
    float letters = 0.0f;
    if (_withFigures) letters = _run + _letterPop;
    else if (!_letters.empty()) letters = _letterStep * static_cast<float>(_letters.size() - 1) + _letterPop;
    return letters + 0.3f + _hold;
}

// Measures the title from its letters' corners and fits the run below it. A false result can leave
// the plan half filled, so it is used only after true.
bool SplashLogoAnimation::PlanRun(Run& run) const {
    const float w = static_cast<float>(std::max(1, engine::Screen::width()));
    const float h = static_cast<float>(std::max(1, engine::Screen::height()));
    float left = w, right = 0, bottom = h;
    for (engine::Transform* t : _letters) {
        auto* rt = dynamic_cast<engine::ui::RectTransform*>(t);
        if (!rt) return false;
        engine::Vector3 c[4];
        rt->GetWorldCorners(c);
        left = std::min(left, c[0].x);
        right = std::max(right, c[2].x);
        bottom = std::min(bottom, c[0].y);
    }
    // Also catches an empty letter list, where left is still the screen width and right is 0.
    if (right <= left) return false;
    // Four slots under the title, as wide as it, the figures as tall as fits below it.
    const float slot = std::min((right - left) / kFigures, w * 0.22f);
    const float gap = 0.05f * h;
    // On a 1000 x 1000 screen with the title from x 200 to 800 and its bottom at 500, the slot is
    // 150 and the gap 50, so the height is min(176, 320, 400) = 176 and the feet stand at 274.
    run.height = std::min({slot / 0.85f, 0.32f * h, bottom - 2.0f * gap});
    if (run.height < 0.05f * h) return false;
    run.feetY = bottom - gap - run.height;
    run.stopX.clear();
    // With that slot the stops are 275, 425, 575 and 725. Travel is then 725 + 90 = 815, which
    // starts the leader at -90.
    for (int i = 0; i < kFigures; ++i) run.stopX.push_back(w * 0.5f + slot * (static_cast<float>(i) - 0.5f * (kFigures - 1)));
    // The leading figure starts just off the left edge, the others a slot apart behind it.
    run.travel = run.stopX.back() + 0.6f * slot;
    return true;
}

// With a run, a letter pops as the leading figure passes its centre: from -90 over 815, a letter
// at 317.5 pops at half of _run. The static_cast relies on PlanRun having checked every letter's
// type.
float SplashLogoAnimation::PopTime(std::size_t letter, const Run* run) const {
    if (!run) return _letterStep * static_cast<float>(letter);
    auto* rt = static_cast<engine::ui::RectTransform*>(_letters[letter]);
    engine::Vector3 c[4];
    rt->GetWorldCorners(c);
    const float x = (c[0].x + c[2].x) * 0.5f;
    const float start = run->stopX.back() - run->travel;
    return _run * std::clamp((x - start) / run->travel, 0.0f, 1.0f);
}

void SplashLogoAnimation::Start() {
    // The letters' places on screen decide when each one pops.
    engine::ui::Canvas::ForceUpdateCanvases();
    _withFigures = _figures && PlanRun(_plan);
    if (_withFigures) {
        _figures->ShowSeats(kFigures, {"run"});
        // If no figure came up, the fixed letter step takes over, so this must be settled before
        // any pop time is computed.
        _withFigures = _figures->figureCount() > 0;
        // Only the band they run along is drawn; a cheer's raised arms included.
        const float w = static_cast<float>(std::max(1, engine::Screen::width()));
        _figures->SetWindows({engine::Rect::MinMax(0, _plan.feetY - 0.1f * _plan.height, w, _plan.feetY + 1.5f * _plan.height)});
    }
    // The empty case comes first because size() - 1 would wrap to a huge number.
    const float lettersEnd = _letters.empty() ? 0.0f
                             : _withFigures   ? _run + _letterPop
                                              : _letterStep * static_cast<float>(_letters.size() - 1) + _letterPop;
    _sequence = tw::NewSequence();
    _sequence.SetTarget(transform());
    for (std::size_t i = 0; i < _letters.size(); ++i) {
        engine::Transform* letter = _letters[i];
        letter->setLocalScale(engine::Vector3::zero());
        _sequence.Insert(PopTime(i, _withFigures ? &_plan : nullptr), tw::Scale(letter, 1.0f, _letterPop).SetEase(tw::Ease::OutBack));
    }
    if (_title) _sequence.Insert(lettersEnd, tw::PunchScale(_title, {0.12f, 0.12f, 0.12f}, 0.3f, 1, 1.0f));
    // The view is held through a Ref and tested, as it may be gone when the callback fires.
    _sequence.InsertCallback(lettersEnd + 0.3f + _hold, [view = engine::Ref<org::quorvel::framework::scenes::LogoViewNew>(_logoView)] {
        if (view) view->AnimationComplete();
    });
    // Puts the figures at their starting places at once, ahead of the first Update.
    if (_withFigures) PlaceFigures(0.0f);
}

void SplashLogoAnimation::Update() {
    if (_skipped) return;
    bool pressed = engine::Input::anyKeyDown();
    for (const engine::PointerInput& p : engine::Input::pointerInputs()) pressed = pressed || p.type == engine::PointerInput::Type::Down;
    if (pressed) {
        Skip();
        return;
    }
    if (_withFigures) PlaceFigures(_sequence.Elapsed());
}

void SplashLogoAnimation::PlaceFigures(float t) {
    if (!_figures) return;
    // The floor of 0.01 prevents a division by zero when _run is 0.
    const float k = std::clamp(t / std::max(0.01f, _run), 0.0f, 1.0f);
    for (int i = 0; i < _figures->figureCount() && i < static_cast<int>(_plan.stopX.size()); ++i) {
        const float x = _plan.stopX[static_cast<std::size_t>(i)] - _plan.travel * (1.0f - k);
        _figures->Place(i, {x, _plan.feetY}, _plan.height, k < 1.0f ? kRunYaw : 0.0f);
    }
    // Arrived: a jump with the title's bounce, then arms up until the menu comes.
    const int phase = k < 1.0f ? 0 : t < _run + _letterPop ? 1 : 2;
    // This is called on every update, so a clip starts only when the phase changes.
    if (phase == _phase) return;
    _phase = phase;
    for (int i = 0; i < _figures->figureCount(); ++i) _figures->Play(i, phase == 1 ? "jump1" : "win");
}

// The flag stops later updates and a second skip. Scales are set by hand too, so the letters are
// full size even with no active sequence. Duration() lies past the run and the jump, which puts
// the figures at their stops, arms up.
void SplashLogoAnimation::Skip() {
    if (_skipped) return;
    _skipped = true;
    if (_sequence.IsActive()) _sequence.Complete();
    for (engine::Transform* letter : _letters) letter->setLocalScale(engine::Vector3::one());
    if (_withFigures) PlaceFigures(Duration());
    if (_logoView) _logoView->AnimationComplete();
}
