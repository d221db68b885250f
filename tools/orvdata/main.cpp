// orvdata: the sysop's data tool.
//   orvdata build SRC OUT       checks the world and the monsters drawn as text
//                               and writes map.dat, dun1.dat and mon.dat
//   orvdata show FILE           prints a map file, or mon.dat, as text
//   orvdata setup DIR           makes a ready door folder
//   orvdata roster FILE         prints the player file as a score bulletin
//   orvdata league ...          the league of realms
// Its commands are the rows of commands.cpp.

#include <iostream>
#include <new>
#include <string>

#include "orvanth_version.hpp"
#include "platform/ownership.hpp"
#include "tools/orvdata/commands.hpp"

namespace {

using namespace orv::orvdata;

// The same command as the packaged board's own user, for a sysop whose
// command would take the board's files from their owner.
std::string as_the_service(int argc, char** argv) {
    std::string line = "orvdata-as-service";
    for (int n = 1; n < argc; ++n) {
        std::string word = argv[n];
        bool plain = !word.empty() && word.find_first_not_of(
                                          "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                          "0123456789-_./=:@%+,") == std::string::npos;
        // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) on a
        // literal added to a temporary string in an optimised build.
        line += ' ';
        if (!plain) line += '\'';
        line += word;
        if (!plain) line += '\'';
    }
    line += ", on the packaged board";
    return line;
}

int run(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    orv::platform::refuse_to_change_owners(as_the_service(argc, argv));
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << usage_of_rows(orvdata_commands(), "") << "       orvdata --help | --version\n";
        return 0;
    }
    if (command == "--version") {
        std::cout << "orvdata " << orv::version << "\n";
        return 0;
    }
    return run_command_line(orvdata_commands(), argc, argv);
}
}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::cerr << "orvdata: out of memory\n";
        return 1;
    }
}
