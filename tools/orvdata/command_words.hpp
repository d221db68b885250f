#pragma once
// A command's options and its words, read with getopt_long from the words
// after the command's name.

#include <getopt.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orv::orvdata {

struct Parsed {
    std::vector<std::pair<int, std::string>> options;
    std::vector<std::string> words;
};

// None, with a line on standard error, when an option is unknown or lacks
// its value. argv[0] is the command's name.
std::optional<Parsed> parse(int argc, char** argv, const option* options);

}  // namespace orv::orvdata
