#pragma once
// The one source of wall-clock time and the local calendar date. Everything that counts days
// (the daily wheel) reads it here, so tests can set the date, the time of day and the time zone.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace org::quorvel::framework {

// A calendar day.
struct CivilDate {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31

    // Days since 1970-01-01 (negative before).
    std::int64_t DaysSinceEpoch() const;
    static CivilDate FromDaysSinceEpoch(std::int64_t days);
    CivilDate AddDays(std::int64_t days) const { return FromDaysSinceEpoch(DaysSinceEpoch() + days); }

    // "dd.MM.yyyy": two-digit day and month, four-digit year, dots.
    std::string Format() const;
    // Exactly that pattern naming a real day; nothing otherwise.
    static std::optional<CivilDate> Parse(std::string_view text);

    bool operator==(const CivilDate&) const = default;
};

class WallClock {
public:
    // One reading: seconds since the epoch in UTC, and the local zone's offset at that moment.
    struct Reading {
        std::int64_t utcSeconds = 0;
        int utcOffsetSeconds = 0;
    };

    static Reading Now();
    // Replaces the system clock; an empty function restores it.
    static void SetSource(std::function<Reading()> source);

    // Seconds since the epoch as the local wall clock shows them.
    static std::int64_t LocalSeconds() {
        const Reading r = Now();
        return r.utcSeconds + r.utcOffsetSeconds;
    }
    static CivilDate LocalDate();
    // Seconds since the epoch at the local midnight that starts that day.
    static std::int64_t LocalDayStart(const CivilDate& date) { return date.DaysSinceEpoch() * 86400; }

private:
    static inline std::function<Reading()> source_;
};

}  // namespace org::quorvel::framework
