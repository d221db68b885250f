// rosterinit: prepares the player file Herodb with ten free records. Silent
// when it succeeds; one line on standard error when it cannot.

#include <cerrno>
#include <cstring>
#include <iostream>

#include "orvanth_version.hpp"
#include "platform/error.hpp"
#include "platform/ownership.hpp"
#include "player/roster.hpp"
#include "rosterinit/rosterinit.hpp"

namespace {

// Words for a DoorError that carries no text of its own. The results are string literals, so the
// pointer stays valid; a number without a case gets the general wording.
const char* reason_for(int number) {
    switch (number) {
    case orv::platform::err::file_not_found: return "its folder does not exist";
    case orv::platform::err::permission_denied: return "permission denied";
    case orv::platform::err::disk_full: return "the disk is full";
    case orv::platform::err::path_not_found: return "the path does not lead to a folder";
    case orv::platform::err::device_io_error: return "device I/O error";
    case orv::platform::err::too_many_files: return "too many open files";
    default: return "it cannot be written";
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The options count only as the sole argument. With a second one beside it, "--version" falls
    // through to the refusal below and exit status 2.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << "rosterinit " << orv::version << "\n";
        return 0;
    }
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::cout << "usage: rosterinit\n"
                     "Makes a fresh Herodb of ten free slots in the current folder (the door's\n"
                     "folder), under the save lock, so it is safe while nodes play.\nSee rosterinit(6).\n";
        return 0;
    }
    if (argc > 1) {
        std::cerr << "rosterinit: takes no arguments; run it in the door's folder\n";
        return 2;
    }
    // Runs before anything is written, and outside the try block, so a DoorError raised here would
    // not become the "cannot write" message.
    orv::platform::refuse_to_change_owners("as root, or as the file's owner");
    try {
        orv::rosterinit::initialise_roster(orv::player::roster_file_name);
    } catch (const orv::platform::DoorError& failure) {
        // The failure's own text wins over reason_for. With an empty problem and disk_full, the
        // line gives "the disk is full" and then the error number. Exit status 1 marks a failed
        // write, 2 a wrong command line.
        std::cerr << "rosterinit: cannot write " << orv::player::roster_file_name << ": "
                  << (failure.problem.empty() ? reason_for(failure.number) : failure.problem) << " (error "
                  << failure.number << ")\n";
        return 1;
    }
    return 0;
}
