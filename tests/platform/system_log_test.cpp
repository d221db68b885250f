// The system log line: stamped as syslog(3) stamps it, and only printable
// ASCII, whatever bytes a folder name or a caller's text brought.

#include <gtest/gtest.h>

#include "platform/system_log.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/log_listener.hpp"

namespace orv::test {
namespace {

TEST(SystemLog, OnlyPrintableAsciiReachesTheLog) {
    TempFolder folder;
    LogListener log(folder.file("log.sock"));
    platform::log_to_system(std::string("/srv/a\x1b[2Jb\x7f"
                                        "c\x85"
                                        "d\x9b"
                                        "e\xff"
                                        "f\tg") +
                            " \xe9t\xe9");
    auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("<11>")) << lines[0];
    EXPECT_TRUE(lines[0].ends_with("]: /srv/a?[2Jb?c?d?e?f?g ?t?")) << lines[0];
}

}  // namespace
}  // namespace orv::test
