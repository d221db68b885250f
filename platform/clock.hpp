#pragma once

namespace orv::platform {

struct LocalTime {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0;
};

// The time of day in seconds since midnight.
inline double seconds_of_day(const LocalTime& t) { return t.hour * 3600.0 + t.minute * 60.0 + t.second; }

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalTime local_now() = 0;
    // Seconds on a clock that never jumps and keeps counting past midnight.
    virtual double steady_seconds() = 0;
    // How far local time is ahead of UTC now, in minutes.
    virtual int utc_offset_minutes() = 0;
};

class SystemClock final : public Clock {
public:
    LocalTime local_now() override;
    double steady_seconds() override;
    int utc_offset_minutes() override;
};

}  // namespace orv::platform
