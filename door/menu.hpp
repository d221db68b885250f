#pragma once
// A menu as a table of choices: each row holds its key and what it does, and
// the key text the reply is looked up in is made from the rows, "?" first,
// so that a key and its handler can never be counted out of step.

#include <cstddef>
#include <string>

#include "door/text.hpp"

namespace orv::door {

// The key text of a table whose rows have a `key`: "?" and every key in order.
template <typename Choice, std::size_t N>
std::string menu_keys(const Choice (&choices)[N]) {
    std::string keys = "?";
    for (const auto& choice : choices) keys += choice.key;
    return keys;
}

// The row a reply selects; none for "?", an empty reply or one found nowhere
// (positions 1 and 0), which every menu answers with its "Pardon".
template <typename Choice, std::size_t N>
const Choice* chosen(const Choice (&choices)[N], const std::string& reply) {
    int position = key_position(menu_keys(choices), reply);
    return position >= 2 ? &choices[position - 2] : nullptr;
}

}  // namespace orv::door
