// A call on a real loopback socket, handed to the door as a host does: the
// socket inherited, its number in a DOOR32.SYS named on the command line,
// and a client that speaks telnet.

#include <gtest/gtest.h>

#include "player/roster.hpp"
#include "tests/e2e/door_call.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/socket_door.hpp"

namespace orv::e2e {
namespace {

class SocketCall : public test::SocketDoorProcess {
public:
    explicit SocketCall(const std::string& folder, Handover handover = Handover::door32)
        : test::SocketDoorProcess(ORVDOOR_PATH, folder, handover) {
        on_missing = [](const std::string& text) { ADD_FAILURE() << "never received: " << text; };
    }
};

const std::string IAC = "\xff", DO = "\xfd", DONT = "\xfe", WILL = "\xfb", ECHO = "\x01", NAWS = "\x1f";

void prepare(const test::TempFolder& folder) {
    prepare_remote_folder(folder.path());
    folder.write("DOOR32.SYS", test::door32_for_socket());
}

TEST(TelnetCall, AClientPlaysFromTheColourQuestionToCamp) {
    test::TempFolder folder;
    prepare(folder);
    SocketCall call(folder.path());
    call.read_until("Do you want color graphics? <Y/N>");
    call.send(IAC + DO + ECHO + IAC + WILL + NAWS + std::string("n\r\0", 3));
    call.read_until("By what shalt thou be known? ");
    call.send("Sir\x7fR" + IAC + IAC + "obin\r\n");
    call.read_until("Which shall it be (H/D/E/O)? ");
    call.send(std::string("h\r\0q\r\0", 6));
    call.read_until("Command <?CEFHLMQSTV> ");
    call.send("c\r\ny\r\n");
    call.read_until("Returning to Test BBS");
    EXPECT_EQ(call.wait_exit(), 0);
    const std::string& text = call.received();
    // The answers to the client's requests, then the echo of its reply.
    EXPECT_TRUE(
        text.starts_with("Do you want color graphics? <Y/N>" + IAC + WILL + ECHO + IAC + DONT + NAWS + "n\r\n"));
    EXPECT_NE(text.find("By what shalt thou be known? Sir\b \bRobin\r\n"), std::string::npos);
    EXPECT_EQ(text.find("\r\n\r\nWhich"), std::string::npos);  // the LF after CR is no empty reply
    auto roster = player::read_roster_file(folder.file("Herodb")).slots;
    EXPECT_EQ(roster[1].name.substr(0, 8), "SIROBIN ");
    EXPECT_EQ(roster[1].owner_name.substr(0, 7), "jsmith ");  // the handle names the caller
}

TEST(TelnetCall, ARawConnectionIsNegotiatedByTheDoor) {
    test::TempFolder folder;
    prepare_remote_folder(folder.path());  // DOOR.DEF on COM1, a DORINFO1.DEF for John Smith
    SocketCall call(folder.path(), SocketCall::Handover::raw_telnet);
    call.read_until("Do you want color graphics? <Y/N>");
    EXPECT_TRUE(call.received().starts_with(IAC + WILL + ECHO + IAC + WILL + "\x03" + "Do you want"));
    call.send(IAC + DO + ECHO + IAC + DO + "\x03" + std::string("n\r\0", 3));
    call.read_until("By what shalt thou be known? ");
    EXPECT_NE(call.received().find("<Y/N>n\r\nYour crest"), std::string::npos);  // nothing answered again
    call.hang_up();
    EXPECT_EQ(call.wait_exit(), 3);
}

TEST(TelnetCall, TheClientClosingIsCarrierLoss) {
    test::TempFolder folder;
    prepare(folder);
    std::string before = folder.read("Herodb");
    SocketCall call(folder.path());
    call.read_until("Do you want color graphics? <Y/N>");
    call.send("n\r");
    call.read_until("By what shalt thou be known? ");
    call.hang_up();
    EXPECT_EQ(call.wait_exit(), 3);
    EXPECT_EQ(folder.read("Herodb"), before);
}

}  // namespace
}  // namespace orv::e2e
