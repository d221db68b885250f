#pragma once
// Whole files for the data tool: read at once, written in full or not at all.
// Each says why it failed, in the system's words, where `why` is given.

#include <string>

namespace orv::orvdata {

bool read_whole(const std::string& path, std::string& out, std::string* why = nullptr);
// At most `limit` bytes from the start of a file: what a command prints, and
// never a long tail it does not.
bool read_start(const std::string& path, std::size_t limit, std::string& out, std::string* why = nullptr);
// Writes beside the target and renames it into place, so a failure leaves
// no half-written file behind.
bool write_whole(const std::string& path, const std::string& bytes, std::string* why = nullptr);

}  // namespace orv::orvdata
