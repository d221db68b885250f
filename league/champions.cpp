/*
 * Picks the day's champions from the kept snapshots of other active boards and gives each a cell
 * on the map. Every choice comes from a hash of the date and the character's id, so no random
 * state is used and a repeated call with the same state and map gives the same result. Characters
 * already met are removed only at the end, after all the cells are given out.
 */
#include "league/champions.hpp"

#include <algorithm>
#include <cstdint>

#include "league/member_list.hpp"
#include "player/player_record.hpp"

namespace orv::league {
namespace {

// FNV-1a: the same numbers on every machine and build, unlike std::hash.
std::uint64_t mixed(const std::string& text) {
    // The cast keeps bytes above 0x7f from being sign-extended where char is signed, which would
    // change the hash between machines. The multiplication wraps modulo 2^64 by design.
    std::uint64_t h = 14695981039346656037ull;
    for (char c : text) {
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
    std::vector<std::pair<std::uint64_t, Champion>> candidates;
    for (const auto& kept : state.realms) {
        const std::string& origin = kept.first;
        const Board* board = list.board(origin);
        Snapshot snapshot;
        // Skips this board's own realm, boards that are unlisted or inactive, and realms whose
        // snapshot cannot be read back.
        if (origin == state.board || !board || !board->active || !kept_snapshot(state, origin, snapshot)) continue;
        for (const auto& c : snapshot.characters)
            if (!c.slain) candidates.push_back({mixed(date + "/" + c.id), {c, origin, board->name, 0, 0, date}});
    }
    // Sorting by hash shuffles the candidates afresh for each date; the id settles equal hashes so
    // the order never depends on the input.
    std::sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second.character.id < b.second.character.id;
    });
    if (candidates.size() > champions_a_day) candidates.resize(champions_a_day);
    std::vector<Champion> placed;
    for (auto& [order, champion] : candidates) {
        for (int k = 0; k < tries; ++k) {
            // The try number k is part of the hashed text, so each failed try leads to a new cell.
            // A champion with no free cell after 2000 tries is left out for the day.
            std::uint64_t h = mixed(date + "/" + champion.character.id + "/" + std::to_string(k));
            // Two base-100 digits of the hash give the cell, counted from 1: 12345 gives row 46
            // and column 24.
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
