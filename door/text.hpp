#pragma once
// Number texts, numeric replies and menu lookups, shared by every screen.

#include <string>
#include <string_view>
#include <vector>

namespace orv::door {

// Decimal text with a leading blank for 0 and above, a minus sign otherwise;
// up to seven significant digits, no decimal point for whole values.
std::string number_text(double value);

// The same without the leading blank.
std::string plain_number(double value);

// The number at the start of a reply (sign and fraction allowed), 0 if none.
double numeric_value(std::string_view text);

// Position (from 1) of the reply as a whole inside the key text; 1 for an
// empty reply, 0 when it occurs nowhere.
int key_position(std::string_view keys, std::string_view reply);

std::string upper_cased(std::string text);

// A text from a file as the caller may be shown it: control bytes become "?".
std::string shown_text(std::string text);

// The text's words in lines that fit `columns`, the first after `first`
// columns already used, the others after `indent`; a word longer than a
// line stands alone.
std::vector<std::string> wrapped_words(std::string_view text, std::size_t first, std::size_t indent,
                                       std::size_t columns = 79);

}  // namespace orv::door
