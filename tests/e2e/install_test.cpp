// The install as a packager and a new sysop meet it: cmake --install into a
// DESTDIR, the man pages, orvdata setup and a call in the folder it made,
// the roster bulletin, and the .deb with its file list and a call from it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "player/player_record.hpp"
#include "player/roster.hpp"
#include "tests/e2e/door_call.hpp"
#include "tests/e2e/installed_files.hpp"
#include "tests/e2e/terminal.hpp"
#include "tests/support/harness.hpp"

namespace orv::e2e {
namespace {

std::string install_into(const test::TempFolder& root) {
    EXPECT_EQ(run_command("DESTDIR='" + root.path() + "' cmake --install '" BUILD_DIR "' --prefix /usr >/dev/null"), 0);
    return root.path() + "/usr/games/";
}

// The browser page is built only where esbuild and node-xterm are.
std::vector<std::string> expected_files() {
    std::vector<std::string> files;
    bool web = run_command("test -f '" BUILD_DIR "/web/orvanth.js'") == 0;
    for (const auto& file : installed_files)
        if (web || file.find("/web/") == std::string::npos) files.push_back(file);
    return files;
}

TEST(Install, TheDebianGamesLayout) {
    test::TempFolder root;
    install_into(root);
    EXPECT_EQ(lines_of(output_of("cd '" + root.path() + "' && find . -type f | sed 's|^./||'")), expected_files());
}

TEST(Install, ManPagesRenderWithoutWarnings) {
    bool with_mandoc = run_command("command -v mandoc >/dev/null") == 0;
    for (const char* page : {"orvdoor.6", "rosterinit.6", "orvdata.6"}) {
        const std::string path = BUILD_DIR "/man/" + std::string(page);
        std::string command = "groff -ww -z -man '" + path + "' 2>&1";
        EXPECT_EQ(output_of(command), "") << page;
        EXPECT_EQ(run_command(command + " >/dev/null"), 0) << page;
        if (with_mandoc) {
            EXPECT_EQ(output_of("mandoc -Tlint '" + path + "' 2>&1"), "") << page;
        }
        // FILES and SEE ALSO follow the install prefix the build was set up with.
        std::string text = output_of("cat '" + path + "'");
        EXPECT_EQ(text.find('@'), std::string::npos) << page;
    }
    if (!with_mandoc) std::printf("mandoc is not installed: the pages were checked with groff only\n");
}

TEST(Install, EveryProgramAnswersVersion) {
    for (const char* program : {ORVDOOR_PATH, ROSTERINIT_PATH, ORVDATA_PATH}) {
        std::string name = std::string(program).substr(std::string(program).rfind('/') + 1);
        test::TempFolder folder;
        EXPECT_EQ(output_of("cd '" + folder.path() + "' && '" + program + "' --version"), name + " 1.0.0\n");
        EXPECT_EQ(output_of("ls -A '" + folder.path() + "'"), "") << name;  // nothing touched
    }
    EXPECT_EQ(run_command("'" ORVDOOR_PATH "' --bogus 2>/dev/null"), 2);
    EXPECT_EQ(run_command("'" ORVDATA_PATH "' roster --bogus x 2>/dev/null"), 2);
    EXPECT_EQ(run_command("'" ORVDATA_PATH "' show 2>/dev/null"), 2);
    EXPECT_EQ(run_command("'" ORVDATA_PATH "' build a b c 2>/dev/null"), 2);
    EXPECT_NE(output_of("'" ORVDOOR_PATH "' --help").find("/D=DROP_FILE | -d DROP_FILE"), std::string::npos);
    // Every program answers --help with status 0; --dir without its folder is the usage, not a call here.
    for (const char* program : {ORVDOOR_PATH, ROSTERINIT_PATH, ORVDATA_PATH})
        EXPECT_EQ(run_command(std::string("'") + program + "' --help >/dev/null"), 0) << program;
    for (const char* words : {"--dir", "1 --dir", "--dir="}) {
        test::TempFolder folder;
        EXPECT_EQ(run_command("cd '" + folder.path() + "' && '" ORVDOOR_PATH "' " + words + " 2>/dev/null"), 2)
            << words;
        EXPECT_EQ(output_of("ls -A '" + folder.path() + "'"), "") << words;
    }
}

TEST(Install, SetupMakesAFolderForALocalCall) {
    if (run_command("command -v tmux >/dev/null") != 0) GTEST_SKIP() << "tmux is not installed";
    test::TempFolder root, parent;
    std::string games = install_into(root);
    const std::string folder = parent.file("door");
    ASSERT_EQ(run_command("'" + games + "orvdata' setup '" + folder + "' >/dev/null"), 0);
    for (const char* name : {"DOOR.DEF", "DORINFO1.DEF", "Herodb", "map.dat", "dun1.dat", "mon.dat"})
        EXPECT_EQ(run_command("test -f '" + folder + "/" + name + "'"), 0) << name;

    Terminal terminal("cd " + folder + " && " + games + "orvdoor 1; sleep 5");
    ASSERT_TRUE(terminal.shows("Do you want color graphics? <Y/N>"));
    terminal.keys("n Enter");
    ASSERT_TRUE(terminal.shows("By what shalt thou be known?"));
    terminal.keys("sysop Enter h Enter q Enter");
    ASSERT_TRUE(terminal.shows("Command <?CEFHLMQSTV>"));
    terminal.keys("c Enter y Enter");
    EXPECT_TRUE(terminal.shows("Returning to Orvanth BBS"));
    EXPECT_NE(output_of("'" + games + "orvdata' roster '" + folder + "/Herodb'").find("SYSOP"), std::string::npos);

    // Refusals: one line, a non-zero status, nothing touched.
    EXPECT_EQ(run_command("'" + games + "orvdata' setup '" + folder + "' 2>/dev/null"), 1);
    EXPECT_NE(output_of("'" + games + "orvdata' roster '" + folder + "/Herodb'").find("SYSOP"), std::string::npos);
    EXPECT_EQ(output_of("'" + games + "orvdata' setup '" + parent.file("no/such/folder") + "' 2>&1 >/dev/null")
                  .find("orvdata: cannot make the folder"),
              0u);
    EXPECT_EQ(run_command("test -e '" + parent.file("no") + "'"), 1);
    if (::geteuid() != 0) {  // root writes into any folder
        const std::string locked = parent.file("locked");
        ASSERT_EQ(run_command("mkdir -m 555 '" + locked + "'"), 0);
        EXPECT_EQ(run_command("'" + games + "orvdata' setup '" + locked + "' 2>/dev/null"), 1);
        EXPECT_EQ(output_of("ls -A '" + locked + "'"), "");
    }
    EXPECT_EQ(run_command("'" + games + "orvdata' setup --force '" + folder + "' >/dev/null"), 0);
    EXPECT_EQ(output_of("'" + games + "orvdata' roster '" + folder + "/Herodb'").find("SYSOP"), std::string::npos);
}

// A folder for a host in one command: every field set from the command line,
// and every field that would break DOOR.DEF refused with nothing written.
TEST(Install, SetupForAHost) {
    test::TempFolder parent;
    const std::string setup = "'" ORVDATA_PATH "' setup ";
    const std::string folder = parent.file("bbs/doors/orvanth");
    std::string said = output_of(setup +
                                 "--parents --port com1 --sysop 'Ada Lovelace' --bbs 'Analytical BBS' "
                                 "--drop-file /bbs/node1/door32.sys --idle 4 --time-limit 45 '" +
                                 folder + "'");
    EXPECT_NE(said.find("orvdoor --dir " + folder + " NODE /D=DROP_FILE"), std::string::npos) << said;
    EXPECT_EQ(output_of("head -8 '" + folder + "/DOOR.DEF'"),
              "Ada\r\nLovelace\r\n/bbs/node1/door32.sys\r\nCOM1\r\nAnalytical BBS\r\nunused\r\n4\r\n45\r\n");
    EXPECT_EQ(run_command("test -e '" + folder + "/DORINFO1.DEF'"), 1);  // the host writes the drop file

    struct Refusal {
        const char* options;
        const char* says;
    } refusals[] = {
        {"--port COM3", "--port COM3: the door takes COM0 (local play), COM1 or COM2"},
        {"--sysop Ada", "give a first and a last name"},
        {"--sysop \"Ada $(printf '\\t')Lovelace\"", "--sysop (last name) holds a control byte"},
        {"--bbs 'A, B'", "--bbs holds a comma"},
        {"--bbs \"$(printf '%050d' 0)\"", "--bbs is longer than 40 bytes"},
        {"--drop-file '\"quoted'", "--drop-file starts with a quote or a blank"},
        {"--idle soon", "--idle soon: give the minutes of one reply, from 1 to 1440"},
        {"--idle 0", "--idle 0: give the minutes of one reply, from 1 to 1440"},
        {"--idle 0.001", "--idle 0.001: give the minutes"},
        {"--time-limit -5", "--time-limit -5: give the minutes of one call, from 1 to 1440"},
        {"--time-limit 0", "--time-limit 0: give the minutes"},
        {"--time-limit 1441", "--time-limit 1441: give the minutes"},
        {"--time-limit 99999999999999999999", "--time-limit 99999999999999999999: give the minutes"},
        {"--charset latin1", "--charset latin1: the door takes cp437, utf-8 or ascii"},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE("case " + std::to_string(&refusal - &refusals[0]));
        const std::string target = parent.file("refused");
        std::string got = output_of(setup + refusal.options + " '" + target + "' 2>&1");
        EXPECT_NE(got.find(refusal.says), std::string::npos) << refusal.options << ": " << got;
        EXPECT_EQ(run_command(setup + refusal.options + " '" + target + "' >/dev/null 2>&1"), 1) << refusal.options;
        EXPECT_EQ(run_command("test -e '" + target + "'"), 1) << refusal.options;
    }
    EXPECT_EQ(run_command(setup + "--port 2>/dev/null"), 2);  // an option without its value
}

// The host line setup prints runs as printed, from any folder, for a folder
// whose name holds a blank and a quote, with the callers' character set.
TEST(Install, SetupsHostLineRunsAsPrinted) {
    test::TempFolder parent, elsewhere;
    const std::string folder = parent.file("door's folder");
    std::string said = output_of("cd '" + parent.path() +
                                 "' && '" ORVDATA_PATH
                                 "' setup --port COM1 --sysop 'Ada Lovelace' "
                                 "--bbs 'Test BBS' --charset utf-8 \"./door's folder\"");
    const std::string marker = "drop file:\n  ";
    ASSERT_NE(said.find(marker), std::string::npos) << said;
    std::string line = said.substr(said.find(marker) + marker.size());
    line = line.substr(0, line.find('\n'));
    EXPECT_TRUE(line.starts_with("'/") || line.starts_with("/")) << line;  // the installed path, not a bare name
    EXPECT_NE(line.find(" --charset utf-8 NODE "), std::string::npos) << line;
    line.replace(line.find("NODE"), 4, "1");
    line.replace(line.find("DROP_FILE"), 9, elsewhere.file("DORINFO1.DEF"));
    test::DoorFiles files;
    std::string drop;
    for (const auto& field : files.drop) drop += field + "\r\n";
    elsewhere.write("DORINFO1.DEF", drop);
    test::DoorProcess door("/bin/sh", elsewhere.path(), {"-c", line});
    door.on_missing = [&](const std::string& text) { ADD_FAILURE() << "never received: " << text << " from " << line; };
    door.read_until("Do you want color graphics? <Y/N>");
    door.send("n\rquoted\rh\rq\r");
    door.read_until("Command <?CEFHLMQSTV> ");
    door.send("c\ry\r");
    door.read_until("Returning to Test BBS");
    EXPECT_EQ(door.wait_exit(), 0);
    EXPECT_EQ(player::read_roster_file(folder + "/Herodb").slots[1].name.substr(0, 7), "QUOTED ");
}

// The systemd units as installed: they verify with the programs where the
// install put them, and the service's exposure is low.
TEST(Install, TheSystemdUnits) {
    if (run_command("command -v systemd-analyze >/dev/null") != 0) GTEST_SKIP() << "systemd-analyze is not installed";
    test::TempFolder root, units;
    // The build's own prefix, which the units were made for, under DESTDIR.
    ASSERT_EQ(run_command("DESTDIR='" + root.path() + "' cmake --install '" BUILD_DIR "' >/dev/null"), 0);
    const std::string examples = output_of("find '" + root.path() + "' -path '*/lib/systemd/system' -type d");
    ASSERT_FALSE(examples.empty());
    // The service names its guest script by its installed path; here that
    // path is under the DESTDIR.
    const std::string guest = output_of("grep '^ExecStart=' '" + examples.substr(0, examples.size() - 1) +
                                        "/orvanth@.service' | cut -d= -f2");
    ASSERT_FALSE(guest.empty());
    EXPECT_EQ(run_command("test -x '" + root.path() + guest.substr(0, guest.size() - 1) + "'"), 0) << guest;
    ASSERT_EQ(run_command("cp '" + examples.substr(0, examples.size() - 1) + "'/orvanth.socket '" + units.path() +
                          "' && sed 's|^ExecStart=|ExecStart=" + root.path() + "|' '" +
                          examples.substr(0, examples.size() - 1) + "/orvanth@.service' > '" +
                          units.file("orvanth@.service") + "'"),
              0);
    std::string verify = output_of("systemd-analyze verify '" + units.file("orvanth.socket") + "' '" +
                                   units.file("orvanth@.service") + "' 2>&1; echo \"#$?\"");
    EXPECT_TRUE(verify.ends_with("#0\n")) << verify;
    std::string security =
        output_of("systemd-analyze security --offline=yes '" + units.file("orvanth@.service") + "' 2>&1 | tail -1");
    auto at = security.find("exposure level for orvanth@");
    ASSERT_NE(at, std::string::npos) << security;
    double exposure = std::stod(security.substr(security.find(": ", at) + 2));
    EXPECT_LE(exposure, 2.5) << security;
}

TEST(Install, TheRosterBulletin) {
    test::TempFolder folder;
    auto hero = test::character("SIR ROBIN", "A", 10, 10);
    hero.experience = 500;
    hero.gold = 12;
    hero.bank_gold = 300;
    hero.home_y = 20;
    hero.home_x = 30;
    auto rich = test::character("LADY\x1b[2J", "B", 10, 10);
    rich.experience = 900;
    rich.level = 15;
    rich.fight_flee = 0;
    auto slain = test::character("BRAVE SIR", "C", 10, 10);
    slain.slain_by = 2;
    auto starved = test::character("HUNGRY", "D", 10, 10);
    starved.slain_by = 5;
    std::string bytes = player::encode_record(hero) + player::encode_record(rich) + player::encode_record(slain);
    for (int r = 4; r <= 10; ++r) bytes += player::encode_record(r == 5 ? starved : player::free_player());
    folder.write("Herodb", bytes + "tail");
    const std::string roster = "'" ORVDATA_PATH "' roster ";
    EXPECT_EQ(output_of(roster + folder.file("Herodb")),
              "The Great Hall of Orvanth\r\n\r\n"
              "Name                 Title         Level Experience   Gold   Bank F/F   Homestead\r\n"
              "LADY?[2J             Supreme Ruler    15        900      0      0 Flee  -\r\n"
              "SIR ROBIN            Serf              1        500     12    300 Fight 30,20\r\n"
              "\r\nThe fallen\r\n"
              "BRAVE SIR was slain by Supreme Ruler LADY?[2J.\r\n"
              "HUNGRY fell in the wilds.\r\n");
    std::string ansi = output_of(roster + "--ansi " + folder.file("Herodb"));
    EXPECT_TRUE(ansi.starts_with("\x1b[36;40mThe Great Hall of Orvanth\x1b[0m\r\n"));
    EXPECT_NE(ansi.find("\x1b[37;40mSIR ROBIN "), std::string::npos);

    folder.write("short", bytes.substr(0, 1000));
    folder.write("garbage", std::string(1800, 'x'));
    EXPECT_EQ(
        output_of(roster + folder.file("short") + " 2>&1"),
        "orvdata: " + folder.file("short") + " is not a player file: 1000 bytes, a player file has at least 1800\n");
    EXPECT_EQ(output_of(roster + folder.file("garbage") + " 2>&1"),
              "orvdata: " + folder.file("garbage") + " is not a player file: record 1 holds no date\n");
    EXPECT_EQ(output_of(roster + folder.file("missing") + " 2>&1"),
              "orvdata: cannot read " + folder.file("missing") + ": No such file or directory\n");
    EXPECT_EQ(run_command(roster + folder.file("missing") + " 2>/dev/null"), 1);
}

}  // namespace
}  // namespace orv::e2e
