#pragma once
// "orvdata roster": the player file as a score bulletin for the board.

#include <string>

namespace orv::orvdata {

// The bulletin of a player file's bytes, plain or in the door's colours.
// False, with `problem` set, when the bytes are not a player file.
bool roster_bulletin(const std::string& bytes, bool ansi, std::string& out, std::string& problem);

// The same as one self-contained web page: no script, no outside file, every
// name escaped.
bool roster_page(const std::string& bytes, std::string& out, std::string& problem);

// Text as a web page shows it and never as markup; the DOS character set's
// upper half shows as "?".
std::string html_text(const std::string& text);
// A page's head, its style and its heading, up to the body's first line.
std::string page_head(const std::string& title);

}  // namespace orv::orvdata
