#pragma once

namespace orv::platform {

struct LocalTime {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalTime local_now() = 0;
    // Seconds on a clock that never jumps and keeps counting past midnight.
    virtual double steady_seconds() = 0;
};

class SystemClock final : public Clock {
public:
    LocalTime local_now() override;
    double steady_seconds() override;
};

}  // namespace orv::platform
