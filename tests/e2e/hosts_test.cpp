// The door started exactly as each host sample's command line does once the
// host has expanded its codes, in a folder made by orvdata setup for a host,
// with the caller handed over as that host hands him: played to Camp.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "door/text.hpp"
#include "player/roster.hpp"
#include "tests/e2e/door_call.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/socket_door.hpp"

namespace orv::e2e {
namespace {

using test::SocketDoorProcess;

std::string door32(int handle) {
    return "2\r\n" + std::to_string(handle) +
           "\r\n38400\r\nTest BBS\r\n3\r\nJohn Smith\r\njsmith\r\n20\r\n45\r\n1\r\n3\r\n";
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
};

// A sample's line as the host runs it: its own folders replaced by the
// test's, the host's codes expanded, split into words at blanks.
std::vector<std::string> words_of(std::string line, const std::vector<std::pair<std::string, std::string>>& expand) {
    for (const auto& [code, value] : expand)
        for (std::size_t at; (at = line.find(code)) != std::string::npos;) line.replace(at, code.size(), value);
    std::vector<std::string> words;
    std::istringstream split(line);
    for (std::string word; split >> word;) words.push_back(word);
    return words;
}

// The text after `key` on the first line of a sample that holds it.
std::string sample_line(const std::string& sample, const std::string& key) {
    std::ifstream in(std::string(SOURCE_DIR) + "/contrib/" + sample);
    for (std::string line; std::getline(in, line);)
        if (auto at = line.find(key); at != std::string::npos) return line.substr(at + key.size());
    ADD_FAILURE() << sample << " has no line with " << key;
    return {};
}

// Each host's sample line, played to Camp with the caller handed over as
// that host hands him: the socket named in DOOR32.SYS (Synchronet, Mystic,
// Magicka with stdio = false), or standard input and output (ENiGMA½).
TEST_F(Hosts, EachSampleLinePlaysToCamp) {
    const std::string nodes = node.path() + "/";
    struct Case {
        const char* host;
        std::vector<std::string> words;  // the door's program first
        std::string drop_file;
        SocketDoorProcess::Handover handover;
    } cases[] = {
        {"Synchronet",
         words_of(sample_line("synchronet/install-xtrn.ini", "cmd = "),
                  {{"/sbbs/xtrn/orvanth", door_folder.path()}, {"%#", "3"}, {"%n", nodes}}),
         "door32.sys", SocketDoorProcess::Handover::door32},
        {"Mystic",
         words_of(sample_line("mystic/orvanth.txt", "Data    : "),
                  {{"/mystic/doors/orvanth", door_folder.path()}, {"%3", "3"}, {"%P", nodes}}),
         "door32.sys", SocketDoorProcess::Handover::door32},
        {"Magicka",
         words_of(sample_line("magicka/orvanth.sh", "exec "), {{"/home/magicka/doors/orvanth", door_folder.path()},
                                                               {"/home/magicka/MagickaBBS/node$1/", nodes},
                                                               {"\"", ""},
                                                               {"$1", "3"}}),
         "door32.sys", SocketDoorProcess::Handover::door32},
        {"ENiGMA",
         words_of(sample_line("enigma/menu.hjson", "cmd: ") + " " + sample_line("enigma/menu.hjson", "args: [ "),
                  {{"/bbs/doors/orvanth", door_folder.path()},
                   {"{node}", "3"},
                   {"{dropFilePath}", nodes + "DOOR32.SYS"},
                   {"\"", ""},
                   {",", ""},
                   {"]", ""}}),
         "DOOR32.SYS", SocketDoorProcess::Handover::stdio},
        {"Synchronet for screen readers",
         words_of(
             sample_line("synchronet/install-xtrn.ini", "cmd = /usr/games/orvdoor --dir /sbbs/xtrn/orvanth --plain"),
             {{"%#", "/usr/games/orvdoor --dir " + door_folder.path() + " --plain 3"}, {"%n", nodes}}),
         "door32.sys", SocketDoorProcess::Handover::door32},
        {"WWIV",
         words_of("/usr/games/orvdoor" + sample_line("wwiv/orvanth.txt", "    /usr/games/orvdoor"),
                  {{"/wwiv/doors/orvanth", door_folder.path()}, {"%N", "3"}, {"%I", node.path()}}),
         "chain.txt", SocketDoorProcess::Handover::raw_telnet},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.host);
        ASSERT_GE(c.words.size(), 2u);
        EXPECT_EQ(c.words[0], "/usr/games/orvdoor");  // the installed path, which a host's PATH may lack
        std::vector<std::string> chain(31, "0");
        chain[1] = "jsmith", chain[15] = "1800", chain[20] = "38400", chain[21] = "1";
        std::string chain_text;
        for (const auto& line : chain) chain_text += line + "\r\n";
        node.write(c.drop_file,
                   c.drop_file == "chain.txt"
                       ? chain_text
                       : door32(c.handover == SocketDoorProcess::Handover::door32 ? test::handed_socket_fd : -1));
        std::vector<std::string> arguments(c.words.begin() + 1, c.words.end());
        SocketDoorProcess door(ORVDOOR_PATH, host.path(), c.handover, arguments);
        play_to_camp(door, "Test BBS");
        std::remove(node.file(c.drop_file).c_str());
        std::remove(door_folder.file("Herodb").c_str());
        ASSERT_EQ(run_command("cd '" + door_folder.path() + "' && '" ROSTERINIT_PATH "'"), 0);
    }
    // The ENiGMA½ menu option in the form its submit list matches.
    EXPECT_NE(sample_line("enigma/menu.hjson", "{ value: { command: \"O\" }, action: \"@menu:doorOrvanth\" }"), "x");
    std::ifstream ini(std::string(SOURCE_DIR) + "/contrib/magicka/doors.ini");
    std::string entry((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
    EXPECT_NE(entry.find("\nstdio = false\n"), std::string::npos);
}

// Each drop file today's hosts write, on a socket to Camp: BBSDEV.DRP named
// by its variable with the socket or standard streams, DOOR.SYS and
// CHAIN.TXT naming the port a telnet socket is on, and a node folder whose
// one drop file is found whatever its case.
TEST_F(Hosts, EachDropFileFormatPlaysToCamp) {
    auto lines = [](std::vector<std::string> l) {
        std::string text;
        for (const auto& line : l) text += line + "\r\n";
        return text;
    };
    auto bbsdev = [&](const std::string& type, const std::string& fd, const std::string& handle) {
        return lines({"1.0", type, fd, handle, "k1", "80", "25", "Y", "N", "", "", "UTF-8", "en_GB", "Test host 1",
                      "Test BBS", "Ada Lovelace", "20", "3", "N"});
    };
    std::vector<std::string> doorsys(52, "0"), chain(31, "0");
    doorsys[0] = "COM1:", doorsys[1] = "38400", doorsys[2] = "8", doorsys[3] = "2", doorsys[9] = "Dora Sys";
    doorsys[18] = "30", doorsys[35] = "dora";
    chain[1] = "chainer", chain[2] = "Carl Chain", chain[15] = "1800", chain[20] = "38400", chain[21] = "1";
    struct Case {
        const char* what;
        std::string file, text;
        bool by_variable;
        SocketDoorProcess::Handover handover;
        std::string owner;  // as Herodb keeps it
        std::string folder_argument;
    } cases[] = {
        {"BBSDEV.DRP on the socket", "BBSDEV.DRP",
         bbsdev("socket", std::to_string(test::handed_socket_fd), "Zo\xC3\xAB"), true,
         SocketDoorProcess::Handover::door32, "Zo\x89", ""},
        {"BBSDEV.DRP on standard streams", "bbsdev.drp", bbsdev("stdio", "", "stdy"), true,
         SocketDoorProcess::Handover::stdio, "stdy", ""},
        {"DOOR.SYS", "DOOR.SYS", lines(doorsys), false, SocketDoorProcess::Handover::raw_telnet, "dora", ""},
        {"CHAIN.TXT", "CHAIN.TXT", lines(chain), false, SocketDoorProcess::Handover::raw_telnet, "chainer", ""},
        {"a node folder's door.sys", "door.sys", lines(doorsys), false, SocketDoorProcess::Handover::raw_telnet, "dora",
         node.path()},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        node.write(c.file, c.text);
        std::vector<std::string> arguments = {"--dir", door_folder.path(), "3"};
        if (c.by_variable) ::setenv("BBSDEV_DRP", node.file(c.file).c_str(), 1);
        else arguments.push_back("/D=" + (c.folder_argument.empty() ? node.file(c.file) : c.folder_argument));
        {
            SocketDoorProcess door(ORVDOOR_PATH, host.path(), c.handover, arguments);
            play_to_camp(door, "Test BBS");
        }
        ::unsetenv("BBSDEV_DRP");
        std::remove(node.file(c.file).c_str());
        auto roster = player::read_roster_file(door_folder.file("Herodb")).slots;
        EXPECT_TRUE(roster[1].owner_name.starts_with(c.owner + " ")) << roster[1].owner_name;
        // A fresh player file for the next, who makes his GUEST again.
        std::remove(door_folder.file("Herodb").c_str());
        ASSERT_EQ(run_command("cd '" + door_folder.path() + "' && '" ROSTERINIT_PATH "'"), 0);
    }
}

// systemd: the guest script on the socket, with the state and run-time
// folders the service gives it, and the programs of this build. Two IPv6
// addresses alike but for their last group are two callers.
TEST_F(Hosts, SystemdGuest) {
    test::TempFolder state, run;
    const std::string guest = node.file("orvanth-guest");
    ASSERT_EQ(run_command("sed 's|/[^ \"]*/orvdoor|" ORVDOOR_PATH "|; s|/[^ \"]*/orvdata|" ORVDATA_PATH "|' '" BUILD_DIR
                          "/systemd/orvanth-guest' > '" +
                          guest + "' && chmod +x '" + guest + "'"),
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
