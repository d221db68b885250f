/*
 * Splits a command's arguments into option pairs and plain words by running getopt_long over them.
 */
#include "tools/orvdata/command_words.hpp"

#include <iostream>

namespace orv::orvdata {

std::optional<Parsed> parse(int argc, char** argv, const option* options) {
    Parsed parsed;
    // getopt keeps its place in globals, so each parse starts again at 1, past the command's name;
    // opterr 0 silences getopt's own message.
    optind = 1;
    opterr = 0;
    int code;
    // Options may stand before or after the words; "--" ends them.
    while ((code = getopt_long(argc, argv, "", options, nullptr)) != -1) {
        if (code == '?' || code == ':') {
            std::cerr << "orvdata " << argv[0] << ": unknown option, or one without its value: " << argv[optind - 1]
                      << "\n";
            return std::nullopt;
        }
        parsed.options.push_back({code, optarg ? optarg : ""});
    }
    for (int i = optind; i < argc; ++i) parsed.words.push_back(argv[i]);
    return parsed;
}

}  // namespace orv::orvdata
