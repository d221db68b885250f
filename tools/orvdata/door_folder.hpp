#pragma once
// "orvdata setup": a ready door folder in one command.

#include <string>

namespace orv::orvdata {

struct SetupRequest {
    std::string folder;
    std::string data_folder;  // where map.dat, dun1.dat and mon.dat are found
    bool force = false;
    bool parents = false;  // makes missing parent folders
    // The DOOR.DEF fields a sysop sets; COM0 is local play.
    std::string port = "COM0", sysop = "Local Sysop", bbs = "Orvanth BBS", drop_file = "DORINFO1.DEF";
    std::string idle_minutes = "5", time_limit = "60";
    // The callers' terminals' character set, for the door's command line
    // (DOOR.DEF has no field for it); empty: CP437, the door's own.
    std::string charset;
    // Keep the realm's chronicle from the first call: an empty `chronicle`.
    bool chronicle = false;
    // orvdata's own path as started (argv[0]), to find the orvdoor beside it.
    std::string program;
};

// Writes the data files, a fresh Herodb and a DOOR.DEF of the request's
// fields, with a sample drop file for local play. Returns 0, or prints one
// line on standard error and returns 1 with nothing written.
int set_up_door_folder(const SetupRequest& request);

// The installed game data: beside the program as installed, in the build
// tree, or where the build was told it would be installed.
std::string find_data_folder(const std::string& program_path);

}  // namespace orv::orvdata
