/*
 * Overwrites the roster with free records, resolving the path first so that cleanup, lock, write
 * and folder sync all concern the same file.
 */
#include "rosterinit/rosterinit.hpp"

#include "platform/error.hpp"
#include "platform/file_lock.hpp"
#include "platform/files.hpp"
#include "player/roster.hpp"

namespace orv::rosterinit {

void initialise_roster(const std::string& path) {
    using namespace orv::player;
    const std::string file = platform::resolved_path(path);
    platform::remove_leftover_temporaries(file);
    {
        // Held until the closing brace, so the write happens under the lock and the folder sync
        // after its release.
        platform::FileLock lock(roster_lock_path(file));
        Roster roster;
        for (auto& slot : roster) slot = free_player();
        write_roster_file(file, roster);
    }
    platform::sync_folder_of(file);
}

}  // namespace orv::rosterinit
