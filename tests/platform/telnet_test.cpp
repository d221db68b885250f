// The telnet filter between a connection and the door: commands out of the
// input, the answers it gives, line ends, and byte 255 either way.

#include <gtest/gtest.h>

#include "platform/telnet_line.hpp"

namespace orv::platform {
namespace {

class Connection final : public Line {
public:
    std::string input, output;
    std::size_t next = 0;  // read by position: erasing the front of a megabyte byte by byte is quadratic
    void write(std::string_view bytes) override { output.append(bytes); }
    int read_byte() override {
        if (next == input.size()) {
            input.clear();
            next = 0;
            return -1;
        }
        return static_cast<unsigned char>(input[next++]);
    }
    bool carrier() override { return true; }
    int wait_fd() const override { return -1; }
    void close() override {}
};

struct Telnet {
    Connection* connection;
    std::unique_ptr<TelnetLine> line;
    explicit Telnet(bool offer) {
        auto owned = std::make_unique<Connection>();
        connection = owned.get();
        line = std::make_unique<TelnetLine>(std::move(owned), offer);
    }
    // The data bytes the door reads from what the client sent.
    std::string read(const std::string& sent) {
        connection->input += sent;
        std::string data;
        for (int c; (c = line->read_byte()) >= 0;) data += static_cast<char>(c);
        return data;
    }
};

const std::string IAC = "\xff", DO = "\xfd", DONT = "\xfe", WILL = "\xfb", WONT = "\xfc", SB = "\xfa", SE = "\xf0";
const std::string ECHO = "\x01", SGA = "\x03", TTYPE = "\x18", NAWS = "\x1f";

TEST(TelnetLine, AnswersOncePerRequestAndNeverARefusal) {
    Telnet t(false);
    EXPECT_EQ(t.read(IAC + DO + ECHO + "a" + IAC + DO + SGA + IAC + DO + TTYPE + IAC + WILL + NAWS + "b"), "ab");
    EXPECT_EQ(t.connection->output, IAC + WILL + ECHO + IAC + WILL + SGA + IAC + WONT + TTYPE + IAC + DONT + NAWS);
    t.connection->output.clear();
    EXPECT_EQ(t.read(IAC + WONT + ECHO + IAC + DONT + SGA + IAC + DO + ECHO + "c"), "c");
    EXPECT_EQ(t.connection->output, "");  // refusals unanswered; ECHO already agreed
}

TEST(TelnetLine, OffersEchoAndSuppressGoAheadOnARawConnection) {
    Telnet t(true);
    EXPECT_EQ(t.connection->output, IAC + WILL + ECHO + IAC + WILL + SGA);
    t.connection->output.clear();
    EXPECT_EQ(t.read(IAC + DO + ECHO + IAC + DO + SGA + "x"), "x");
    EXPECT_EQ(t.connection->output, "");
}

TEST(TelnetLine, SubnegotiationsLineEndsAndByte255) {
    Telnet t(false);
    EXPECT_EQ(t.read(IAC + SB + NAWS + "\x00\x50\x00\x18" + IAC + SE + "ok"), "ok");
    EXPECT_EQ(t.read(std::string("y\r\0n\r\nq\r\r", 9)), "y\rn\rq\r\r");
    EXPECT_EQ(t.read(IAC + IAC + "z"), "\xffz");
    t.line->write(
        "a\xff"
        "b");
    EXPECT_EQ(t.connection->output,
              "a\xff\xff"
              "b");
}

TEST(TelnetLine, TruncatedAndEndlessCommandsHoldNothing) {
    Telnet t(false);
    EXPECT_EQ(t.read(IAC), "");
    EXPECT_EQ(t.read(DO), "");
    EXPECT_EQ(t.read(ECHO + "k"), "k");                           // the command completed across reads
    EXPECT_EQ(t.read(IAC + SB + std::string(1 << 20, 'x')), "");  // a megabyte of subnegotiation
    EXPECT_EQ(t.read(IAC + SE + "back"), "back");
    std::string flood;
    for (int n = 0; n < 100000; ++n) flood += IAC + WONT + TTYPE;
    EXPECT_EQ(t.read(flood + "!"), "!");
    EXPECT_EQ(t.connection->output, IAC + WILL + ECHO);
}

}  // namespace
}  // namespace orv::platform
