#pragma once
// The sysop's local screen and keyboard: rows 1 to 24 scroll, row 25 holds the
// status line. Colours are PC text-screen colour numbers 0 to 15.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace orv::platform {

enum class HotKey { none, f8, f9, f10 };

struct Key {
    // One character, or two beginning with code 0 for an extended key.
    std::string bytes;
    HotKey hot = HotKey::none;
};

class Console {
public:
    virtual ~Console() = default;
    virtual bool headless() const = 0;
    virtual void write(std::string_view text) = 0;
    virtual void new_line() = 0;
    virtual void set_colours(int foreground, int background) = 0;
    // Cursor one column left, a blank, left again.
    virtual void erase_char() = 0;
    virtual void clear() = 0;
    virtual void hide_cursor() = 0;
    // Rows 1 to 24 of the scrolling area, row 25 for the status line.
    virtual void move_to(int row, int column) = 0;
    // A key if one is waiting; never blocks.
    virtual std::optional<Key> read_key() = 0;
    // Blocks for a line typed and echoed locally, ended by Enter, running
    // `while_waiting` now and then (it may end the call by throwing).
    virtual std::string read_line(const std::function<void()>& while_waiting) = 0;
    // Descriptor to wait on for keys, or -1.
    virtual int wait_fd() const = 0;
    // Draws what was written since the last draw: a console may gather its
    // output, as a line does, and draw it when the door waits or now and then.
    virtual void flush() {}
    // Leaves the screen; `parting` stays readable on the terminal afterwards.
    virtual void close(std::string_view parting) = 0;
};

// A console that shows nothing and has no keys.
class HeadlessConsole final : public Console {
public:
    bool headless() const override { return true; }
    void write(std::string_view) override {}
    void new_line() override {}
    void set_colours(int, int) override {}
    void erase_char() override {}
    void clear() override {}
    void hide_cursor() override {}
    void move_to(int, int) override {}
    std::optional<Key> read_key() override { return std::nullopt; }
    std::string read_line(const std::function<void()>&) override { return {}; }
    int wait_fd() const override { return -1; }
    void close(std::string_view) override {}
};

// ncurses on /dev/tty, on a screen of its own so standard input and output
// stay free. Returns nullptr when there is no terminal.
std::unique_ptr<Console> open_terminal_console();

}  // namespace orv::platform
