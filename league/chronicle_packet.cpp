#include "league/chronicle_packet.hpp"

#include <map>

#include "league/vocabulary.hpp"
#include "platform/clock.hpp"

namespace orv::league {
namespace {

constexpr const char* causes[] = {"", "monster", "chest", "potion", "hunger", "thirst"};
// A tribute is a fifth of a purse and a tenth of a bank, each at most 32767.
constexpr long long largest_tribute = 32767LL / 5 + 32767LL / 10 + 1;

std::string plausibility(const player::Event& e) {
    using player::Happening;
    if (e.kind == Happening::seen) return "it tells who was told, which no board sends";
    if (!e.subject.owner.empty() || !e.object.owner.empty()) return "it names a caller";
    if (e.subject.name.empty() || e.subject.name.size() > character_name_limit ||
        e.object.name.size() > character_name_limit || e.what.size() > character_name_limit ||
        e.realm.size() > board_name_limit)
        return "a name is empty or longer than the game keeps";
    if (e.subject.level < 0 || e.subject.level > 32767 || e.object.level < 0 || e.object.level > 32767)
        return "a level is more than a record holds";
    bool cause_known = false;
    for (const char* cause : causes) cause_known = cause_known || e.cause == cause;
    if (!cause_known) return "a death's cause is none the game has";
    const bool has_other = e.kind == Happening::tribute_taken || e.kind == Happening::tribute_paid ||
                           e.kind == Happening::slew || e.kind == Happening::slain_by;
    if (has_other == e.object.name.empty()) return "an event's other character is missing or out of place";
    const long long most = e.kind == Happening::level                                                ? 32767
                           : e.kind == Happening::tribute_taken || e.kind == Happening::tribute_paid ? largest_tribute
                                                                                                     : 0;
    if (e.amount < 0 || e.amount > most) return "an amount is more than the game pays";
    return {};
}

}  // namespace

std::string chronicle_packet_text(const ChroniclePacket& p) {
    std::string text = header_text({PacketKind::chronicle, p.origin, p.number});
    text += league_season_made(p.league, p.season, p.made);
    for (const auto& e : p.events) text += "event " + player::event_line(e) + "\n";
    return text + "end\n";
}

bool read_chronicle_packet(const Frame& frame, ChroniclePacket& p, std::string& problem) {
    std::vector<std::vector<std::string_view>> lines;
    if (frame.header.kind != PacketKind::chronicle || !body_lines(frame.body, lines) || lines.size() < 4) {
        problem = "its body is not a chronicle";
        return false;
    }
    p = {};
    p.origin = frame.header.origin;
    p.number = frame.header.number;
    if (!read_league_season_made(lines, p.league, p.season, p.made, problem)) return false;
    if (lines.back().size() != 1 || lines.back()[0] != "end") {
        problem = "it does not end with its end line";
        return false;
    }
    std::map<std::string, std::size_t> a_day;
    const long long made_day = player::day_of_date(p.made.substr(0, 10));
    for (std::size_t i = 3; i + 1 < lines.size(); ++i) {
        std::string line;
        for (std::size_t w = 1; w < lines[i].size(); ++w) {
            if (w > 1) line += ' ';
            line += lines[i][w];
        }
        player::Event e;
        if (lines[i].empty() || lines[i][0] != "event" || !player::read_event_line(line, e)) {
            problem = "line " + std::to_string(i + 1) + " is no event";
            return false;
        }
        if (auto why = plausibility(e); !why.empty()) {
            problem = "line " + std::to_string(i + 1) + ": " + why;
            return false;
        }
        // A board's local day is at most a day off its UTC one.
        const long long day = player::day_of_date(e.date);
        if (day > made_day + 1 || day < made_day - chronicle_days_carried) {
            problem =
                "line " + std::to_string(i + 1) + " is dated " + e.date + ", outside the days a chronicle carries";
            return false;
        }
        if (++a_day[e.date] > chronicle_events_a_day) {
            problem = "it holds more events of " + e.date + " than a board's game makes in a day";
            return false;
        }
        p.events.push_back(std::move(e));
    }
    return true;
}

std::vector<player::Event> events_to_send(const std::vector<player::Event>& chronicle, const std::string& today) {
    const long long last = player::day_of_date(today), first = last - (chronicle_days_carried - 1);
    std::map<std::string, std::size_t> a_day;
    std::vector<player::Event> out;
    for (auto e : chronicle) {
        if (e.kind == player::Happening::seen) continue;
        const long long day = player::day_of_date(e.date);
        if (day < first || day > last || ++a_day[e.date] > chronicle_events_a_day) continue;
        e.subject.owner.clear();
        e.object.owner.clear();
        // What a damaged chronicle holds stays here: every other board would
        // set the packet aside for it.
        if (plausibility(e).empty()) out.push_back(std::move(e));
    }
    return out;
}

}  // namespace orv::league
