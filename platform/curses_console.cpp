#include <curses.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/console.hpp"

namespace orv::platform {
namespace {

constexpr int scroll_rows = 24;
constexpr int screen_columns = 80;
// How often the sysop's line prompt looks at the call while waiting.
constexpr int line_wait_ms = 250;
// The screen is drawn when the door waits, and at least this often while it
// writes without waiting; the keyboard is looked at no more often than this,
// unless a key came last time.
constexpr auto draw_every = std::chrono::milliseconds(250);
constexpr auto keys_every = std::chrono::milliseconds(20);

// PC colour number to curses colour; bit 3 is brightness.
constexpr short curses_colour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Sequences some terminals send for F8 to F10 whatever their terminfo says.
struct ExtraKey {
    const char* sequence;
    int code;
};
constexpr ExtraKey extra_keys[] = {
    {"\033[19~", KEY_F(8)},   {"\033[20~", KEY_F(9)},   {"\033[21~", KEY_F(10)},
    {"\033OW", KEY_F(8)},     {"\033OX", KEY_F(9)},     {"\033OY", KEY_F(10)},
    {"\033[19;1~", KEY_F(8)}, {"\033[20;1~", KEY_F(9)}, {"\033[21;1~", KEY_F(10)},
};

class CursesConsole final : public Console {
public:
    CursesConsole(SCREEN* screen, FILE* out, FILE* in) : screen_(screen), out_(out), in_(in) {
        set_term(screen_);
        // Ctrl-C and the like arrive as bytes instead of raising signals, and Return arrives as a
        // carriage return.
        raw();
        noecho();
        nonl();
        // After an ESC byte curses waits this many milliseconds for the rest of a function key's
        // sequence before reporting a plain Escape.
        set_escdelay(25);
        int rows = LINES > 1 ? std::min(LINES - 1, scroll_rows) : 1;
        // A terminal of 25 lines gives 24 body rows with the status at row 24, one of 24 lines
        // gives 23 and row 23, and a single line puts both windows on row 0.
        status_row_ = LINES > rows ? rows : rows - 1;
        body_ = newwin(rows, std::min(COLS, screen_columns), 0, 0);
        status_ = newwin(1, std::min(COLS, screen_columns), status_row_, 0);
        scrollok(body_, TRUE);
        keypad(body_, TRUE);
        // wgetch now returns ERR at once when no key waits. read_key depends on this, so read_line
        // sets it again when done.
        nodelay(body_, TRUE);
        for (const auto& extra : extra_keys) define_key(extra.sequence, extra.code);
        if (has_colors()) {
            start_color();
            colour_ok_ = true;
        }
        set_colours(7, 0);
        wrefresh(body_);
    }

    ~CursesConsole() override { close({}); }

    bool headless() const override { return false; }

    void write(std::string_view text) override {
        if (!in_status_ && !text.empty()) take_pending_line_end();
        for (unsigned char c : text) {
            if (in_status_) {
                if (c >= 32 && c < 127) waddch(status_, c);
            } else if (c >= 32 && c < 127) {
                waddch(body_, c);
            } else if (c == 7) {
                beep();
            } else {
                waddch(body_, c < 32 ? ' ' : '?');
            }
        }
        written();
    }

    void new_line() override {
        if (in_status_) {
            in_status_ = false;
            written();
            return;
        }
        take_pending_line_end();
        // On the bottom row the scroll waits for the next text, so the last
        // line written stays on row 24 rather than leaving it blank.
        if (getcury(body_) == getmaxy(body_) - 1) {
            pending_line_end_ = true;
            return;
        }
        waddch(body_, '\n');
        written();
    }

