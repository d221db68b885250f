#pragma once
// orvdata's commands of the game's data: build the data files from their
// sources, show one as text, print the player file as a bulletin. Each
// returns the program's status, having said why on failure.

#include <string>

namespace orv::orvdata {

int build(const std::string& source_folder, const std::string& output_folder);
int show(const std::string& path);
int roster(const std::string& path, bool ansi, bool html);

}  // namespace orv::orvdata
