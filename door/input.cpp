#include "door/input.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

#include "door/call_time.hpp"
#include "door/charset.hpp"
#include "door/ending.hpp"
#include "door/link.hpp"
#include "door/output.hpp"
#include "door/sysop_keys.hpp"
#include "door/terminal_keys.hpp"
#include "door/text.hpp"

namespace orv::door {
namespace {

constexpr std::size_t reply_limit = 255;

// Where the bytes being worked through came from, so that what follows a
// reply's end goes back there for the next reply.
enum class Source { stacked, key, line };

struct Block {
    std::string bytes;
    Source source = Source::line;
};

// What the caller has typed ahead and the line holds now, in one piece.
std::string take_line_bytes(Link& link) {
    if (!link.input.line_unread.empty()) return std::exchange(link.input.line_unread, {});
    // The terminal's characters as the game's bytes, and the keys terminals
    // send as escape sequences as the keypad's digits.
    std::string typed = from_terminal(link.state.charset, link.input.character_held, link.line->read_waiting());
    return decode_terminal_keys(link.input.escape_held, typed);
}

// What comes next: stacked replies, else one key the sysop typed, else what
// the line holds now, all of it at once.
Block next_block(Link& link) {
    auto& state = link.state;
    if (!link.input.pending_input.empty()) return {std::exchange(link.input.pending_input, {}), Source::stacked};
    check_carrier(link);
    if (!link.input.typed_keys.empty()) {
        std::string key = std::move(link.input.typed_keys.front());
        link.input.typed_keys.pop_front();
        return {std::move(key), Source::key};
    }
    if (state.local_mode) return {};
    return {take_line_bytes(link), Source::line};
}

void wait_for_character(Link& link) {
    auto& state = link.state;
    double timeout = state.local_mode ? -1 : seconds_until_past(link, link.input.idle_deadline);
    link.devices.wait_for_input(state.local_mode ? nullptr : link.line.get(), *link.console, timeout);
}

// The echo of one block, sent to each side in one piece.
struct Echo {
    std::string screen, line;
    void flush(Link& link) {
        if (!screen.empty()) link.console->write(std::exchange(screen, {}));
        if (!line.empty()) send_bytes(link, std::exchange(line, {}));
    }
};

void erase_last(Link& link, Echo& echo) {
    auto& state = link.state;
    if (link.input.reply_text.empty()) return;
    link.input.reply_text.pop_back();
    if (!echo.screen.empty()) link.console->write(std::exchange(echo.screen, {}));
    link.console->erase_char();
    if (!state.local_mode) echo.line += "\b \b";
}

void take_character(Link& link, Echo& echo, std::string_view c) {
    auto& state = link.state;
    auto code = static_cast<unsigned char>(c[0]);
    // DEL erases too: it is what today's terminals send for backspace.
    if (code == 8 || code == 7 || code == 127) return erase_last(link, echo);
    if (code < 32 || code > 128) return;
    if (state.local_mode || state.snoop_on) echo.screen += c;
    if (!state.local_mode) echo.line += c;
    if (link.input.reply_text.size() >= reply_limit) return;
    link.input.reply_text += c;
    link.output.last_output_text = c;
    link.output.no_line_end = true;
}

// Works through a block up to a reply's end; true when it came. What
// follows the end goes back where the block came from.
bool take_block(Link& link, Block& block) {
    Echo echo;
    if (block.source == Source::key) {
        if (block.bytes[0] == '\r') return true;
        take_character(link, echo, block.bytes);
        echo.flush(link);
        return false;
    }
    std::size_t end = block.bytes.find('\r');
    for (std::size_t i = 0; i < std::min(end, block.bytes.size()); ++i)
        take_character(link, echo, std::string_view(block.bytes).substr(i, 1));
    echo.flush(link);
    if (end == std::string::npos) return false;
    std::string rest = block.bytes.substr(end + 1);
    if (block.source == Source::stacked) link.input.pending_input = rest + link.input.pending_input;
    else link.input.line_unread = rest + link.input.line_unread;
    return true;
}

void stack_further_replies(Link& link) {
    auto semicolon = link.input.reply_text.find(';');
    if (semicolon == std::string::npos) return;
    link.input.pending_input += link.input.reply_text.substr(semicolon + 1);
    for (char& c : link.input.pending_input)
        if (c == ';') c = '\r';
    link.input.pending_input += '\r';
    link.input.reply_text.resize(semicolon);
}

}  // namespace

std::string get_reply(Link& link) {
    auto& state = link.state;
    link.input.reply_text.clear();
    link.input.idle_deadline = call_time(link) + 60 * numeric_value(link.config.idle_minutes_text);
    for (;;) {
        if (!state.local_mode && call_time(link) > link.input.idle_deadline) {
            link.parting = "NO INPUT IN " + link.config.idle_minutes_text + " MINUTES! YOU'RE LOGGED OFF!";
            link.state.ending = true;
            send_line(link, link.parting);
            end_call(link, ExitStatus::inactivity);
        }
        service_keyboard(link);
        Block block = next_block(link);
        if (block.bytes.empty()) {
            wait_for_character(link);
            continue;
        }
        bool reply_ended = take_block(link, block);
        if (reply_ended) {
            write_output(link, "", true);
            break;
        }
        check_carrier(link);
    }
    stack_further_replies(link);
    link.output.no_line_end = false;
    return upper_cased(link.input.reply_text);
}

}  // namespace orv::door
