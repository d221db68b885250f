/*
 * Plays whole calls against the built door running as a process of its own. A test sets up a
 * temporary folder, starts the door there, alternates read_until with send so that keys answer a
 * prompt already shown, and then checks the exit status, the text received and the files left
 * behind. The statuses tell the endings apart: 0 for a call that camps or is turned away, 1 for a
 * failed start, 2 for a bad player file, 3 for a lost carrier or a signal, 4 for inactivity and 5
 * for the time limit.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <thread>

#include "player/roster.hpp"
#include "tests/e2e/door_call.hpp"
#include "tests/support/harness.hpp"

namespace orv::e2e {
namespace {

const std::string colour_question = "Do you want color graphics? <Y/N>";

TEST(RemoteCall, StartToFinish) {
    test::TempFolder folder;
    prepare_remote_folder(folder.path());
    DoorProcess door(folder.path(), {"1"});
    door.read_until(colour_question);
    door.send("y\r");
    door.read_until("By what shalt thou be known? ");
    door.send("hero\r");
    door.read_until("Which shall it be (H/D/E/O)? ");
    door.send("e\r");
    door.read_until("<A>dd, <S>ubtract, or <Q>uit ? ");
    door.send("a\rd\rq\r");
    door.read_until("Command <?CEFHLMQSTV> ");
    // One line carries three commands split at the semicolons, and their output is awaited in that
    // order. The 4 awaited below is only the first digit of the turns left, in the forties after
    // the step.
    door.send("s;v;8\r");
    door.read_until("Armor Worn");
    door.read_until(" Turns = 4");
    door.send("c\ry\r");
    door.read_until("Returning to Test BBS");
    EXPECT_EQ(door.wait_exit(), 0);
    const auto& text = door.received();
    // Nothing may reach the caller before the question, not even a colour sequence.
    EXPECT_EQ(text.substr(0, colour_question.size()), colour_question);
    // The echoed answer comes first, then the coloured line, whose reset falls between its
    // carriage return and its line feed.
    EXPECT_NE(text.find("y\r\n\x1b[37;40mYour crest is not in the Great Hall.\r\x1b[0m\n"), std::string::npos);
    EXPECT_NE(text.find("\x1b[31;40m#############\r\x1b[0m\n"), std::string::npos);  // map colour 11
    EXPECT_NE(text.find("Spells       :  2"), std::string::npos);
    auto roster = player::read_roster_file(folder.file("Herodb")).slots;
    // The typed "hero" is stored in capitals and padded with spaces: 4 + 36 characters here and 10
    // + 30 for the owner make fields of 40.
    EXPECT_EQ(roster[1].name, "HERO" + std::string(36, ' '));
    EXPECT_EQ(roster[1].owner_name, "JOHN SMITH" + std::string(30, ' '));
    const std::string shown = "Turns = ";
    // The turns are shown more than once as they run down, so the last showing is the one to match
    // the saved record. Taking two characters works only while the count has two digits.
    auto last_turns = text.rfind(shown);
    ASSERT_NE(last_turns, std::string::npos);
    EXPECT_EQ(std::to_string(roster[1].turns), text.substr(last_turns + shown.size(), 2));
    EXPECT_LT(roster[1].turns, 50);
    EXPECT_EQ(door.standard_error(), "");
}

TEST(RemoteCall, CarrierLossEndsTheCallWithoutSaving) {
    test::TempFolder folder;
    prepare_remote_folder(folder.path());
    std::string before = folder.read("Herodb");
    DoorProcess door(folder.path(), {"1"});
    door.read_until(colour_question);
    door.send("n\r");
    door.read_until("By what shalt thou be known? ");
    // The caller leaves before naming a character, so the player file must stay the same byte for
    // byte.
    door.hang_up();
    EXPECT_EQ(door.wait_exit(), 3);
    EXPECT_EQ(folder.read("Herodb"), before);
    EXPECT_FALSE(folder.exists("ERRORS.DOR"));
}

TEST(RemoteCall, InactivityLogsTheCallerOff) {
    test::TempFolder folder;
    // 0.02 minutes is 1.2 seconds, short enough to wait out. The message repeats the figure as it
    // is written here.
    prepare_remote_folder(folder.path(), "0.02");
    DoorProcess door(folder.path(), {"1"});
    door.read_until("LOGGED OFF!");
    EXPECT_EQ(door.wait_exit(), 4);
    EXPECT_NE(door.received().find(colour_question + "NO INPUT IN 0.02 MINUTES! YOU'RE LOGGED OFF!\r\n"),
              std::string::npos);
}

TEST(RemoteCall, TimeLimitEndsTheCallAtTheNextOutput) {
    test::TempFolder folder;
    // The limit under test is the 0; the 5 minutes of allowed inactivity keep that other ending
    // out of the way.
    prepare_remote_folder(folder.path(), "5", "0");
    DoorProcess door(folder.path(), {"1"});
    door.read_until(colour_question);
    // The limit passes while the door waits for a key, and nothing is said until the answer brings
    // output: the echoed n comes first, then the message.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    door.send("n\r");
    door.read_until("TIME LIMIT EXCEEDED!");
    EXPECT_EQ(door.wait_exit(), 5);
    EXPECT_NE(door.received().find("n\r\nTIME LIMIT EXCEEDED!\r\n"), std::string::npos);
}

TEST(RemoteCall, MissingDoorDef) {
    test::TempFolder folder;
    // The folder is left unprepared, so DOOR.DEF is not there to be read. The failure goes to
    // standard error and not to ERRORS.DOR.
    DoorProcess door(folder.path(), {"1"});
    EXPECT_EQ(door.wait_exit(), 1);
    EXPECT_EQ(door.standard_error(),
              "ERROR WITH DOOR's DEF FILE (" + folder.file("DOOR.DEF") + ": No such file or directory)\n");
    EXPECT_FALSE(folder.exists("ERRORS.DOR"));
}

// A host that starts its doors from a folder of its own names the door's.
TEST(RemoteCall, TheDoorFolderNamedOnTheCommandLine) {
    test::TempFolder host, folder;
    prepare_remote_folder(folder.path());
    // The option is tried before the node number with its value as a separate word, and after it
    // with an equals sign.
    for (const auto& arguments : {std::vector<std::string>{"--dir", folder.path(), "1"},
                                  std::vector<std::string>{"1", "--dir=" + folder.path()}}) {
        DoorProcess door(host.path(), arguments);
        door.read_until(colour_question);
        door.send("n\r");
        door.read_until("By what shalt thou be known? ");
        door.hang_up();
        EXPECT_EQ(door.wait_exit(), 3);
    }
    EXPECT_FALSE(host.exists("Herodb.lock"));  // nothing of the door's in the host's folder
    // The error must name the path inside the missing folder, which shows that the door did not
    // fall back to the host's.
    DoorProcess nowhere(host.path(), {"--dir", folder.file("missing"), "1"});
    EXPECT_EQ(nowhere.wait_exit(), 1);
    EXPECT_NE(nowhere.standard_error().find(folder.file("missing") + "/DOOR.DEF: No such file or directory"),
              std::string::npos);
}

TEST(RemoteCall, ShortDropFile) {
    test::TempFolder folder;
    prepare_remote_folder(folder.path());
    folder.write("DORINFO1.DEF", "Test BBS\r\nAda\r\nLovelace\r\nCOM1\r\n");
    DoorProcess door(folder.path(), {"1"});
    EXPECT_EQ(door.wait_exit(), 1);
    EXPECT_EQ(door.standard_error(), "ERRROR WITH DORINFOx.DEF FILE DORINFO1.DEF (" + folder.file("DORINFO1.DEF") +
                                         ": it ends after 4 of the 12 lines read from it)\n");
    EXPECT_EQ(door.received(), "");
}

TEST(RemoteCall, ErrorLogKeepsTheLinesOfTwoRunsInOrder) {
    test::TempFolder folder;
    prepare_remote_folder(folder.path());
    // The first call finds no player file, the second a short one.
    std::remove(folder.file("Herodb").c_str());
    for (const char* error : {"Error > 53", "Error > 62"}) {
        DoorProcess door(folder.path(), {"1"});
        door.read_until(colour_question);
        door.send("n\r");
        door.read_until(error);
        EXPECT_EQ(door.wait_exit(), 2);
        // Written once the door has exited, this sets up the second pass: the file now exists but
        // is too short, which changes the error from 53 to 62.
        folder.write("Herodb", "short");
    }
    std::string log = folder.read("ERRORS.DOR");
    // The date and time vary, so only their width is counted: 31 fixed characters, 19 for the
    // stamp and 2 for the line end make 52, and two runs make 104.
    const std::size_t line_length = std::string("Error > 53 File >Orvanth Date >mm-dd-yyyy hh:mm:ss\r\n").size();
    ASSERT_EQ(log.size(), 2 * line_length);
    EXPECT_EQ(log.substr(0, 31), "Error > 53 File >Orvanth Date >");
    EXPECT_EQ(log.substr(line_length, 31), "Error > 62 File >Orvanth Date >");
    EXPECT_EQ(log.substr(line_length - 2, 2), "\r\n");
}

}  // namespace
}  // namespace orv::e2e

namespace orv::e2e {
namespace {

TEST(RemoteCall, SpeedWithoutATermiosConstantStillOpens) {
    test::TempFolder folder;
    prepare_remote_folder(folder.path());
    // termios has no B31250 constant, unlike 2400 or 9600. The file keeps all 12 lines, so the
    // speed is the only thing out of the ordinary.
    folder.write(
        "DORINFO1.DEF",
        "Test BBS\r\nAda\r\nLovelace\r\nCOM1\r\n31250 BAUD,E,7,1\r\n 0\r\nJOHN\r\nSMITH\r\nTown\r\n1\r\n30\r\n60\r\n");
    DoorProcess door(folder.path(), {"1"});
    door.read_until(colour_question);
    door.hang_up();
    EXPECT_EQ(door.wait_exit(), 3);
}

TEST(RemoteCall, TerminationSignalsEndTheCallLikeALostCarrier) {
    for (int signal_number : {SIGTERM, SIGHUP, SIGINT}) {
        test::TempFolder folder;
        prepare_remote_folder(folder.path());
        DoorProcess door(folder.path(), {"1"});
        door.read_until(colour_question);
        ::kill(door.pid(), signal_number);
        // Left to their default action, these signals would kill the process; an exit status of 3
        // shows that the door catches them and ends by itself.
        EXPECT_EQ(door.wait_exit(), 3) << signal_number;
        EXPECT_FALSE(folder.exists("ERRORS.DOR"));
    }
}

TEST(RemoteCall, OneCharacterIsPlayedOnOneNodeAtATime) {
    test::TempFolder folder;
    prepare_remote_folder(folder.path());
    auto hero = test::character("HERO", "JOHN SMITH", 15, 15);
    std::string bytes = test::roster_bytes({{1, hero}});
    folder.write("Herodb", bytes);
    DoorProcess first(folder.path(), {"1"});
    first.read_until(colour_question);
    first.send("n\r");
    first.read_until("Command <?CEFHLMQSTV> ");

    DoorProcess second(folder.path(), {"2"});
    second.read_until(colour_question);
    second.send("n\r");
    second.read_until("Returning to Test BBS");
    EXPECT_EQ(second.wait_exit(), 0);
    EXPECT_NE(second.received().find("n\r\nThy crest is already abroad in Orvanth. Return when thy other self has "
                                     "rested.\r\nReturning to Test BBS\r\n"),
              std::string::npos);
    // The first node is still at its prompt and has not saved, so neither its entry nor the
    // refusal of the second may have changed the file.
    EXPECT_EQ(folder.read("Herodb"), bytes);

    first.send("c\ry\r");
    first.read_until("Returning to Test BBS");
    // The exit is awaited before the third call starts, since the character is held until the
    // first call ends.
    EXPECT_EQ(first.wait_exit(), 0);
    // The first call's end frees the character for the next.
    DoorProcess third(folder.path(), {"2"});
    third.read_until(colour_question);
    third.send("n\r");
    third.read_until("Command <?CEFHLMQSTV> ");
    third.hang_up();
    EXPECT_EQ(third.wait_exit(), 3);
}

}  // namespace
}  // namespace orv::e2e
