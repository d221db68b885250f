#pragma once
// The league's packets are plain ASCII text whatever the names hold: a name
// is DOS bytes, and a byte outside 0x21..0x7e (the blank included) or a
// percent sign travels as "%XX", so every word of a line is one field.

#include <string>
#include <string_view>

namespace orv::league {

std::string escaped(std::string_view bytes);
// False when `text` holds a byte that an escaped word never holds, or a "%"
// not followed by two upper-case hex digits.
bool unescaped(std::string_view text, std::string& bytes);

}  // namespace orv::league
