#pragma once
// The league's files that the mailer and the sysop share with the tool: the
// boxes of a link, which another user writes into, and the board's secret
// key. Nothing here follows a link. Each failure says the system's reason.

#include <string>
#include <sys/types.h>
#include <vector>

namespace orv::platform {

// The names in a folder, dot-names left out; false when the path is a link,
// not a folder, or cannot be read.
bool folder_names(const std::string& path, std::vector<std::string>& names, std::string& why);

// At most `limit` bytes of a regular file that is not a link; a FIFO, a
// device or a link is refused without opening what it leads to.
bool read_box_file(const std::string& path, std::size_t limit, std::string& out, std::string& why);

// Renames a file, whatever it is, without following it; false with EXDEV
// when the two places are on different file systems.
bool move_entry(const std::string& from, const std::string& to, std::string& why, int* error = nullptr);
bool remove_entry(const std::string& path, std::string& why);

// A folder that the mailer's group writes too: made when missing, given the
// group of `group_from` (the spool), mode 2775 so that what is made in it
// keeps that group.
bool make_shared_folder(const std::string& path, const std::string& group_from, std::string& why);

// Makes a file that only its owner may read, mode 0600, refusing one that
// exists already.
bool create_private_file(const std::string& path, const std::string& bytes, std::string& why);

// The permission bits of what a path names (a link is not followed).
bool entry_mode(const std::string& path, mode_t& mode, std::string& why);

// What a path names, as the league's checks need it (a link not followed):
// its mode, owner, size and last change in seconds since the epoch.
struct EntryFacts {
    mode_t mode = 0;
    uid_t owner = 0;
    long long size = 0, modified = 0;
};
bool entry_facts(const std::string& path, EntryFacts& facts, std::string& why);

// What a mode says, without the system's headers: a regular file (not a
// link), and what users outside the owner and group may do.
bool is_regular_file(mode_t mode);
bool others_may_write(mode_t mode);
bool others_may_read(mode_t mode);
// Whether anyone but the owner may read or write it.
bool shared_beyond_owner(mode_t mode);

}  // namespace orv::platform
