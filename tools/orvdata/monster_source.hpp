#pragma once
// The monster names drawn as text (one name a line, ten a level, "#" lines
// are comments) and the 20-byte records of mon.dat.

#include <string>
#include <vector>

#include "combat/monster_record.hpp"
#include "tools/orvdata/map_source.hpp"

namespace orv::orvdata {

using combat::monster_count;
using combat::monster_name_width;

// The names of a text source, checked for length, bytes and count.
std::vector<std::string> read_monster_source(const std::string& file, const std::string& text, CheckResult& result);

// The names padded with blanks to 20 bytes each.
std::string monster_file_bytes(const std::vector<std::string>& names);

// mon.dat shown by level, in the form the source takes again.
std::string monster_file_text(const std::string& bytes);

}  // namespace orv::orvdata
