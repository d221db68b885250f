#include "door/sysop_keys.hpp"

#include <cmath>

#include "door/call_clock.hpp"
#include "door/call_time.hpp"
#include "door/link.hpp"
#include "door/screen_and_line.hpp"
#include "door/text.hpp"

namespace orv::door {
namespace {

constexpr int status_width = 80;
constexpr unsigned char escape = 27;

void place(std::string& row, std::size_t column, const std::string& text) {
    std::size_t at = column - 1;
    if (at >= row.size()) return;
    row.replace(at, std::min(text.size(), row.size() - at), text.substr(0, row.size() - at));
}

// The keys' own messages: output without the keyboard, since they run from
// it, but with the time checks every output has.
void announce(Link& link, const std::string& text) {
    show(link, text, true);
    after_output(link, false);
}

void run_hot_key(Link& link, platform::HotKey key) {
    switch (key) {
    case platform::HotKey::f8: change_time_limit(link); break;
    case platform::HotKey::f9: toggle_snoop(link); break;
    case platform::HotKey::f10: chat(link); break;
    case platform::HotKey::none: break;
    }
}

// One character of chat, from whichever side typed it.
void chat_character(Link& link, const std::string& bytes) {
    auto code = static_cast<unsigned char>(bytes[0]);
    if (code == 8 || code == 127) {
        link.console->erase_char();
        send_bytes(link, "\b \b");
        return;
    }
    if (code == '\r') {
        link.console->new_line();
        send_bytes(link, "\r\n");
        return;
    }
    link.console->write(bytes);
    send_bytes(link, bytes);
}

}  // namespace

void service_keyboard(Link& link) {
    while (auto key = link.console->read_key()) {
        if (key->hot == platform::HotKey::none) link.input.typed_keys.push_back(std::move(key->bytes));
        else run_hot_key(link, key->hot);
    }
}

void draw_status_line(Link& link) {
    auto& console = *link.console;
    std::string row(status_width, ' ');
    place(row, 1, link.caller.caller_first_name + " " + link.caller.caller_last_name);
    place(row, 32, link.state.game_name);
    place(row, 55, "Node: " + link.state.node_text);
    place(row, 70, link.state.start_time_text + " ");
    row.resize(std::min<std::size_t>(status_width, 70 + link.state.start_time_text.size()));
    console.set_colours(11, 1);
    console.move_to(25, 1);
    console.write(row);
    console.new_line();
    console.set_colours(7, 0);
}

void toggle_snoop(Link& link) {
    auto& state = link.state;
    if (state.local_mode) return;
    if (!state.snoop_on) {
        link.console->move_to(24, 1);
        link.console->hide_cursor();
        link.console->write("SNOOP ON");
        link.console->new_line();
        draw_status_line(link);
        state.snoop_on = true;
    } else {
        link.console->hide_cursor();
        state.snoop_on = false;
        link.console->clear();
        draw_status_line(link);
    }
}

void change_time_limit(Link& link) {
    if (link.keys.in_time_change) return;
    link.keys.in_time_change = true;
    double minutes_left = std::floor((link.timing.call_end - call_time(link)) / 60);
    link.console->write("Minutes till user forced off? [" + number_text(minutes_left) + " ] ");
    link.console->write("? ");
    // The call is frozen while the sysop types, but a hang-up still ends it.
    std::string typed = link.console->read_line([&] { check_carrier(link); });
    if (!typed.empty()) {
        double minutes = numeric_value(typed);
        announce(link, "YOU MUST BE OFF in" + number_text(minutes) + " minutes!");
        announce(link, "Please complete what you are doing within that time");
        link.timing.call_end = call_time(link) + 60 * minutes;
        link.keys.time_changed_in_chat = link.keys.in_chat;
        if (link.timing.warned_minutes < 5) link.timing.warned_minutes = 5;
        announce(link, "");
        link.input.reply_text.clear();
        link.input.pending_input.clear();
    }
    link.keys.in_time_change = false;
}

void chat(Link& link) {
    auto& state = link.state;
    // The sysop is the player in local mode; there is nobody to chat with.
    if (state.local_mode || link.keys.in_chat) return;
    link.keys.in_chat = true;
    link.keys.time_changed_in_chat = false;
    double time_left = link.timing.call_end - call_time(link);
    std::string saved_text = link.output.last_output_text;
    link.output.no_line_end = false;
    announce(link, "");
    announce(link, "");
    link.console->write("SysOp - Hit ESC to exit chat mode");
    link.console->new_line();
    announce(link, "Yo!  This is " + link.config.sysop_first_name + ",");
    for (;;) {
        std::string bytes;
        // What the caller typed ahead of the chat comes first.
        if (!link.input.line_unread.empty()) {
            bytes.assign(1, link.input.line_unread[0]);
            link.input.line_unread.erase(0, 1);
        } else if (int byte = link.line->read_byte(); byte >= 0) {
            // A character of a UTF-8 terminal comes a byte at a time.
            bytes =
                from_terminal(link.state.charset, link.input.character_held, std::string(1, static_cast<char>(byte)));
            if (bytes.empty()) continue;
        } else {
            check_carrier(link);
            auto key = link.console->read_key();
            if (key && key->hot != platform::HotKey::none) {
                run_hot_key(link, key->hot);
                continue;
            }
            if (key) bytes = key->bytes;
        }
        if (bytes.empty()) {
            link.devices.wait_for_input(link.line.get(), *link.console, -1);
            continue;
        }
        if (static_cast<unsigned char>(bytes[0]) == escape) break;
        chat_character(link, bytes);
    }
    // A time change made during chat holds; otherwise chat is not charged.
    if (!link.keys.time_changed_in_chat) link.timing.call_end = call_time(link) + time_left;
    link.input.idle_deadline = call_time(link) + 240;
    announce(link, "");
    link.input.reply_text.clear();
    announce(link, "Chat mode terminated");
    announce(link, saved_text);
    link.keys.in_chat = false;
}

}  // namespace orv::door
