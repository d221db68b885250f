#include "rosterinit/rosterinit.hpp"

#include <limits>

#include "platform/error.hpp"
#include "platform/files.hpp"
#include "player/roster.hpp"

namespace orv::rosterinit {

void initialise_roster(const std::string& path) {
    using namespace orv::player;
    platform::FileLock lock(roster_lock_path(path));
    std::string old;
    try {
        old = platform::read_prefix(path, std::numeric_limits<std::size_t>::max());
    } catch (const platform::DoorError& failure) {
        if (failure.number != platform::err::file_not_found) throw;
    }
    Roster roster;
    for (auto& slot : roster) slot = free_player();
    std::string tail = old.size() > record_size * roster_records ? old.substr(record_size * roster_records) : "";
    write_roster_file(path, roster, tail);
}

}  // namespace orv::rosterinit
