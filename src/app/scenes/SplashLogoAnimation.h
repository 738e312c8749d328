#pragma once
// The splash's logo animation. With figures, the seats' figures run in from the left under the
// title, each letter pops up as the leading figure passes under it, and once they stop the figures
// jump and cheer while the title bounces; without figures the letters pop in one after another.
// Then the logo view hears that the animation is over. A tap or a key skips to that point.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Tween.h"

namespace org::quorvel::framework::scenes {
class LogoViewNew;
}
class FigureStage;

class SplashLogoAnimation : public engine::Component {
public:
    std::vector<engine::Transform*> _letters;
    engine::Transform* _title = nullptr;
    org::quorvel::framework::scenes::LogoViewNew* _logoView = nullptr;
    FigureStage* _figures = nullptr;
    float _letterStep = 0.07f;   // seconds between two letters, without figures
    float _letterPop = 0.35f;    // one letter's pop
    float _run = 0.8f;           // the figures' run in
    float _hold = 0.8f;          // the finished logo stays this long

    void Start() override;
    void Update() override;
    // The whole animation's length.
    float Duration() const;
    // Ends the animation at once: the finished logo, the figures in place, the logo view told.
    void Skip();
    bool skipped() const { return _skipped; }

private:
    // The figures' run: where each one stops, how far it runs, how tall it stands.
    struct Run {
        std::vector<float> stopX;
        float feetY = 0, travel = 0, height = 0;
    };
    bool PlanRun(Run& run) const;
    float PopTime(std::size_t letter, const Run* run) const;
    void PlaceFigures(float t);

    engine::tween::Sequence _sequence;
    Run _plan;
    bool _withFigures = false;
    int _phase = 0;  // 0 running, 1 jumped, 2 cheering
    bool _skipped = false;
};
