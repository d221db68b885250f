#pragma once
// The map window in words, for a caller whose screen reader cannot make
// sense of a grid of letters: what lies each of the eight ways from him,
// nearest first, then what else is in sight and roughly where.

#include <string>
#include <vector>

namespace orv::world {

// `rows` are the window's seven lines of eleven cells as the window shows
// them, the character at the centre; a cell outside the map is '\0'. Each
// returned line fits an 80-column screen.
std::vector<std::string> window_in_words(const std::vector<std::string>& rows);

}  // namespace orv::world
