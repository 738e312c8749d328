#pragma once
// Plays a seat without touching the screen: its key cluster, the gamepad that claimed it, or the
// autoplay driver. Feeds the seat block's own widgets, so the block raises the same events a
// finger would and the rules see no difference. Sits beside the block's UserControl.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "engine/math/Vector2.h"
#include "party/controls/AutoplayBrain.h"
#include "party/controls/AutoplayDriver.h"

class UserControl;

// One seat's keys: four directions in screen orientation and the tap.
struct SeatKeys {
    engine::Key up = engine::Key::None;
    engine::Key down = engine::Key::None;
    engine::Key left = engine::Key::None;
    engine::Key right = engine::Key::None;
    engine::Key action = engine::Key::None;
};

class SeatInput : public engine::Component {
public:
    SeatKeys _keys;  // authored; no keys when left at None

    // A stick or pad below this does not count as a push.
    static constexpr float PAD_DEAD_ZONE = 0.3f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Seats of the enabled, paired blocks, in seat order (gamepads claim from these).
    static std::vector<std::string> PairedSeats();
    // The enabled, paired blocks, in seat order.
    static std::vector<UserControl*> PairedControls();

private:
    engine::Vector2 KeyDirection() const;
    bool KeyPressed() const;
    void Feed(engine::Vector2 direction, bool pressed);

    UserControl* _control = nullptr;
    AutoplayDriver _autoplay;
    // The game's own autoplay for this seat, asked for once the match runs.
    std::unique_ptr<AutoplayBrain> _brain;
    bool _brainAsked = false;
    // Whether the computer plays this seat, asked of the match once its seats are set.
    bool ComputerPlays();
    bool _computerKnown = false, _computer = false;
};
