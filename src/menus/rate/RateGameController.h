#pragma once
// When to ask the players to rate the game: every finished match is an occasion; the prompt comes
// on the fifth, a "later" puts it 15 occasions off, a rating under four stars 100, and four or
// five stars open the game's store page and put it off for good. Both counters are kept in the
// preferences store.
#include <functional>
#include <string>
#include <string_view>

#include "framework/core/Singleton.h"

class RateGameController : public org::quorvel::framework::LazySingleton<RateGameController> {
public:
    static constexpr int MAX_TRIES = 5;
    static constexpr int STEP_LATER_TRIES = 15;
    static constexpr int STEP_LOW_RATING_TRIES = 100;
    static constexpr int STEP_RATED_TRIES = 10000000;
    static constexpr std::string_view COUNT_TRIES_KEY = "RateGameCountTries";
    static constexpr std::string_view NEED_COUNT_TRIES_KEY = "RateGameNeedCountTries";
    static constexpr std::string_view STORE_PATH = "/store/apps/details";

    // How the store page is opened; the device's browser unless a test stands in.
    static inline std::function<bool(const std::string&)> OpenUrl;

    // One occasion (a match's results collected); true when the prompt was shown.
    bool CheckAfterWin();
    void Rate(int stars);
    void Later() { IncNeedTries(STEP_LATER_TRIES); }

    // The store page, or empty when the game has no (safe) store address.
    const std::string& appUrl() const { return _appUrl; }
    int tries() const { return _tries; }
    int needTries() const { return _needTries; }

    // "https://" + host from the setting, and the application id as a query value; empty (logged)
    // for any other address.
    static std::string BuildStoreUrl(std::string_view storeAddress, std::string_view applicationId);

private:
    friend class org::quorvel::framework::LazySingleton<RateGameController>;
    RateGameController() { Init(); }
    void Init();
    void IncNeedTries(int value);

    std::string _appUrl;
    int _tries = 0;
    int _needTries = MAX_TRIES;
};