    void set_colours(int foreground, int background) override {
        attr_t attributes = (foreground & 8) ? A_BOLD : A_NORMAL;
        short pair = 0;
        if (colour_ok_) {
            // Pair 0 is curses' fixed default, so numbering starts at 1. Colour 14 on 1 gives 1 +
            // 6 + 8 = 15, with bold for bit 3. An index the terminal has no pair for, such as 64
            // (7 on 7) where there are 64 pairs, falls back to pair 0.
            int index = 1 + (foreground & 7) + 8 * (background & 7);
            if (index < COLOR_PAIRS) {
                init_pair(static_cast<short>(index), curses_colour[foreground & 7], curses_colour[background & 7]);
                pair = static_cast<short>(index);
            }
        }
        wattr_set(body_, attributes, pair, nullptr);
        wattr_set(status_, attributes, pair, nullptr);
        // werase fills with the window's background, so the status row clears to these colours
        // across its whole width.
        wbkgdset(status_, COLOR_PAIR(pair) | attributes);
    }

    void erase_char() override {
        if (pending_line_end_) return;
        int y, x;
        getyx(body_, y, x);
        if (x > 0) {
            mvwaddch(body_, y, x - 1, ' ');
            wmove(body_, y, x - 1);
        }
        written();
    }

    void clear() override {
        pending_line_end_ = false;
        werase(body_);
        werase(status_);
        // Both windows are staged first, so that doupdate sends them as one update.
        wnoutrefresh(body_);
        wnoutrefresh(status_);
        doupdate();
    }

    void hide_cursor() override { curs_set(0); }

    void redraw() {
        redrawwin(body_);
        redrawwin(status_);
        wnoutrefresh(body_);
        wnoutrefresh(status_);
        doupdate();
    }

    void move_to(int row, int column) override {
        // Rows and columns count from 1. Row 25 means the status window even where the body has
        // fewer than 24 rows, while a body row past the end lands on the last one.
        in_status_ = row > scroll_rows;
        if (!in_status_) pending_line_end_ = false;
        if (in_status_) {
            if (column == 1) werase(status_);
            wmove(status_, 0, column - 1);
        } else {
            int rows = getmaxy(body_);
            wmove(body_, std::min(row, rows) - 1, column - 1);
        }
    }

    void flush() override {
        if (!dirty_ || !screen_) return;
        dirty_ = false;
        drawn_ = std::chrono::steady_clock::now();
        wnoutrefresh(status_);
        wnoutrefresh(body_);
        doupdate();
    }

    std::optional<Key> read_key() override {
        // Asked before every output: a look at the keyboard (which draws the
        // window too) only now and then, or at once again after a key.
        const auto now = std::chrono::steady_clock::now();
        if (!key_came_ && now - keys_asked_ < keys_every) return std::nullopt;
        keys_asked_ = now;
        flush();
        int code = wgetch(body_);
        // A resize is not a key: the screen is drawn again and nothing is typed.
        while (code == KEY_RESIZE) {
            redraw();
            code = wgetch(body_);
        }
        key_came_ = code != ERR;
        if (code == ERR) return std::nullopt;
        Key key;
        if (code == KEY_F(8)) key.hot = HotKey::f8;
        else if (code == KEY_F(9)) key.hot = HotKey::f9;
        else if (code == KEY_F(10)) key.hot = HotKey::f10;
        else if (code == KEY_BACKSPACE || code == 127) key.bytes = "\b";
        else if (code == KEY_ENTER || code == '\n') key.bytes = "\r";
        else if (code >= 0 && code < 256) key.bytes = std::string(1, static_cast<char>(code));
        else key.bytes = std::string{'\0', static_cast<char>(code & 0xff)};
        return key;
    }

    std::string read_line(const std::function<void()>& while_waiting) override {
        std::string line;
        flush();
        wtimeout(body_, line_wait_ms);
        for (;;) {
            int code = wgetch(body_);
            if (code == KEY_RESIZE) {
                redraw();
                continue;
            }
            if (code == ERR) {
                if (wait_fd() < 0) break;  // the terminal is gone
                while_waiting();
                continue;
            }
            if (code == '\r' || code == '\n' || code == KEY_ENTER) break;
            if ((code == KEY_BACKSPACE || code == 8 || code == 127) && !line.empty()) {
                line.pop_back();
                erase_char();
            } else if (code >= 32 && code < 127 && line.size() < 255) {
                line.push_back(static_cast<char>(code));
                write(std::string(1, static_cast<char>(code)));
            }
        }
        nodelay(body_, TRUE);
        new_line();
        return line;
    }

