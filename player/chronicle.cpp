/*
 * Keeps a text file of events, one line of blank-separated fields for each, and writes, reads,
 * searches and trims it. event_line() and read_event_line() are two sides of one format, and the
 * readers skip a line that does not parse. record_event() works under a lock file: it looks at
 * both ends of the chronicle, rewrites it trimmed when needed, then appends. Readers take no lock;
 * a last line without its LF is left out. Dates are fixed-width text, so comparing them as strings
 * orders them by day.
 */
#include "player/chronicle.hpp"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>

#include "platform/clock.hpp"
#include "platform/error.hpp"
#include "platform/file_lock.hpp"
#include "platform/files.hpp"

namespace orv::player {
namespace {

struct KindWord {
    Happening kind;
    const char* word;
};

// Used in both directions, for writing and for reading. The words are stored in the file, so
// changing one makes the lines already written with it unreadable.
constexpr KindWord kind_words[] = {
    {Happening::entered, "entered"},           {Happening::slain, "slain"}, {Happening::tribute_taken, "tribute-taken"},
    {Happening::tribute_paid, "tribute-paid"}, {Happening::slew, "slew"},   {Happening::slain_by, "slain-by"},
    {Happening::homestead, "homestead"},       {Happening::level, "level"}, {Happening::seen, "seen"},
};

// The reader demands exactly this many fields, so a change here makes it refuse the lines written
// before.
constexpr std::size_t field_count = 13;

// A field is one word of printable ASCII, so that a line travels in a league
// packet as it stands: a blank, control bytes, DEL, CP437's upper half and
// the escape itself are written as %XX.
// An empty field is "-", and a field that is "-" is written "%2D".
std::string escaped(const std::string& text) {
    if (text.empty()) return "-";
    if (text == "-") return "%2D";
    std::string out;
    for (char c : text) {
        // Taken as unsigned so that bytes from 128 up pass the test below and print as two hex
        // digits; a negative char would be widened to eight. "A B%" comes out as "A%20B%25".
        auto b = static_cast<unsigned char>(c);
        if (b <= 32 || b >= 127 || c == '%') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", b);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool unescaped(const std::string& text, std::string& out) {
    out.clear();
    // A lone "-" stands for the empty field; a real "-" arrives as "%2D" and is decoded by the
    // loop.
    if (text == "-") return true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Two characters must follow the "%". In "%4" the index 0 + 2 reaches the size 2 and the
        // field is refused; "%41" passes and gives "A". Lowercase hex digits are refused as well.
        if (i + 2 >= text.size()) return false;
        int hi = hex_digit(text[i + 1]), lo = hex_digit(text[i + 2]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return true;
}

bool small_number(const std::string& text, long long& value) {
    // At most 12 characters, sign included, so the sum below cannot overflow a long long.
    if (text.empty() || text.size() > 12) return false;
    value = 0;
    std::size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    if (text[0] == '-') value = -value;
    return true;
}

bool is_date(const std::string& d) {
    // Checks the form, not the calendar. The fixed positions are what day_of_date() cuts by, and
    // what makes comparing dates as text work.
    if (d.size() != 10 || d[4] != '-' || d[7] != '-') return false;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (d[i] < '0' || d[i] > '9') return false;
    return true;
}

bool is_time(const std::string& t) {
    return t.size() == 5 && t[2] == ':' && t[0] >= '0' && t[0] <= '2' && t[1] >= '0' && t[1] <= '9' && t[3] >= '0' &&
           t[3] <= '5' && t[4] >= '0' && t[4] <= '9';
}

std::string two(int n) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02d", n % 100);
    return buffer;
}

std::string date_of(const platform::LocalTime& t) {
    return date_of_day(platform::days_from_civil(t.year, t.month, t.day));
}

std::string first_day_kept(const std::string& today) {
    // Today is itself one of the days kept, hence the minus one.
    return date_of_day(day_of_date(today) - (chronicle_days_kept - 1));
}

std::string cut_blanks(std::string text) {
    // For text that is all blanks, or empty, find_last_not_of() gives npos, and npos + 1 wraps to
    // 0, so everything is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

}  // namespace

std::string date_of_day(long long day) {
    const platform::LocalTime t = platform::civil_from_seconds(day * 86400);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", t.year % 10000, t.month % 100, t.day % 100);
    return buffer;
}

long long day_of_date(const std::string& date) {
    // The date must already have the form YYYY-MM-DD: std::stoi raises an exception when a piece
    // does not start with a number.
    return platform::days_from_civil(std::stoi(date.substr(0, 4)), std::stoi(date.substr(5, 2)),
                                     std::stoi(date.substr(8, 2)));
}

std::string chronicle_path(const std::string& door_folder) { return door_folder + "/chronicle"; }

bool chronicle_kept(const std::string& door_folder) { return platform::file_exists(chronicle_path(door_folder)); }

std::string event_line(const Event& e) {
    // Stays in place for a kind that kind_words does not list.
    const char* word = "entered";
    for (const auto& k : kind_words)
        if (k.kind == e.kind) word = k.word;
    // The order is the file format: read_event_line() takes the fields by index. The date has to
    // come first, since trimming and the age check in record_event() read it from the first ten
    // bytes.
    const std::string fields[field_count] = {
        e.date,
        e.time,
        word,
        std::to_string(e.subject.level),
        escaped(e.subject.name),
        escaped(e.subject.owner),
        std::to_string(e.object.level),
        escaped(e.object.name),
        escaped(e.object.owner),
        escaped(e.realm),
        escaped(e.cause),
        escaped(e.what),
        std::to_string(e.amount),
    };
    std::string line;
    for (std::size_t i = 0; i < field_count; ++i) {
        if (i > 0) line += ' ';
        line += fields[i];
    }
    return line;
}

bool read_event_line(const std::string& line, Event& e) {
    std::vector<std::string> f;
    std::size_t start = 0;
    for (;;) {
        std::size_t tab = line.find(' ', start);
        // Each single blank ends a field, so two in a row give an empty one between them. Written
        // lines have none, because escaped() turns an empty text into "-".
        f.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    if (f.size() != field_count || !is_date(f[0]) || !is_time(f[1])) return false;
    e = Event{};
    e.date = f[0];
    e.time = f[1];
    bool known = false;
    for (const auto& k : kind_words)
        if (f[2] == k.word) {
            e.kind = k.kind;
            known = true;
        }
    long long subject_level = 0, object_level = 0;
    if (!known || !small_number(f[3], subject_level) || !small_number(f[6], object_level) ||
        !small_number(f[12], e.amount))
        return false;
    e.subject.level = static_cast<int>(subject_level);
    e.object.level = static_cast<int>(object_level);
    // A bad escape is found while `e` is already partly filled, so its contents count only when
    // this returns true.
    return unescaped(f[4], e.subject.name) && unescaped(f[5], e.subject.owner) && unescaped(f[7], e.object.name) &&
           unescaped(f[8], e.object.owner) && unescaped(f[9], e.realm) && unescaped(f[10], e.cause) &&
           unescaped(f[11], e.what);
}

std::vector<Event> read_events(const std::string& bytes) {
    std::vector<Event> events;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = bytes.find('\n', start);
        // What follows the last line's end is an append a crash cut short.
        if (end == std::string::npos) break;
        Event e;
        if (read_event_line(bytes.substr(start, end - start), e)) events.push_back(std::move(e));
        start = end + 1;
    }
    return events;
}

std::vector<Event> read_chronicle(const std::string& door_folder) {
    // When the limit cuts the file inside a line, that piece has no LF and read_events() drops it.
    return read_events(platform::read_prefix(chronicle_path(door_folder), 4 * chronicle_bytes_kept));
}

std::vector<Event> read_events_naming(std::string_view bytes, const std::string& owner) {
    // An owner is a field of its own, never the first or the last.
    std::string field(1, ' ');
    // With a blank on each side the whole field has to match: " ANN " is not found in " ANNA ".
    // The owner is escaped first, as it is in the file.
    field += escaped(owner);
    field += ' ';
    // A month of a busy realm is a megabyte or two, and the field begins
    // with a blank, as every few bytes do: a search that skips by the
    // field's length passes over the others' lines.
    std::vector<Event> events;
    const std::boyer_moore_horspool_searcher searcher(field.begin(), field.end());
    for (std::size_t at = 0;;) {
        const auto found = std::search(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end(), searcher);
        if (found == bytes.end()) break;
        at = static_cast<std::size_t>(found - bytes.begin());
        // The match may lie anywhere in a line, so the line's start is found by going back to the
        // LF before it, or to the start of the bytes.
        const std::size_t start = bytes.rfind('\n', at) == std::string_view::npos ? 0 : bytes.rfind('\n', at) + 1;
        const std::size_t end = bytes.find('\n', at);
        if (end == std::string_view::npos) break;  // an append a crash cut short
        Event e;
        // The same word may stand in another field, such as a name or the realm, so the line is
        // parsed and its two owners are compared before it counts.
        if (read_event_line(std::string(bytes.substr(start, end - start)), e) &&
            (e.subject.owner == owner || e.object.owner == owner))
            events.push_back(std::move(e));
        // Going on from the next line returns an event once even when both its owners match.
        at = end + 1;
    }
    return events;
}

std::vector<Event> read_chronicle_naming(const std::string& door_folder, const std::string& owner) {
    std::vector<Event> events;
    // Each run ends at a line's end, so no event is split between two calls and the results can
    // simply be joined in file order.
    platform::read_whole_lines(chronicle_path(door_folder), 4 * chronicle_bytes_kept, [&](std::string_view lines) {
        for (auto& e : read_events_naming(lines, owner)) events.push_back(std::move(e));
    });
    return events;
}

std::string trimmed_chronicle(const std::string& bytes, const std::string& today) {
    const std::string first = first_day_kept(today);
    std::vector<std::string> lines;
    std::size_t start = 0, total = 0;
    for (;;) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) break;
        std::string line = bytes.substr(start, end - start + 1);
        start = end + 1;
        // An undated line is no event and goes too.
        if (line.size() < 10 || line.compare(0, 10, first) < 0 || !is_date(line.substr(0, 10))) continue;
        // The size includes the LF, so `total` is what the lines will take in the file.
        total += line.size();
        lines.push_back(std::move(line));
    }
    // Lines are dropped from the front until the rest fits three quarters of the limit, which
    // leaves room for new events before the next rewrite. With a limit of 1000 and ten lines of
    // 100 bytes, three go: 1000, 900, 800, then 700, which is within 750.
    std::size_t from = 0;
    while (from < lines.size() && total > chronicle_bytes_kept * 3 / 4) total -= lines[from++].size();
    std::string out;
    for (std::size_t i = from; i < lines.size(); ++i) out += lines[i];
    return out;
}

Party party_of(const PlayerState& character, const std::string& owner) {
    // Trailing blanks are cut here, so an owner searched for later has to be given without them to
    // match.
    return {character.level, cut_blanks(character.name), cut_blanks(owner)};
}

void record_event(PlayerCall& call, Event event) {
    // The chronicle file's existence is the switch: without it nothing is recorded.
    if (call.slot <= 0 || !chronicle_kept(call.folder)) return;
    const std::string path = chronicle_path(call.folder);
    const auto now = call.clock.local_now();
    // Date and time are set here, replacing any the caller put in the event.
    event.date = date_of(now);
    event.time = two(now.hour) + ":" + two(now.minute);
    try {
        // A lock of its own, held for one line: a chronicle that stays locked
        // costs the call two seconds and this event, never the call.
        platform::FileLock lock(path + ".lock", {}, 2);
        long long offset = 0;
        // Ten bytes are the date of the first line, normally the oldest, so the age is known
        // without reading the file.
        std::string head = platform::read_prefix(path, 10);
        std::string tail = platform::read_suffix(path, 1, offset);
        // Appending after a line without its LF would join the new event to that piece and lose
        // both. The rewrite below drops the piece first.
        bool unfinished = !tail.empty() && tail.back() != '\n';
        bool too_old = head.size() == 10 && head < first_day_kept(event.date);
        // `offset` is where the last byte begins, so one more is the file's size: 499 means 500
        // bytes.
        bool too_big = static_cast<std::size_t>(offset) + 1 > chronicle_bytes_kept;
        if (unfinished || too_old || too_big) {
            std::string bytes = platform::read_prefix(path, 4 * chronicle_bytes_kept);
            platform::replace_file(path, trimmed_chronicle(bytes, event.date));
        }
        // Line and LF go in one call, after any rewrite, so the new event is not itself subject to
        // the trimming.
        platform::append_bytes(path, event_line(event) + "\n");
    } catch (const platform::DoorError& failure) {
        call.devices.log_failure(path + ": " + platform::failure_detail(failure) + "; an event was not chronicled");
    }
}

Event about_caller(PlayerCall& call, Happening kind) {
    Event e;
    e.kind = kind;
    e.subject = party_of(call.player(), call.player().owner_name);
    return e;
}

void record_event(PlayerCall& call, Happening kind, const PlayerState* object, long long amount, std::string cause,
                  std::string what) {
    // Checked here as well as in the overload above, because about_caller() reads the player
    // before that one is reached.
    if (call.slot <= 0) return;
    Event e = about_caller(call, kind);
    // Without an object its party keeps the default values of a new Event.
    if (object) e.object = party_of(*object, object->owner_name);
    e.amount = amount;
    e.cause = std::move(cause);
    e.what = cut_blanks(std::move(what));
    record_event(call, std::move(e));
}

}  // namespace orv::player
