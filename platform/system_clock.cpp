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

}  // namespace orv::platform
