#pragma once
// orvdata's commands as rows: each row's words, arguments, options, summary
// and handler. Parsing, each command's --help, the usage of a wrong use and
// the whole usage are made from the rows; nothing else lists a command.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace orv::orvdata {

struct OptionRow {
    const char* name;             // without its dashes
    const char* value = nullptr;  // what its value is called; none for a flag
    bool required = false;
    // Options of one group above 0 exclude each other: "[--ansi | --html]".
    int group = 0;
};

// What a command was given, after its options were checked against its row.
struct Args {
    std::vector<std::string> words;
    std::map<std::string, std::string> options;
    std::string program;  // orvdata's argv[0], to find what lies beside it
    bool has(const std::string& name) const { return options.count(name) != 0; }
    std::string value(const std::string& name, const std::string& fallback = {}) const {
        auto found = options.find(name);
        return found == options.end() ? fallback : found->second;
    }
};

// A handler's status for a use its row cannot rule out: the table prints the
// command's usage and ends with status 2.
inline constexpr int wrong_use = -2;

struct CommandRow {
    const char* words;      // "setup", "league run"
    const char* arguments;  // "DOOR_FOLDER", "SOURCE_FOLDER OUTPUT_FOLDER"
    const char* summary;    // what --help says under the usage line
    std::vector<OptionRow> options;
    std::size_t word_count;  // words after the command's own
    int (*handler)(const Args&);
};

// The command's usage line, from its row: "orvdata league hall [--ansi |
// --html] DOOR_FOLDER".
std::string usage_line(const CommandRow& row);

// The whole usage of the rows whose words begin with `prefix` ("" for every
// command, "league" for the league's), each with its summary.
std::string usage_of_rows(const std::vector<CommandRow>& rows, const std::string& prefix);

// Finds the row of argv's words, parses its options and words, and runs it;
// returns the program's status. `rows` are every command orvdata has.
int run_command_line(const std::vector<CommandRow>& rows, int argc, char** argv);

}  // namespace orv::orvdata
