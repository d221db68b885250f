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

void LeagueState::hear(const std::string& origin, std::uint64_t n, const std::string& when_heard) {
    Heard& h = heard[origin];
    if (h.last != 0 && n > h.last + 1) {
        h.missing += n - h.last - 1;
        h.gaps.push_back({h.last + 1, n - 1});
        if (h.gaps.size() > gaps_kept) h.gaps.erase(h.gaps.begin());
    }
    h.last = n;
    h.when = when_heard;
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
                number(l.snapshot_queued) + " " + number(l.list_queued) + "\n";
    for (const auto& slot : s.slots)
        text += "slot " + std::to_string(slot.slot) + " " + number(slot.generation) + " " + escaped(slot.name) +
                (slot.slain ? " slain " : " alive ") + std::to_string(slot.experience) + " " +
                number(slot.season_began) + "\n";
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
    for (const auto& [n, when] : s.claims_sent) text += "sent " + number(n) + " " + when + "\n";
    for (const auto& [origin, trip] : s.round_trips)
        text += "round-trip " + origin + " " + number(trip.first) + " " + std::to_string(trip.second) + "\n";
    if (!s.members.empty()) text += "members " + number(s.members.size()) + "\n" + s.members;
    for (const auto& [origin, bytes] : s.realms) text += "realm " + origin + " " + number(bytes.size()) + "\n" + bytes;
    return text + "end\n";
}

bool read_state(std::string_view bytes, LeagueState& s, std::string& problem) {
    s = {};
    problem = "it is not a league state this version wrote";
    std::size_t at = 0;
    auto line = [&](std::vector<std::string_view>& words) {
        auto end = bytes.find('\n', at);
        if (end == std::string_view::npos) return false;
        std::string_view text = bytes.substr(at, end - at);
        at = end + 1;
        words.clear();
        for (std::size_t start = 0;;) {
            auto blank = text.find(' ', start);
            words.push_back(text.substr(start, blank == std::string_view::npos ? blank : blank - start));
            if (blank == std::string_view::npos) break;
            start = blank + 1;
        }
        return true;
    };
    // A packet kept whole: its length, then its bytes.
    auto kept = [&](std::string_view length, std::string& out) {
        std::uint64_t size = 0;
        if (!read_unsigned(length, size) || size > packet_limit || size > bytes.size() - at) return false;
        out = std::string(bytes.substr(at, size));
        at += size;
        return true;
    };
    std::vector<std::string_view> w;
    if (!line(w) || w.size() != 2 || std::string(w[0]) + " " + std::string(w[1]) != state_magic) return false;
    bool ended = false;
    while (!ended && line(w)) {
        const std::string_view key = w[0];
        if (key == "end" && w.size() == 1) {
            ended = true;
        } else if (key == "board" && w.size() == 2 && is_board_code(w[1])) {
            s.board = std::string(w[1]);
        } else if (key == "coordinator-key" && w.size() == 2 && is_public_key(w[1])) {
            s.coordinator_key = std::string(w[1]);
        } else if (key == "next-sequence" && w.size() == 2 && read_unsigned(w[1], s.next_sequence)) {
        } else if (key == "exported" && w.size() == 2 && is_utc_time(w[1])) {
            s.exported = std::string(w[1]);
        } else if (key == "link" && w.size() == 7 && is_board_code(w[1]) && is_ftn_address(w[2])) {
            Link l{std::string(w[1]), std::string(w[2]), {}, {}};
            if (!unescaped(w[3], l.outbox) || !unescaped(w[4], l.inbox) || !read_unsigned(w[5], l.snapshot_queued) ||
                !read_unsigned(w[6], l.list_queued))
                return false;
            s.links.push_back(std::move(l));
        } else if (key == "slot" && w.size() == 7) {
            SlotIdentity slot;
            std::uint64_t n = 0;
            std::int64_t experience = 0;
            if (!read_unsigned(w[1], n) || n < 1 || n > 10 || !read_unsigned(w[2], slot.generation) ||
                !unescaped(w[3], slot.name) || (w[4] != "alive" && w[4] != "slain") ||
                !read_number(w[5], experience, true) || !read_unsigned(w[6], slot.season_began))
                return false;
            slot.slot = static_cast<int>(n);
            slot.slain = w[4] == "slain";
            slot.experience = static_cast<int>(experience);
            s.slots.push_back(std::move(slot));
        } else if (key == "heard" && w.size() >= 5 && is_board_code(w[1]) && is_utc_time(w[3])) {
            Heard& h = s.heard[std::string(w[1])];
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
        } else if (key == "claimed" && w.size() == 14 && is_board_code(w[1])) {
            Claim claim;
            if (!read_claim(std::vector<std::string_view>(w.begin() + 2, w.end()), claim)) return false;
            s.claims[std::string(w[1])][claim.number] = std::move(claim);
        } else if (key == "sent" && w.size() == 3 && is_utc_time(w[2])) {
            std::uint64_t n = 0;
            if (!read_unsigned(w[1], n)) return false;
            s.claims_sent[n] = std::string(w[2]);
        } else if (key == "round-trip" && w.size() == 4 && is_board_code(w[1])) {
            std::uint64_t n = 0;
            std::int64_t seconds = 0;
            if (!read_unsigned(w[2], n) || !read_number(w[3], seconds, true)) return false;
            s.round_trips[std::string(w[1])] = {n, seconds};
        } else if (key == "members" && w.size() == 2) {
            if (!kept(w[1], s.members)) return false;
        } else if (key == "realm" && w.size() == 3 && is_board_code(w[1])) {
            if (!kept(w[2], s.realms[std::string(w[1])])) return false;
        } else {
            return false;
        }
    }
    if (!ended || at != bytes.size() || s.board.empty() || s.coordinator_key.empty() || s.members.empty()) {
        problem = "it is cut short or incomplete";
        return false;
    }
    problem.clear();
    return true;
}

}  // namespace orv::league
