/*
 * Gives compile-time names to sound ids that are plain strings at run time. BaseSoundId wraps any
 * string without checking it against the table, and SoundId adds the game's own names while
 * inheriting the constructor and the shared constants.
 */
#pragma once
// Named sound ids. Any id of assets/sounds/sounds.json can be played; these are the ones the game
// plays by name, so a typo fails to compile instead of staying silent.
#include <string>

namespace org::quorvel::framework::services {

enum class AudioGroup { MUSIC = 0, UI = 1, GAME = 2 };

class BaseSoundId {
public:
    explicit BaseSoundId(std::string id) : _id(std::move(id)) {}
    const std::string& Id() const { return _id; }

    // ServiceAudio has no special case for it: unless its table holds this id, playing it logs an
    // error.
    static inline const std::string NONE = "none";
    // SoundUIClickItem repeats this text as its default instead of using the constant, so change
    // both together.
    static inline const std::string UI_CLICK = "ui_click";

private:
    std::string _id;
};

class SoundId : public BaseSoundId {
public:
    using BaseSoundId::BaseSoundId;

    // Values must match the table's ids exactly, letter case included.
    static inline const std::string WIN = "win";
    // SoundClick plays this id by a literal of its own, so a new value here does not reach it.
    static inline const std::string CLICK = "click";
    static inline const std::string COIN = "coin";
    static inline const std::string COIN2 = "coin2";
    static inline const std::string GEM = "gem";
    static inline const std::string SPIN_ARROW = "spinArrow";
    static inline const std::string SPIN_PRIZE = "spinPrize";
    static inline const std::string COUNTDOWN = "countdown";
    static inline const std::string COUNTDOWN_GO = "countdownGo";
    static inline const std::string KNIFE_THROW = "knifeThrow";
    static inline const std::string KNIFE_HIT = "knifeHit";
    static inline const std::string KNIFE_BOUNCE = "knifeBounce";
    static inline const std::string CANNON_SHOT = "cannonShot";
    static inline const std::string BALL_BURST = "ballBurst";
    static inline const std::string BALL_BOUNCE = "ballBounce";
    static inline const std::string GOAL = "goal";
    static inline const std::string FALL = "fall";
    static inline const std::string MUSIC_MENU = "musicMenu";
    static inline const std::string MUSIC_MATCH = "musicMatch";
};

}  // namespace org::quorvel::framework::services
