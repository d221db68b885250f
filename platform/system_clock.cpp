/*
 * Reads the system's clocks and converts between calendar dates and day or second counts from
 * 1970-01-01. The two conversions use years that begin in March, which puts the leap day last, and
 * eras of 400 years, which always hold 146097 days.
 */
#include <chrono>
#include <ctime>

#include "platform/clock.hpp"

namespace orv::platform {

LocalTime SystemClock::local_now() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec};
}

double SystemClock::steady_seconds() {
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double>(since).count();
}

int SystemClock::utc_offset_minutes() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    return static_cast<int>(parts.tm_gmtoff / 60);
}

long long SystemClock::utc_seconds() { return static_cast<long long>(std::time(nullptr)); }

long long SystemClock::utc_milliseconds() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
}

long long days_from_civil(int year, int month, int day) {
    // January and February count with the year before. For 2024-03-01 the era is 5, the year in it
    // 24 and the day of the year 0, so the result is 730485 + 8766 - 719468 = 19783.
    year -= month <= 2;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const long long of_era = year - era * 400;
    const long long of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long long of_the_era = of_era * 365 + of_era / 4 - of_era / 100 + of_year;
    return era * 146097 + of_the_era - 719468;
}

LocalTime civil_from_seconds(long long seconds) {
    long long days = seconds / 86400, rest = seconds % 86400;
    // Division rounds toward zero, so a time before 1970 borrows a day: -1 gives day -1 and 86399
    // seconds, which is 1969-12-31 23:59:59.
    if (rest < 0) rest += 86400, --days;
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long of_era = days - era * 146097;
    const long long year_of_era = (of_era - of_era / 1460 + of_era / 36524 - of_era / 146096) / 365;
    const long long of_year = of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const long long month_index = (5 * of_year + 2) / 153;
    LocalTime t;
    t.day = static_cast<int>(of_year - (153 * month_index + 2) / 5 + 1);
    t.month = static_cast<int>(month_index < 10 ? month_index + 3 : month_index - 9);
    t.year = static_cast<int>(year_of_era + era * 400 + (t.month <= 2));
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

}  // namespace orv::platform
