// orvdata's command table: every row answers --help with its usage and
// summary, refuses a wrong use with its usage line, and is in the usage.

#include <gtest/gtest.h>

#include <sstream>

#include "tools/orvdata/commands.hpp"

namespace orv::orvdata {
namespace {

// Runs a command line through the table; what it printed goes to `out` and `err`.
int run(const std::vector<std::string>& words, std::string& out, std::string& err) {
    std::vector<std::string> line = {"orvdata"};
    line.insert(line.end(), words.begin(), words.end());
    std::vector<char*> argv;
    for (auto& word : line) argv.push_back(word.data());
    argv.push_back(nullptr);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int status = run_command_line(orvdata_commands(), static_cast<int>(line.size()), argv.data());
    out = testing::internal::GetCapturedStdout();
    err = testing::internal::GetCapturedStderr();
    return status;
}

std::vector<std::string> words_of(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

TEST(CommandTable, EveryRowsHelpWrongUseAndUsage) {
    const auto& rows = orvdata_commands();
    const std::string whole = usage_of_rows(rows, "");
    const std::string league = usage_of_rows(rows, "league");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.words);
        const std::string usage = usage_line(row);
        std::string out, err;
        auto words = words_of(row.words);
        words.push_back("--help");
        EXPECT_EQ(run(words, out, err), 0);
        EXPECT_EQ(out, "usage: " + usage + "\n" + row.summary + "\n");
        EXPECT_EQ(err, "");

        // One word too many, and an option no row has: its usage line, status 2.
        words.pop_back();
        for (std::size_t n = 0; n <= row.word_count; ++n)
            words.push_back(std::string(1, 'w').append(std::to_string(n)));
        EXPECT_EQ(run(words, out, err), 2);
        EXPECT_EQ(err, "usage: " + usage + "\n");
        words.push_back("--no-such-option");
        EXPECT_EQ(run(words, out, err), 2);
        EXPECT_NE(err.find("unknown option, or one without its value: --no-such-option\nusage: " + usage + "\n"),
                  std::string::npos)
            << err;

        // The whole usage names it, as does the league's when it is a league command.
        EXPECT_NE(whole.find(std::string("orvdata ") + row.words + " "), std::string::npos);
        EXPECT_EQ(league.find(std::string("orvdata ") + row.words + " ") != std::string::npos,
                  std::string(row.words).starts_with("league "));
    }
    for (std::size_t at = 0, end; (end = whole.find('\n', at)) != std::string::npos; at = end + 1)
        EXPECT_LE(end - at, 79u) << whole.substr(at, end - at);
}

TEST(CommandTable, RequiredOptionsGroupsAndUnknownCommands) {
    std::string out, err;
    struct Case {
        std::vector<std::string> words;
        int status;
        std::string said;
    } cases[] = {
        {{"prune", "Herodb"}, 2, "usage: orvdata prune --idle DAYS [--dry-run] HERODB\n"},
        {{"roster", "--ansi", "--html", "Herodb"}, 2, "usage: orvdata roster [--ansi | --html] HERODB\n"},
        {{"prune", "--idle", "3", "--idle", "4", "Herodb"}, 2, "orvdata prune: --idle is given twice\n"},
        {{"league", "nothing"}, 2, "orvdata league: no command nothing\nusage: orvdata league keygen"},
        {{"league"}, 2, "usage: orvdata league keygen"},
        {{"nothing"}, 2, "usage: orvdata build"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.words, out, err), c.status) << c.words[0];
        EXPECT_TRUE(err.starts_with(c.said)) << err;
    }
    EXPECT_EQ(run({"league", "--help"}, out, err), 0);
    EXPECT_TRUE(out.starts_with("usage: orvdata league keygen DOOR_FOLDER\n")) << out;
    EXPECT_EQ(out.find("orvdata build"), std::string::npos);
}

}  // namespace
}  // namespace orv::orvdata
