// The door started exactly as each host sample's command line does once the
// host has expanded its codes, in a folder made by orvdata setup for a host,
// with the caller handed over as that host hands him: played to Camp.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>

#include "door/text.hpp"
#include "player/roster.hpp"
#include "tests/e2e/door_call.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/socket_door.hpp"

namespace orv::e2e {
namespace {

using test::SocketDoorProcess;

std::string door32(int handle) {
    return "2\r\n" + std::to_string(handle) + "\r\n38400\r\nTest BBS\r\n3\r\nJohn Smith\r\njsmith\r\n20\r\n45\r\n1\r\n3\r\n";
}

// A new caller from the colour question to Camp.
void play_to_camp(SocketDoorProcess& door, const std::string& bbs) {
    door.on_missing = [](const std::string& text) { ADD_FAILURE() << "never received: " << text; };
    door.read_until("Do you want color graphics? <Y/N>");
    door.send("n\r");
    door.read_until("By what shalt thou be known? ");
    door.send("guest\r");
    door.read_until("Which shall it be (H/D/E/O)? ");
    door.send("h\rq\r");
    door.read_until("Command <?CEFHLMQSTV> ");
    door.send("c\ry\r");
    door.read_until("Returning to " + bbs);
    EXPECT_EQ(door.wait_exit(), 0);
}

struct Hosts : ::testing::Test {
    test::TempFolder host, node, door_folder;
    void SetUp() override {
        ASSERT_EQ(run_command("'" ORVDATA_PATH "' setup --force --port COM1 --sysop 'Ada Lovelace' --bbs 'Test BBS' '" +
                              door_folder.path() + "' >/dev/null"),
                  0);
    }
    // The command line a host's sample gives, its codes expanded.
    std::vector<std::string> line(const std::string& drop_file) const {
        return {"--dir", door_folder.path(), "3", "/D=" + drop_file};
    }
};

// Synchronet (cmd = orvdoor --dir FOLDER %# /D=%ndoor32.sys, %n the node
// directory with its slash) and Mystic (D3, orvdoor --dir FOLDER %3
// /D=%Pdoor32.sys): the socket named in DOOR32.SYS.
TEST_F(Hosts, SynchronetAndMystic) {
    for (const char* drop : {"/door32.sys", "/DOOR32.SYS"}) {
        node.write(drop + 1, door32(test::handed_socket_fd));
        SocketDoorProcess door(ORVDOOR_PATH, host.path(), SocketDoorProcess::Handover::door32, line(node.path() + drop));
        play_to_camp(door, "Test BBS");
        std::remove(node.file(drop + 1).c_str());
        std::remove(door_folder.file("Herodb").c_str());
        ASSERT_EQ(run_command("cd '" + door_folder.path() + "' && '" ROSTERINIT_PATH "'"), 0);
    }
}

// ENiGMA½, io: stdio: DOOR32.SYS with a placeholder handle and the caller on
// standard input and output.
TEST_F(Hosts, Enigma) {
    node.write("DOOR32.SYS", door32(-1));
    SocketDoorProcess door(ORVDOOR_PATH, host.path(), SocketDoorProcess::Handover::stdio,
                           line(node.path() + "/DOOR32.SYS"));
    play_to_camp(door, "Test BBS");
}

// systemd: the guest script on the socket, with the state and run-time
// folders the service gives it, and the programs of this build. Two IPv6
// addresses alike but for their last group are two callers.
TEST_F(Hosts, SystemdGuest) {
    test::TempFolder state, run;
    const std::string guest = node.file("orvanth-guest");
    ASSERT_EQ(run_command("sed 's|/[^ \"]*/orvdoor|" ORVDOOR_PATH "|; s|/[^ \"]*/orvdata|" ORVDATA_PATH "|' '" BUILD_DIR
                          "/systemd/orvanth-guest' > '" + guest + "' && chmod +x '" + guest + "'"),
              0);
    ::setenv("STATE_DIRECTORY", state.path().c_str(), 1);
    ::setenv("RUNTIME_DIRECTORY", run.path().c_str(), 1);
    // Dice of their own, so the second does not start on the first's camp.
    for (auto [address, seed] : {std::pair{"2a02:8109:b6c0:1e00:d1c2:6b7a:4f0e:39a1", "1"},
                                 std::pair{"2a02:8109:b6c0:1e00:d1c2:6b7a:4f0e:77b2", "2"}}) {
        SCOPED_TRACE(address);
        ::setenv("REMOTE_ADDR", address, 1);
        ::setenv("ORVDOOR_SEED", seed, 1);
        SocketDoorProcess door(guest, host.path(), SocketDoorProcess::Handover::raw_telnet, std::vector<std::string>{});
        play_to_camp(door, "Orvanth");
    }
    ::unsetenv("STATE_DIRECTORY");
    ::unsetenv("RUNTIME_DIRECTORY");
    ::unsetenv("REMOTE_ADDR");
    ::unsetenv("ORVDOOR_SEED");
    EXPECT_TRUE(state.exists("Herodb"));  // set up at the first call
    auto roster = player::read_roster_file(state.file("Herodb")).slots;
    const std::string first = output_of("printf %s 2a02:8109:b6c0:1e00:d1c2:6b7a:4f0e:39a1 | sha256sum | cut -c1-32");
    EXPECT_EQ(roster[1].owner_name.substr(0, 38), "GUEST " + door::upper_cased(first.substr(0, 32)));
    EXPECT_FALSE(roster[2].is_free());
    EXPECT_NE(roster[1].owner_name, roster[2].owner_name);
}

}  // namespace
}  // namespace orv::e2e
