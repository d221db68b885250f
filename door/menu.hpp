#pragma once
// A menu as a table of choices: each row holds its key and what it does, and
// the key text the reply is looked up in is made from the rows, "?" first,
// so that a key and its handler can never be counted out of step.

#include <cstddef>
#include <string>

#include "door/input.hpp"
#include "door/output.hpp"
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

// Asks until a reply selects a row, and returns it: `ask` puts the question
// each time, `after_reply` runs after each reply, and a reply that selects
// no row is answered "Pardon, sire?" and a blank line.
template <typename Choice, std::size_t N, typename Ask, typename AfterReply>
const Choice& choice_asked(Link& link, const Choice (&choices)[N], Ask ask, AfterReply after_reply) {
    for (;;) {
        ask();
        std::string reply = get_reply(link);
        after_reply();
        if (const Choice* choice = chosen(choices, reply)) return *choice;
        send_line(link, "Pardon, sire?");
        send_blank(link);
    }
}

template <typename Choice, std::size_t N, typename Ask>
const Choice& choice_asked(Link& link, const Choice (&choices)[N], Ask ask) {
    return choice_asked(link, choices, ask, [] {});
}

}  // namespace orv::door
