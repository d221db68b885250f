// The league's chronicle posted to its echo area: orvdata writes the day as
// a type 2+ packet, Debian's crashmail tosses it into a *.msg area, and the
// stored message says who wrote it, to whom, and the day's events.

#include <gtest/gtest.h>

#include <filesystem>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/clock.hpp"
#include "platform/files.hpp"
#include "player/chronicle.hpp"
#include "tests/e2e/door_call.hpp"
#include "tests/support/harness.hpp"

namespace orv::e2e {
namespace {

int orvdata(const std::string& words, std::string* said = nullptr) {
    std::string got = output_of("'" ORVDATA_PATH "' " + words + " 2>&1; echo \"#$?\"");
    auto mark = got.rfind('#');
    if (said) *said = got.substr(0, mark);
    return std::stoi(got.substr(mark + 1));
}

std::string today() {
    platform::SystemClock clock;
    auto t = clock.local_now();
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.year, t.month, t.day);
    return text;
}

// A stored message's field: NUL-ended text in a fixed place of its header.
std::string stored_field(const std::string& message, std::size_t at, std::size_t size) {
    std::string field = message.substr(at, size);
    return field.substr(0, field.find('\0'));
}

TEST(Echomail, TheLeaguesChronicleIsTossedIntoItsArea) {
    if (!std::filesystem::exists("/usr/bin/crashmail")) GTEST_SKIP() << "crashmail is not installed";
    test::TempFolder top;
    const std::string door = top.file("door"), post = top.file("post"), area = top.file("orvanth");
    for (const auto& folder : {post, area, top.file("bad"), top.file("in"), top.file("out"), top.file("tmp")})
        std::filesystem::create_directory(folder);
    std::string said;
    ASSERT_EQ(orvdata("setup " + door + " --chronicle --data " SAMPLE_DATA, &said), 0) << said;
    ASSERT_EQ(orvdata("league keygen " + door, &said), 0) << said;
    ASSERT_EQ(orvdata("league new " + door +
                          " 'Test League' --season S1 --code 101 --address 2:5020/101@fidonet "
                          "--name 'Board A'",
                      &said),
              0)
        << said;
    EXPECT_EQ(orvdata("chronicle " + door + " --post " + post, &said), 0);
    EXPECT_EQ(said,
              "orvdata: the member list names no echo area, so nothing is posted (the coordinator names one "
              "with orvdata league echo)\n");
    EXPECT_TRUE(std::filesystem::is_empty(post));
    ASSERT_EQ(orvdata("league echo " + door + " ORVANTH", &said), 0) << said;

    player::Event entered;
    entered.date = today();
    entered.time = "10:00";
    entered.subject = {1, "GAWAIN", "MARY ROE"};
    player::Event paid = entered;
    paid.time = "11:30";
    paid.kind = player::Happening::tribute_paid;
    paid.object = {4, "Zo\x89", "JANE DOE"};
    paid.amount = 120;
    { std::ofstream(door + "/chronicle") << player::event_line(entered) << "\n" << player::event_line(paid) << "\n"; }
    ASSERT_EQ(orvdata("league run " + door, &said), 0) << said;

    ASSERT_EQ(orvdata("chronicle " + door + " --post " + post + " --day today", &said), 0) << said;
    EXPECT_EQ(orvdata("chronicle " + door + " --post " + post + " --day today", &said), 0);
    EXPECT_EQ(said, "orvdata: the chronicle of " + today() + " was posted already\n");
    ASSERT_EQ(std::distance(std::filesystem::directory_iterator(post), {}), 1);

    {
        std::ofstream(top.file("prefs")) << "SYSOP \"Test Sysop\"\nLOGFILE \"" << top.file("crashmail.log")
                                         << "\"\nLOGLEVEL 5\nDUPEFILE \"" << top.file("dupes")
                                         << "\" 200\nDUPEMODE BAD\nSTATSFILE \"" << top.file("stats")
                                         << "\"\nINBOUND \"" << top.file("in") << "\"\nOUTBOUND \"" << top.file("out")
                                         << "\"\nTEMPDIR \"" << top.file("tmp") << "\"\nCREATEPKTDIR \""
                                         << top.file("tmp") << "\"\nPACKETDIR \"" << top.file("out")
                                         << "\"\nAKA 2:5020/101.0\nDOMAIN \"fidonet\"\n"
                                         << "AREA \"BAD\" 2:5020/101.0 MSG \"" << top.file("bad") << "\"\n"
                                         << "AREA \"ORVANTH\" 2:5020/101.0 MSG \"" << area << "\"\n";
    }
    // Packets made on the board itself are tossed as crashmail's own
    // documentation says: from a folder of their own, without its checks.
    ASSERT_EQ(
        run_command("crashmail SETTINGS '" + top.file("prefs") + "' TOSSDIR '" + post + "' NOSECURITY >/dev/null 2>&1"),
        0);
    EXPECT_TRUE(std::filesystem::is_empty(top.file("bad")))
        << platform::read_prefix(top.file("crashmail.log"), std::string::npos);
    std::vector<std::string> messages;
    for (const auto& entry : std::filesystem::directory_iterator(area)) {
        std::string bytes = platform::read_prefix(entry.path(), std::string::npos);
        if (bytes.size() > 190 && stored_field(bytes, 0, 36) == "Orvanth") messages.push_back(bytes);
    }
    ASSERT_EQ(messages.size(), 1u) << platform::read_prefix(top.file("crashmail.log"), std::string::npos);
    const std::string& m = messages[0];
    EXPECT_EQ(stored_field(m, 36, 36), "All");
    const std::string shown = today().substr(5, 2) + "-" + today().substr(8, 2) + "-" + today().substr(0, 4);
    EXPECT_EQ(stored_field(m, 72, 72), "The Chronicle of Test League, " + shown);
    const std::string text = m.substr(190);
    EXPECT_NE(text.find("10:00  Board A: Serf GAWAIN entered the Great Hall.\r"
                        "11:30  Board A: Serf GAWAIN paid Knight Zo\x89 120 gold in tribute.\r"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(" * Origin: Board A (2:5020/101)\r"), std::string::npos) << text;
    EXPECT_EQ(text.find("MARY ROE"), std::string::npos);
}

}  // namespace
}  // namespace orv::e2e
