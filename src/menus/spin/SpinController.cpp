/*
 * Keeps the day's spin count in PlayerPrefs beside the date of its last reset. Init decides from
 * the stored date whether to refill the count, then copies it into the member that the getters
 * read. Later spends write the member and the stored value together, so the two stay equal.
 */
#include "menus/spin/SpinController.h"

#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "framework/log/Log.h"
#include "framework/time/WallClock.h"

using engine::PlayerPrefs;
using org::quorvel::framework::CivilDate;
using org::quorvel::framework::WallClock;

void SpinController::Init() {
    const CivilDate today = WallClock::LocalDate();
    // Yesterday stands in when no date is stored, so a first run counts as a new day and gets the
    // full set of spins.
    CivilDate saved = today.AddDays(-1);
    const std::string text = PlayerPrefs::GetString(SPIN_DATE_KEY);
    bool damaged = false;
    if (!text.empty()) {
        if (auto parsed = CivilDate::Parse(text)) {
            saved = *parsed;
        } else {
            // Unreadable (another calendar, a hand edit): today becomes the day, the count stays.
            Log::E("SpinController.Init", "damaged " + std::string(SPIN_DATE_KEY) + " '" + text + "'; counting from today");
            PlayerPrefs::SetString(SPIN_DATE_KEY, today.Format());
            damaged = true;
        }
    }
    if (!damaged) {
        // Whole days from the start of the saved day, truncated toward zero.
        const std::int64_t days = (WallClock::LocalSeconds() - WallClock::LocalDayStart(saved)) / 86400;
        // A date saved yesterday and read at 10:00 today is 34 hours old, which gives 1 and
        // refills. Later the same day gives 0, and the count carries on.
        if (days > 0) {
            PlayerPrefs::SetString(SPIN_DATE_KEY, today.Format());
            PlayerPrefs::SetInt(SPIN_COUNT_KEY, MAX_COUNT_SPINS);
        } else if (days < 0) {
            Log::D("SpinController.Init", "the clock is before the day of the last reset; no new spins");
        }
    }
    int count = PlayerPrefs::GetInt(SPIN_COUNT_KEY, MAX_COUNT_SPINS);
    if (count < 0 || count > MAX_COUNT_SPINS) {
        Log::E("SpinController.Init", "stored count " + std::to_string(count) + " is out of 0.." +
                                          std::to_string(MAX_COUNT_SPINS) + "; kept within");
        count = count < 0 ? 0 : MAX_COUNT_SPINS - 1;
        PlayerPrefs::SetInt(SPIN_COUNT_KEY, count);
    }
    _countAvailableSpins = count;
    OnRefresh.Invoke();
}

void SpinController::DecreaseCountAvailableSpins() {
    if (_countAvailableSpins <= 0) {
        Log::E("SpinController.DecreaseCountAvailableSpins", "no spin left");
        return;
    }
    --_countAvailableSpins;
    // Stored before OnRefresh, so listeners see the new count and a spent spin is already recorded
    // when they run.
    PlayerPrefs::SetInt(SPIN_COUNT_KEY, _countAvailableSpins);
    OnRefresh.Invoke();
}
