#pragma once
// The sysop's commands that make a league, change its member list, join one
// and link to another board. Each refuses bad input with one line and
// status 1, and writes nothing then.

#include <string>

namespace orv::orvdata {

int league_keygen(const std::string& door_folder);

struct NewLeague {
    std::string folder, name, season, code, address, board_name;
};
int league_new(const NewLeague& request);
int league_admit(const std::string& door_folder, const std::string& code, const std::string& address,
                 const std::string& name, const std::string& public_key);
int league_retire(const std::string& door_folder, const std::string& code);
int league_season(const std::string& door_folder, const std::string& season);
// Names the echomail area the coordinator's board posts the league's chronicle to.
int league_echo(const std::string& door_folder, const std::string& area);
int league_join(const std::string& door_folder, const std::string& list_path, const std::string& coordinator_key,
                const std::string& code);

struct NewLink {
    std::string folder, code, address, host_port, password_file, spool;
};
int league_link(const NewLink& request);

}  // namespace orv::orvdata
