#include "league/league_state.hpp"

#include "league/vocabulary.hpp"
#include "league/member_list.hpp"
#include "league/packet_frame.hpp"
#include "league/snapshot.hpp"

namespace orv::league {
namespace {

constexpr std::string_view state_magic = "orvanth-league-state 1";
constexpr std::size_t gaps_kept = 8;

std::string number(std::uint64_t n) { return std::to_string(n); }

}  // namespace

void LeagueState::hear(const std::string& origin, std::uint64_t n, const std::string& when_heard, std::uint64_t after) {
    Heard& h = heard[origin];
    if (h.last != 0 && after > h.last) {
        h.missing += 1;
        h.gaps.push_back({after, after});
        if (h.gaps.size() > gaps_kept) h.gaps.erase(h.gaps.begin());
    }
    h.last = n;
    h.when = when_heard;
}

void LeagueState::dispute(const std::string& origin, std::uint64_t number) {
    disputed[origin].insert(number);
    if (auto held = claims.find(origin); held != claims.end()) held->second.erase(number);
}

bool LeagueState::heard_late(const std::string& origin, std::uint64_t n) {
    auto found = heard.find(origin);
    if (found == heard.end()) return false;
    Heard& h = found->second;
    for (auto gap = h.gaps.begin(); gap != h.gaps.end(); ++gap) {
        auto [first, last] = *gap;
        if (n < first || n > last) continue;
        gap = h.gaps.erase(gap);
        if (n < last) gap = h.gaps.insert(gap, {n + 1, last});
        if (n > first) h.gaps.insert(gap, {first, n - 1});
        if (h.missing > 0) --h.missing;
        return true;
    }
    return false;
}

MemberList current_list(const LeagueState& state) {
    MemberList list;
    Frame frame;
    std::string problem;
    if (read_frame(state.members, frame, problem)) read_member_list(frame, list, problem);
    return list;
}

std::string current_season(const LeagueState& state) {
    // The list was judged whole when it was taken in; its season line is
    // the second of its body, after the four of the frame's header.
    std::size_t at = state.members.find("\nseason ");
    if (at == std::string::npos) return {};
    at += 8;
    const std::string season = state.members.substr(at, state.members.find('\n', at) - at);
    return is_season_id(season) ? season : std::string();
}

bool kept_snapshot(const LeagueState& state, const std::string& origin, Snapshot& snapshot) {
    auto kept = state.realms.find(origin);
    Frame frame;
    std::string problem;
    return kept != state.realms.end() && read_frame(kept->second, frame, problem) &&
           read_snapshot(frame, snapshot, problem);
}

std::string state_text(const LeagueState& s) {
    std::string text = std::string(state_magic) + "\n";
    text += "board " + s.board + "\ncoordinator-key " + s.coordinator_key + "\nnext-sequence " +
            number(s.next_sequence) + "\n";
    if (!s.exported.empty()) text += "exported " + s.exported + "\n";
    for (const auto& l : s.links)
        text += "link " + l.code + " " + l.address + " " + escaped(l.outbox) + " " + escaped(l.inbox) + " " +
                number(l.snapshot_queued) + " " + number(l.list_queued) +
                (l.chronicle_queued ? " " + number(l.chronicle_queued) : std::string()) + "\n";
    for (const auto& slot : s.slots)
        text += "slot " + std::to_string(slot.slot) + " " + number(slot.generation) + " " + escaped(slot.name) +
                (slot.slain ? " slain " : " alive ") + std::to_string(slot.experience) + " " +
                number(slot.season_began) + "\n";
    // What a call needs comes first, so that it may stop reading there.
    if (!s.members.empty()) text += "members " + number(s.members.size()) + "\n" + s.members;
    for (const auto& [origin, bytes] : s.realms) text += "realm " + origin + " " + number(bytes.size()) + "\n" + bytes;
    for (const auto& [origin, h] : s.heard) {
        text += "heard " + origin + " " + number(h.last) + " " + h.when + " " + number(h.missing);
        for (const auto& [first, last] : h.gaps) {
            text += ' ';
            text += number(first) + "-" + number(last);
        }
        text += "\n";
    }
    for (const auto& [origin, claims] : s.claims)
        for (const auto& [n, claim] : claims) text += "claimed " + origin + " " + claim_line(claim) + "\n";
    for (const auto& [origin, numbers] : s.disputed)
        for (auto n : numbers) text += "disputed " + origin + " " + number(n) + "\n";
    for (const auto& [n, when] : s.claims_sent) text += "sent " + number(n) + " " + when + "\n";
    for (const auto& [origin, bytes] : s.chronicles)
        text += "chronicle " + origin + " " + number(bytes.size()) + "\n" + bytes;
    for (const auto& [origin, trip] : s.round_trips)
        text += "round-trip " + origin + " " + number(trip.first) + " " + std::to_string(trip.second) + "\n";
    return text + "end\n";
}

namespace {

// The state as it is read: the bytes, where the next line starts, and what
// has been read of it.
struct StateReader {
    std::string_view bytes;
    std::size_t at = 0;
    LeagueState& s;

