#pragma once
// The day's wheel spins: five a day, the first free (a count of exactly five), the rest each
// paid with a watched video. The count resets when a run starts on a later local day than the
// one last stored; a clock set back to an earlier day hands out nothing.
#include <string_view>

#include "engine/core/Callback.h"
#include "framework/core/Singleton.h"

class SpinController : public org::quorvel::framework::LazySingleton<SpinController> {
public:
    static constexpr int MAX_COUNT_SPINS = 5;
    static constexpr std::string_view SPIN_DATE_KEY = "SpinDateKey";
    static constexpr std::string_view SPIN_COUNT_KEY = "SpinCountKey";

    int CountAvailableSpins() const { return _countAvailableSpins; }
    bool IsFreeSpin() const { return _countAvailableSpins == MAX_COUNT_SPINS; }
    // One spin used; nothing (logged) when none is left.
    void DecreaseCountAvailableSpins();

    engine::Event<> OnRefresh;

private:
    friend class org::quorvel::framework::LazySingleton<SpinController>;
    SpinController() { Init(); }
    void Init();

    int _countAvailableSpins = MAX_COUNT_SPINS;
};
