#pragma once
// Who owns what the programs write. A sysop's command run as root on the
// service's board (orvdata remove, a restore, rosterinit) must leave every
// file and folder the service's: a file replaced keeps its owner, and one
// made new takes the owner of the folder it is made in. A command run by a
// user who cannot keep a file's owner may be told to refuse instead.

#include <sys/stat.h>

#include <string>

namespace orv::platform {

// Gives a file or folder just made at `path` to the owner and group of the
// folder it is in, when this process may (root) and they differ; false,
// with errno, when the change fails.
bool give_to_folder_owner(int fd, const std::string& path);
bool give_path_to_folder_owner(const std::string& path);
// The replacement of a file that `was` describes takes its owner back.
void keep_owner(int fd, const struct stat& was);

// From now on, replacing a file that belongs to another user, which would
// take it from its owner, is refused before anything is written, with a
// line naming `command_that_works`. The door never sets it: nodes of one
// group replace each other's files by design.
void refuse_to_change_owners(const std::string& command_that_works);
// Raises error 70 naming the file when that rule forbids replacing it.
void check_owner_kept(const struct stat& was, const std::string& path);

}  // namespace orv::platform
