// What the browser service lets in: the board's own host names only, the
// page's own files only, and a caller's address from a trusted proxy only.

#include <gtest/gtest.h>

#include "tools/webserver/web_rules.hpp"

namespace orv::web {
namespace {

// The host and origin cases below are all checked against this list. The IPv6 entry keeps its
// brackets because a Host value carries them, to part the address's colons from the one before the
// port.
const std::vector<std::string> names{"localhost", "127.0.0.1", "[::1]", "bbs.example.org"};

TEST(WebRules, OnlyTheBoardsOwnHostNames) {
    struct Case {
        const char* host;
        bool own;
    } cases[] = {
        {"localhost:8080", true},
        {"LOCALHOST", true},
        {"localhost.:8080", true},
        {"127.0.0.1:26080", true},
        {"[::1]:8080", true},
        {"bbs.example.org", true},
        {"evil.example:26080", false},
        {"127.0.0.2:8080", false},
        {"", false},
        {"localhost:80x", false},
        {"local host", false},
        {"[::1", false},
        {"bbs.example.org.evil.example", false},
        {"localhost:123456", false},
    };
    // A listed name matches in either letter case, with a trailing dot, and with or without a
    // port. A bad port such as 80x or the six digits 123456 refuses the whole value, although
    // localhost is listed.
    for (const auto& c : cases) EXPECT_EQ(is_own_host(c.host, names), c.own) << c.host;
}

TEST(WebRules, TheSocketOnlyFromThePageOfThatHost) {
    struct Case {
        const char* origin;
        const char* host;
        bool own;
    } cases[] = {
        {"http://localhost:8080", "localhost:8080", true},
        {"https://bbs.example.org", "bbs.example.org", true},
        {"http://evil.example:8080", "evil.example:8080", false},  // rebinding: both name the stranger
        {"http://localhost:9090", "localhost:8080", false},
        {"null", "localhost:8080", false},
        {"", "localhost:8080", false},
        {"ftp://localhost:8080", "localhost:8080", false},
    };
    // Two things must hold: the host is on the list, and the origin names that same host and port.
    // So localhost:9090 is refused against localhost:8080.
    for (const auto& c : cases) EXPECT_EQ(is_own_origin(c.origin, c.host, names), c.own) << c.origin;
}

TEST(WebRules, OnlyThePagesOwnFiles) {
    EXPECT_EQ(page_file("/", "/web"), "/web/index.html");
    EXPECT_EQ(page_file("/orvanth.js?v=1", "/web"), "/web/orvanth.js");
    // Refusal is an empty string. A query is cut off before the name is mapped, and a subfolder
    // such as /a/b.js is refused like the climbing paths.
    for (const char* bad : {"/../etc/passwd", "/.hidden", "/a/b.js", "/%2e%2e/x", "", "x", "/a b"})
        EXPECT_EQ(page_file(bad, "/web"), "") << bad;
    EXPECT_EQ(content_type("/web/index.html"), "text/html; charset=utf-8");
}

TEST(WebRules, TheCallersAddressFromATrustedProxyOnly) {
    const std::vector<std::string> proxies{"127.0.0.1"};
    EXPECT_EQ(caller_address("127.0.0.1", "198.51.100.7", proxies), "198.51.100.7");
    EXPECT_EQ(caller_address("203.0.113.9", "198.51.100.7", proxies), "203.0.113.9");
    EXPECT_EQ(caller_address("127.0.0.1", "", proxies), "127.0.0.1");
    EXPECT_EQ(caller_address("127.0.0.1", "1.2.3.4; rm -rf", proxies), "127.0.0.1");
    EXPECT_EQ(caller_address("127.0.0.1", "2001:db8::1", proxies), "2001:db8::1");
    EXPECT_EQ(words_of("a, B  c"), (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace
}  // namespace orv::web
