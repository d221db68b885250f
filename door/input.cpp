#include "door/input.hpp"

#include "door/call_clock.hpp"
#include "door/exits.hpp"
#include "door/link.hpp"
#include "door/output.hpp"
#include "door/sysop_keys.hpp"
#include "door/text.hpp"

namespace orv::door {
namespace {

constexpr std::size_t reply_limit = 255;

// The next character from stacked replies, the local keyboard or the line.
std::string next_character(Link& link) {
    auto& state = link.state;
    if (!state.pending_input.empty()) {
        std::string c(1, state.pending_input.front());
        state.pending_input.erase(0, 1);
        return c;
    }
    check_carrier(link);
    if (!state.typed_keys.empty()) {
        std::string key = std::move(state.typed_keys.front());
        state.typed_keys.pop_front();
        return key;
    }
    if (!state.local_mode) {
        int byte = link.line->read_byte();
        if (byte >= 0) return std::string(1, static_cast<char>(byte));
    }
    return {};
}

void wait_for_character(Link& link) {
    auto& state = link.state;
    double timeout = state.local_mode ? -1 : seconds_until_past(link, state.idle_deadline);
    link.devices.wait_for_input(state.local_mode ? nullptr : link.line.get(), *link.console, timeout);
}

void erase_last(Link& link) {
    auto& state = link.state;
    if (state.reply_text.empty()) return;
    state.reply_text.pop_back();
    link.console->erase_char();
    if (!state.local_mode) link.line->write("\b \b");
}

void stack_further_replies(DoorState& state) {
    auto semicolon = state.reply_text.find(';');
    if (semicolon == std::string::npos) return;
    state.pending_input += state.reply_text.substr(semicolon + 1);
    for (char& c : state.pending_input)
        if (c == ';') c = '\r';
    state.pending_input += '\r';
    state.reply_text.resize(semicolon);
}

}  // namespace

std::string get_reply(Link& link) {
    auto& state = link.state;
    state.reply_text.clear();
    state.idle_deadline = call_time(link) + 60 * numeric_value(link.config.idle_minutes_text);
    for (;;) {
        if (!state.local_mode && call_time(link) > state.idle_deadline) {
            link.parting = "NO INPUT IN " + link.config.idle_minutes_text + " MINUTES! YOU'RE LOGGED OFF!";
            link.state.ending = true;
            send_line(link, link.parting);
            end_call(link, ExitStatus::inactivity);
        }
        service_keyboard(link);
        std::string c = next_character(link);
        if (c.empty()) {
            wait_for_character(link);
            continue;
        }
        unsigned char code = static_cast<unsigned char>(c[0]);
        if (code == '\r') {
            write_output(link, "", true);
            break;
        }
        // DEL erases too: it is what today's terminals send for backspace.
        if (code == 8 || code == 7 || code == 127) {
            erase_last(link);
            continue;
        }
        if (code < 32 || code > 128) continue;
        if (state.local_mode || state.snoop_on) link.console->write(c);
        if (!state.local_mode) link.line->write(c);
        if (state.reply_text.size() >= reply_limit) continue;
        state.reply_text += c;
        state.last_output_text = c;
        state.no_line_end = true;
        check_carrier(link);
    }
    stack_further_replies(state);
    state.no_line_end = false;
    return upper_cased(state.reply_text);
}

}  // namespace orv::door
