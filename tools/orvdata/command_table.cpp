#include "tools/orvdata/command_table.hpp"

#include <iostream>
#include <optional>
#include <set>
#include <sstream>

namespace orv::orvdata {
namespace {

std::vector<std::string> split_words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

std::string option_text(const OptionRow& option) {
    std::string text = std::string("--") + option.name;
    if (option.value) text += std::string(" ") + option.value;
    return text;
}

// The first word of `words` after the row's own, or -1 when argv is not
// this row's command.
int words_matched(const CommandRow& row, int argc, char** argv) {
    const auto own = split_words(row.words);
    if (static_cast<int>(own.size()) >= argc) return -1;
    for (std::size_t i = 0; i < own.size(); ++i)
        if (own[i] != argv[i + 1]) return -1;
    return static_cast<int>(own.size());
}

int wrong(const CommandRow& row) {
    std::cerr << "usage: " << usage_line(row) << "\n";
    return 2;
}

// Parses the options the row allows, and --help, from the words after the
// command's own: "--name VALUE", "--name=VALUE" or "--name", before or
// after the words; "--" ends them. None, after a line on standard error,
// for any other option, one without its value, or one given twice.
std::optional<Args> parse(const CommandRow& row, int argc, char** argv) {
    Args args;
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (options_ended || !word.starts_with("--") || word.size() == 2) {
            if (word == "--" && !options_ended) options_ended = true;
            else args.words.push_back(word);
            continue;
        }
        const auto equals = word.find('=');
        const std::string name = word.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        const OptionRow* given = nullptr;
        for (const auto& option : row.options)
            if (name == option.name) given = &option;
        std::string value;
        bool known = given || (name == "help" && equals == std::string::npos);
        if (given && given->value) {
            if (equals != std::string::npos) value = word.substr(equals + 1);
            else if (i + 1 < argc) value = argv[++i];
            else known = false;
        } else if (given && equals != std::string::npos) {
            known = false;  // a flag takes no value
        }
        if (!known) {
            std::cerr << "orvdata " << row.words << ": unknown option, or one without its value: " << word << "\n";
            return std::nullopt;
        }
        if (!args.options.emplace(name, value).second) {
            std::cerr << "orvdata " << row.words << ": --" << name << " is given twice\n";
            return std::nullopt;
        }
    }
    return args;
}

// Each required option given, no two of one group, the count of words.
bool complete(const CommandRow& row, const Args& args) {
    std::set<int> groups;
    for (const auto& option : row.options) {
        if (option.required && !args.has(option.name)) return false;
        if (option.group > 0 && args.has(option.name) && !groups.insert(option.group).second) return false;
    }
    return args.words.size() == row.word_count;
}

// The usage's pieces: "orvdata WORDS", each option or group of options,
// the arguments; a line may break only between them.
std::vector<std::string> usage_pieces(const CommandRow& row) {
    std::vector<std::string> pieces{std::string("orvdata ") + row.words};
    for (std::size_t i = 0; i < row.options.size(); ++i) {
        const OptionRow& option = row.options[i];
        if (option.group > 0 && i > 0 && row.options[i - 1].group == option.group) continue;
        if (option.group > 0) {
            std::string group = "[";
            for (std::size_t j = i; j < row.options.size() && row.options[j].group == option.group; ++j)
                group += (j > i ? " | " : "") + option_text(row.options[j]);
            pieces.push_back(group + "]");
        } else {
            std::string piece = option_text(option);
            if (!option.required) {
                piece.insert(piece.begin(), '[');
                piece += ']';
            }
            pieces.push_back(std::move(piece));
        }
    }
    if (*row.arguments) pieces.push_back(row.arguments);
    return pieces;
}

}  // namespace

std::string usage_line(const CommandRow& row) {
    std::string line;
    for (const auto& piece : usage_pieces(row)) line += (line.empty() ? "" : " ") + piece;
    return line;
}

std::string usage_of_rows(const std::vector<CommandRow>& rows, const std::string& prefix) {
    constexpr std::size_t width = 79;
    std::string text;
    for (const auto& row : rows) {
        const std::string words = row.words;
        if (!prefix.empty() && !words.starts_with(prefix + " ")) continue;
        const auto pieces = usage_pieces(row);
        std::string line = (text.empty() ? "usage: " : "       ") + pieces[0];
        const std::string indent(7 + pieces[0].size() + 1, ' ');
        for (std::size_t i = 1; i < pieces.size(); ++i) {
            if (line.size() + 1 + pieces[i].size() > width && line.size() > indent.size()) {
                text += line + "\n";
                line = indent + pieces[i];
            } else {
                line += " " + pieces[i];
            }
        }
        text += line + "\n";
        std::istringstream summary(row.summary);
        for (std::string summary_line; std::getline(summary, summary_line);)
            text += "           " + summary_line + "\n";
    }
    return text;
}

int run_command_line(const std::vector<CommandRow>& rows, int argc, char** argv) {
    const CommandRow* found = nullptr;
    int own = -1;
    for (const auto& row : rows) {
        const int matched = words_matched(row, argc, argv);
        if (matched > own) found = &row, own = matched;
    }
    const std::string first = argc > 1 ? argv[1] : "";
    if (!found) {
        // "orvdata league" alone, or a league command it lacks: the league's usage.
        const bool league = first == "league";
        const std::string second = argc > 2 ? argv[2] : "";
        const bool asked = second == "--help" || second == "-h" || second == "help";
        if (league && !second.empty() && !asked) std::cerr << "orvdata league: no command " << second << "\n";
        (asked ? std::cout : std::cerr) << usage_of_rows(rows, league ? "league" : "");
        return asked ? 0 : 2;
    }
    // The command's own words, with the command's name in the place of argv[0].
    auto args = parse(*found, argc - own, argv + own);
    if (!args) return wrong(*found);
    if (args->has("help")) {
        std::cout << "usage: " << usage_line(*found) << "\n" << found->summary << "\n";
        return 0;
    }
    if (!complete(*found, *args)) return wrong(*found);
    args->program = argv[0];
    const int status = found->handler(*args);
    return status == wrong_use ? wrong(*found) : status;
}

}  // namespace orv::orvdata
