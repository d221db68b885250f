#pragma once
// Folders and the program's own place, for the sysop's tool: made, looked
// at, found. Each failure is said in the system's words.

#include <string>

namespace orv::platform {

// Makes a folder (and with `parents` the folders above it), mode 0755 less
// the umask; true when it is a folder now. `why` gets the system's reason.
bool make_folder(const std::string& path, bool parents, std::string& why);

bool is_folder(const std::string& path);

// True when the path names anything, a link included, without following it.
bool names_anything(const std::string& path);

bool is_executable(const std::string& path);

// The file this process runs from, or `fallback` when the system will not say.
std::string own_program(const std::string& fallback);

// This process's number, for names no other process uses at once.
long process_number();

}  // namespace orv::platform