    bool line(std::vector<std::string_view>& words) {
        std::string_view text;
        return next_line(bytes, at, text) && line_words(text, words);
    }
    // A packet kept whole: its length, then its bytes.
    bool kept(std::string_view length, std::string& out) {
        std::uint64_t size = 0;
        if (!read_unsigned(length, size) || size > packet_limit || size > bytes.size() - at) return false;
        out = std::string(bytes.substr(at, size));
        at += size;
        return true;
    }
};

using Words = std::vector<std::string_view>;

bool take_link(const Words& w, StateReader& r) {
    if (!is_board_code(w[1]) || !is_ftn_address(w[2])) return false;
    Link l{std::string(w[1]), std::string(w[2]), {}, {}};
    if (!unescaped(w[3], l.outbox) || !unescaped(w[4], l.inbox) || !read_unsigned(w[5], l.snapshot_queued) ||
        !read_unsigned(w[6], l.list_queued) || (w.size() == 8 && !read_unsigned(w[7], l.chronicle_queued)) ||
        w.size() > 8)
        return false;
    r.s.links.push_back(std::move(l));
    return true;
}

bool take_slot(const Words& w, StateReader& r) {
    SlotIdentity slot;
    std::uint64_t n = 0;
    std::int64_t experience = 0;
    if (!read_unsigned(w[1], n) || n < 1 || n > 10 || !read_unsigned(w[2], slot.generation) ||
        !unescaped(w[3], slot.name) || (w[4] != "alive" && w[4] != "slain") || !read_number(w[5], experience, true) ||
        !read_unsigned(w[6], slot.season_began))
        return false;
    slot.slot = static_cast<int>(n);
    slot.slain = w[4] == "slain";
    slot.experience = static_cast<int>(experience);
    r.s.slots.push_back(std::move(slot));
    return true;
}

bool take_heard(const Words& w, StateReader& r) {
    if (!is_board_code(w[1]) || !is_utc_time(w[3])) return false;
    Heard& h = r.s.heard[std::string(w[1])];
    if (!read_unsigned(w[2], h.last) || !read_unsigned(w[4], h.missing)) return false;
    h.when = std::string(w[3]);
    for (std::size_t i = 5; i < w.size(); ++i) {
        auto dash = w[i].find('-');
        std::uint64_t first = 0, last = 0;
        if (dash == std::string_view::npos || !read_unsigned(w[i].substr(0, dash), first) ||
            !read_unsigned(w[i].substr(dash + 1), last))
            return false;
        h.gaps.push_back({first, last});
    }
    return true;
}

bool take_claimed(const Words& w, StateReader& r) {
    Claim claim;
    if (!is_board_code(w[1]) || !read_claim(Words(w.begin() + 2, w.end()), claim)) return false;
    r.s.claims[std::string(w[1])][claim.number] = std::move(claim);
    return true;
}

bool take_sent(const Words& w, StateReader& r) {
    std::uint64_t n = 0;
    if (!is_utc_time(w[2]) || !read_unsigned(w[1], n)) return false;
    r.s.claims_sent[n] = std::string(w[2]);
    return true;
}

bool take_round_trip(const Words& w, StateReader& r) {
    std::uint64_t n = 0;
    std::int64_t seconds = 0;
    if (!is_board_code(w[1]) || !read_unsigned(w[2], n) || !read_number(w[3], seconds, true)) return false;
    r.s.round_trips[std::string(w[1])] = {n, seconds};
    return true;
}

// Each kind of line of the state: its key, how many words it has (the key
// counted; at least that many where `more` allows further words), and how
// it is taken in.
struct StateKey {
    std::string_view key;
    std::size_t words;
    bool more;
    bool (*take)(const Words& w, StateReader& r);
};

// clang-format off
const StateKey state_keys[] = {
    {"board", 2, false, [](const Words& w, StateReader& r) {
         r.s.board = std::string(w[1]);
         return is_board_code(w[1]);
     }},
    {"coordinator-key", 2, false, [](const Words& w, StateReader& r) {
         r.s.coordinator_key = std::string(w[1]);
         return is_public_key(w[1]);
     }},
    {"next-sequence", 2, false, [](const Words& w, StateReader& r) { return read_unsigned(w[1], r.s.next_sequence); }},
    {"exported", 2, false, [](const Words& w, StateReader& r) {
         r.s.exported = std::string(w[1]);
         return is_utc_time(w[1]);
     }},
    {"link", 7, true, take_link},
    {"slot", 7, false, take_slot},
    {"heard", 5, true, take_heard},
    {"claimed", 14, true, take_claimed},
    {"disputed", 3, false, [](const Words& w, StateReader& r) {
         std::uint64_t n = 0;
         if (!is_board_code(w[1]) || !read_unsigned(w[2], n)) return false;
         r.s.disputed[std::string(w[1])].insert(n);
         return true;
     }},
    {"sent", 3, false, take_sent},
    {"round-trip", 4, false, take_round_trip},
    {"members", 2, false, [](const Words& w, StateReader& r) { return r.kept(w[1], r.s.members); }},
    {"realm", 3, false, [](const Words& w, StateReader& r) {
         return is_board_code(w[1]) && r.kept(w[2], r.s.realms[std::string(w[1])]);
     }},
    {"chronicle", 3, false, [](const Words& w, StateReader& r) {
         return is_board_code(w[1]) && r.kept(w[2], r.s.chronicles[std::string(w[1])]);
     }},
};
// clang-format on

}  // namespace

bool read_state(std::string_view bytes, LeagueState& s, std::string& problem, StateReading reading) {
    s = {};
    problem = "it is not a league state this version wrote";
    StateReader reader{bytes, 0, s};
    Words w;
    if (!reader.line(w) || w.size() != 2 || std::string(w[0]) + " " + std::string(w[1]) != state_magic) return false;
    bool ended = false;
    while (!ended && reader.line(w)) {
        if (w[0] == "end" && w.size() == 1) {
            ended = true;
            continue;
        }
        // A call needs the list and the realms, which come before the rest.
        if ((reading == StateReading::what_a_call_needs && !s.members.empty() && w[0] != "realm") ||
            (reading == StateReading::what_a_meeting_needs && !s.members.empty())) {
            ended = true;
            break;
        }
        const StateKey* found = nullptr;
        for (const auto& key : state_keys)
            if (key.key == w[0]) found = &key;
        if (!found || w.size() < found->words || (!found->more && w.size() != found->words) || !found->take(w, reader))
            return false;
    }
    const bool whole = reader.at == bytes.size() || reading != StateReading::whole;
    if (!ended || !whole || s.board.empty() || s.coordinator_key.empty() || s.members.empty()) {
        problem = "it is cut short or incomplete";
        return false;
    }
    problem.clear();
    return true;
}

}  // namespace orv::league
