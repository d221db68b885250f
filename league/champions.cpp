#include "league/champions.hpp"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string_view>

#include "league/member_list.hpp"
#include "player/player_record.hpp"

namespace orv::league {
namespace {

// FNV-1a: the same numbers on every machine and build, unlike std::hash.
// Of the pieces one after the other, as of the text they make together.
std::uint64_t mixed(std::initializer_list<std::string_view> pieces) {
    std::uint64_t h = 14695981039346656037ull;
    for (std::string_view piece : pieces)
        for (char c : piece) {
            h ^= static_cast<unsigned char>(c);
            h *= 1099511628211ull;
        }
    return h;
}

constexpr int map_cells = 100, tries = 2000;

bool in_start_area(int row, int column) {
    return row >= player::start_area_first && row <= player::start_area_last && column >= player::start_area_first &&
           column <= player::start_area_last;
}

}  // namespace

std::vector<Champion> champions_of_day(const LeagueState& state, const std::string& date,
                                       const std::function<bool(int, int)>& blank,
                                       const std::set<std::string>& met_today) {
    const MemberList list = current_list(state);
    // Every living character of every realm is a candidate, known at first
    // by his identity alone: only the realms of the day's ten are read whole.
    // The identities stand in the kept realms' bytes, which outlive the choice.
    struct Candidate {
        std::uint64_t order;
        std::string_view id;
        const std::string* origin;
    };
    std::vector<Candidate> all;
    for (const auto& [origin, bytes] : state.realms) {
        const Board* board = list.board(origin);
        if (origin == state.board || !board || !board->active) continue;
        for (std::size_t at = 0; (at = bytes.find("\ncharacter ", at)) != std::string::npos;) {
            at += 11;
            const std::size_t id_end = bytes.find(' ', at), line_end = bytes.find('\n', at);
            if (id_end == std::string::npos || line_end == std::string::npos || id_end > line_end) break;
            const std::string_view id = std::string_view(bytes).substr(at, id_end - at);
            if (!std::string_view(bytes).substr(at, line_end - at).ends_with(" slain"))
                all.push_back({mixed({date, "/", id}), id, &origin});
        }
    }
    // The first few in order are all the day needs: a heap gives them
    // without ordering the thousands behind.
    const auto later = [](const Candidate& a, const Candidate& b) {
        return a.order != b.order ? a.order > b.order : a.id > b.id;
    };
    std::make_heap(all.begin(), all.end(), later);
    std::map<std::string, std::optional<Snapshot>> read;
    std::vector<std::pair<std::uint64_t, Champion>> candidates;
    while (!all.empty() && candidates.size() < champions_a_day) {
        std::pop_heap(all.begin(), all.end(), later);
        const Candidate candidate = all.back();
        all.pop_back();
        const std::string& origin = *candidate.origin;
        auto& snapshot = read[origin];
        if (!snapshot) {
            Snapshot whole;
            snapshot = kept_snapshot(state, origin, whole) ? std::optional<Snapshot>(std::move(whole))
                                                           : std::optional<Snapshot>(Snapshot{});
        }
        for (const auto& c : snapshot->characters)
            if (c.id == candidate.id && !c.slain)
                candidates.push_back({candidate.order, {c, origin, list.board(origin)->name, 0, 0, date}});
    }
    std::vector<Champion> placed;
    for (auto& [order, champion] : candidates) {
        for (int k = 0; k < tries; ++k) {
            std::uint64_t h = mixed({date, "/", champion.character.id, "/", std::to_string(k)});
            int row = 1 + static_cast<int>(h % map_cells), column = 1 + static_cast<int>(h / map_cells % map_cells);
            bool taken = std::any_of(placed.begin(), placed.end(),
                                     [&](const Champion& c) { return c.row == row && c.column == column; });
            if (taken || in_start_area(row, column) || !blank(row, column)) continue;
            champion.row = row;
            champion.column = column;
            placed.push_back(champion);
            break;
        }
    }
    // Those met today leave the map; the others stay where the day put them.
    std::erase_if(placed, [&](const Champion& c) { return met_today.contains(c.character.id); });
    return placed;
}

}  // namespace orv::league
