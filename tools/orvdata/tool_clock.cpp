/*
 * Keeps one replaceable clock; tool_clock falls back to a machine clock built on first use, and
 * local_date_text reads through it.
 */
#include "tools/orvdata/tool_clock.hpp"

#include <cstdio>

namespace orv::orvdata {
namespace {

// Not owned: it must outlive its use here.
platform::Clock* set_clock = nullptr;

}  // namespace

platform::Clock& tool_clock() {
    static platform::SystemClock machine;
    return set_clock ? *set_clock : machine;
}

void set_tool_clock(platform::Clock* clock) { set_clock = clock; }

std::string local_date_text() {
    const platform::LocalTime t = tool_clock().local_now();
    char text[16];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", t.month % 100, t.day % 100, t.year % 10000);
    return text;
}

}  // namespace orv::orvdata
