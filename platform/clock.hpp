#pragma once

namespace orv::platform {

struct LocalTime {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0;
};

// The time of day in seconds since midnight.
inline double seconds_of_day(const LocalTime& t) { return t.hour * 3600.0 + t.minute * 60.0 + t.second; }

// Days since 1970-01-01 of a date of the Gregorian calendar, and back.
long long days_from_civil(int year, int month, int day);
LocalTime civil_from_seconds(long long seconds);
// Seconds since 1970 of a time taken as UTC.
inline long long seconds_of(const LocalTime& t) {
    return days_from_civil(t.year, t.month, t.day) * 86400 + t.hour * 3600LL + t.minute * 60LL + t.second;
}

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalTime local_now() = 0;
    // Seconds on a clock that never jumps and keeps counting past midnight.
    virtual double steady_seconds() = 0;
    // How far local time is ahead of UTC now, in minutes.
    virtual int utc_offset_minutes() = 0;
    // Seconds since 1970-01-01 UTC, and milliseconds.
    virtual long long utc_seconds() = 0;
    virtual long long utc_milliseconds() { return utc_seconds() * 1000; }
};

class SystemClock final : public Clock {
public:
    LocalTime local_now() override;
    double steady_seconds() override;
    int utc_offset_minutes() override;
    long long utc_seconds() override;
    long long utc_milliseconds() override;
};

}  // namespace orv::platform
