/*
 * Runs the real rosterinit program through a shell, each time inside a temporary folder, and
 * judges it by its exit status, its output and the Herodb it leaves. The expected file is built by
 * hand, byte by byte, so that the record layout is checked independently of the roster code.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "player/roster.hpp"
#include "tests/support/harness.hpp"

namespace orv::player {
namespace {

struct Run {
    int status;
    std::string output;
};

Run run_rosterinit(const test::TempFolder& folder, const std::string& arguments = "") {
    // The program is started from within the folder, so its Herodb lands there. Error output is
    // joined to standard output, so one pipe carries both.
    std::string command = "cd '" + folder.path() + "' && " ROSTERINIT_PATH " " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    // Called after the output has been read to its end. It gives a wait status, from which
    // WEXITSTATUS takes the exit code.
    int status = ::pclose(pipe);
    return {WEXITSTATUS(status), output};
}

std::string free_records() {
    std::string record = "UNUSED" + std::string(34, ' ') + "UNUSED" + std::string(34, ' ') + "  /  /  ";
    // Two text fields of 40 and a date of 8 make 88 bytes; 92 zero bytes bring the record to 180,
    // and ten records to 1800.
    record += std::string(180 - record.size(), '\0');
    std::string bytes;
    for (int r = 0; r < 10; ++r) bytes += record;
    return bytes;
}

TEST(Rosterinit, CreatesTenFreeRecordsSilently) {
    test::TempFolder folder;
    auto run = run_rosterinit(folder);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(folder.read("Herodb"), free_records());
}

TEST(Rosterinit, FreesAUsedFileAndKeepsWhatFollows) {
    test::Harness h;
    std::vector<std::pair<int, PlayerState>> used;
    for (int r = 1; r <= 10; ++r) used.push_back({r, test::character("HERO", "OWNER", 5, 5)});
    h.write_roster(used);
    h.folder.write("Herodb", h.folder.read("Herodb") + "record eleven and more");
    EXPECT_EQ(run_rosterinit(h.folder).status, 0);
    // Just the first 1800 bytes are replaced; what lies behind the tenth record must survive
    // unchanged.
    EXPECT_EQ(h.folder.read("Herodb"), free_records() + "record eleven and more");
    for (int r = 1; r <= 10; ++r) EXPECT_TRUE(h.read_roster()[static_cast<std::size_t>(r)].is_free());
}

TEST(Rosterinit, SaysWhyWhenItCannotWrite) {
    test::TempFolder folder;
    ::mkdir(folder.file("Herodb").c_str(), 0755);
    auto run = run_rosterinit(folder);
    EXPECT_NE(run.status, 0);
    // Position 0 means that the message opens the output, and the single line end below that
    // nothing else is printed.
    EXPECT_EQ(run.output.find("rosterinit: cannot write Herodb: "), 0u) << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1);
}

// --help answers and makes nothing; any other argument is refused.
TEST(Rosterinit, RefusesArgumentsRatherThanGuess) {
    struct Case {
        const char* argument;
        int status;
    } cases[] = {{"--help", 0}, {"--force", 2}, {"Herodb", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        test::TempFolder folder;
        EXPECT_EQ(run_rosterinit(folder, c.argument).status, c.status);
        EXPECT_FALSE(folder.exists("Herodb"));
    }
}

}  // namespace
}  // namespace orv::player
