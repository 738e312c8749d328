/*
 * Converts between calendar dates and day counts in integer arithmetic, and reads the clock behind
 * them. Now asks the replaceable source if one is set and the system otherwise; LocalDate floors
 * the local seconds to whole days and converts those. Both conversions count years from 1 March,
 * which puts the leap day last.
 */
#include "framework/time/WallClock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace org::quorvel::framework {

namespace {

// Rounds down where plain division truncates: -1 second over 86400 gives day -1, not 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

}  // namespace

// Civil-from-days and days-from-civil over the proleptic Gregorian calendar.
std::int64_t CivilDate::DaysSinceEpoch() const {
    // For 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and doe 135080, so the result is 584388 +
    // 135080 - 719468 = 0.
    const std::int64_t y = year - (month <= 2 ? 1 : 0);
    const std::int64_t era = FloorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (month + 9) % 12;
    const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CivilDate CivilDate::FromDaysSinceEpoch(std::int64_t days) {
    const std::int64_t z = days + 719468;
    const std::int64_t era = FloorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    // The corrections take out leap days so that yoe stays within 0 to 399: the last doe, 146096,
    // gives 145999 / 365 = 399.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    CivilDate d;
    d.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    d.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    d.year = static_cast<int>(yoe + era * 400 + (d.month <= 2 ? 1 : 0));
    return d;
}

std::string CivilDate::Format() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", day, month, year);
    return buf;
}

std::optional<CivilDate> CivilDate::Parse(std::string_view text) {
    if (text.size() != 10 || text[2] != '.' || text[5] != '.') return std::nullopt;
    auto number = [&](std::size_t from, std::size_t count, int& out) {
        out = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    CivilDate d;
    if (!number(0, 2, d.day) || !number(3, 2, d.month) || !number(6, 4, d.year)) return std::nullopt;
    // The month is checked before DaysInMonth, which uses it as an array index.
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysInMonth(d.year, d.month))
        return std::nullopt;
    return d;
}

WallClock::Reading WallClock::Now() {
    if (source_) return source_();
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // tm_gmtoff is in seconds east of UTC and includes daylight saving time.
    return {static_cast<std::int64_t>(now), static_cast<int>(local.tm_gmtoff)};
}

void WallClock::SetSource(std::function<Reading()> source) { source_ = std::move(source); }

CivilDate WallClock::LocalDate() { return CivilDate::FromDaysSinceEpoch(FloorDiv(LocalSeconds(), 86400)); }

}  // namespace org::quorvel::framework