    // A terminal that has gone away is no longer waited on, or every wait
    // would return at once.
    int wait_fd() const override {
        if (!screen_ || gone_) return -1;
        pollfd check{fileno(in_), POLLIN, 0};
        if (::poll(&check, 1, 0) > 0 && (check.revents & (POLLHUP | POLLERR | POLLNVAL))) gone_ = true;
        return gone_ ? -1 : fileno(in_);
    }

    // The terminal gets its own screen back, and the call's last text is
    // written onto it, so it stays in view as a PC's text screen stayed after
    // the door had ended (the death, the time limit, the error).
    void close(std::string_view parting) override {
        if (!screen_) return;
        // The text must be read before delwin frees the window that holds it.
        std::vector<std::string> rows = text_rows();
        delwin(body_);
        delwin(status_);
        endwin();
        delscreen(screen_);
        screen_ = nullptr;
        // A parting text that is already the last row on screen is not shown twice.
        if (!parting.empty() && (rows.empty() || rows.back() != parting)) rows.emplace_back(parting);
        for (const auto& row : rows) {
            std::fwrite(row.data(), 1, row.size(), out_);
            std::fputs("\r\n", out_);
        }
        std::fclose(out_);
        std::fclose(in_);
    }

private:
    // The scrolling window's rows without their trailing blanks, from the
    // first row with text to the last.
    std::vector<std::string> text_rows() const {
        std::vector<std::string> rows;
        char buffer[screen_columns + 1];
        int width = std::min(getmaxx(body_), screen_columns);
        for (int y = 0; y < getmaxy(body_); ++y) {
            int got = mvwinnstr(body_, y, 0, buffer, width);
            std::string row(buffer, static_cast<std::size_t>(std::max(got, 0)));
            // An all-blank row finds no position, and npos + 1 wraps to 0, so the whole row is
            // erased.
            row.erase(row.find_last_not_of(' ') + 1);
            if (!row.empty() || !rows.empty()) rows.push_back(row);
        }
        while (!rows.empty() && rows.back().empty()) rows.pop_back();
        return rows;
    }

    void take_pending_line_end() {
        if (!pending_line_end_) return;
        pending_line_end_ = false;
        scroll(body_);
        // scroll moves the text but not the cursor, which must start the new line at column 0.
        wmove(body_, getmaxy(body_) - 1, 0);
    }

    // Something was written: drawn at the next wait, or now when the last
    // draw is a while ago.
    void written() {
        dirty_ = true;
        if (std::chrono::steady_clock::now() - drawn_ >= draw_every) flush();
    }

    SCREEN* screen_;
    FILE* out_;
    FILE* in_;
    WINDOW* body_ = nullptr;
    WINDOW* status_ = nullptr;
    int status_row_ = 24;
    bool colour_ok_ = false;
    bool in_status_ = false;
    bool pending_line_end_ = false;
    mutable bool gone_ = false;
    bool dirty_ = false, key_came_ = false;
    std::chrono::steady_clock::time_point drawn_{}, keys_asked_{};
};

}  // namespace

std::unique_ptr<Console> open_terminal_console() {
    FILE* out = std::fopen("/dev/tty", "w");
    if (!out) return nullptr;
    FILE* in = std::fopen("/dev/tty", "r");
    if (!in) {
        std::fclose(out);
        return nullptr;
    }
    const char* type = std::getenv("TERM");
    // newterm returns null on failure, where initscr would end the program, so the caller gets
    // nullptr and can go on without a terminal.
    SCREEN* screen = newterm(type && *type ? type : "vt100", out, in);
    if (!screen) {
        std::fclose(out);
        std::fclose(in);
        return nullptr;
    }
    return std::make_unique<CursesConsole>(screen, out, in);
}

}  // namespace orv::platform
