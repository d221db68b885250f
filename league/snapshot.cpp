#include "league/snapshot.hpp"

#include <cstdint>

#include "league/vocabulary.hpp"

namespace orv::league {
namespace {

// What a character can hold: every stored number is a 16-bit field, and the
// level follows from four of them (the sum of the attributes over 80, plus
// one), so no character of the game passes 1639.
constexpr int field_max = 32767, field_min = -32768, level_max = 1639, weapon_grades = 10;

struct Range {
    int RealmCharacter::*field;
    int low, high;
    const char* what;
};

constexpr Range ranges[] = {
    {&RealmCharacter::level, 1, level_max, "level"},
    {&RealmCharacter::experience, 0, field_max, "experience"},
    {&RealmCharacter::gold, 0, field_max, "gold"},
    {&RealmCharacter::bank_gold, 0, field_max, "bank gold"},
    {&RealmCharacter::strength, 0, field_max, "strength"},
    {&RealmCharacter::dexterity, 0, field_max, "dexterity"},
    {&RealmCharacter::constitution, 0, field_max, "constitution"},
    {&RealmCharacter::hit_points, field_min, field_max, "hit points"},
    {&RealmCharacter::weapon, 1, weapon_grades, "weapon"},
};

bool choice(std::string_view word, std::string_view yes, std::string_view no, bool& value) {
    if (word != yes && word != no) return false;
    value = word == yes;
    return true;
}

bool read_character(const std::vector<std::string_view>& words, const std::string& origin, RealmCharacter& c,
                    std::string& problem) {
    if (words.size() != 15) {
        problem = "a character line does not hold 14 values";
        return false;
    }
    if (!is_character_id(words[1], origin)) {
        problem = "a character's identity is not one of its board";
        return false;
    }
    c.id = std::string(words[1]);
    if (!unescaped(words[2], c.name) || c.name.empty() || c.name.size() > character_name_limit) {
        problem = "a character's name is not 1 to 40 bytes";
        return false;
    }
    for (std::size_t i = 0; i < std::size(ranges); ++i) {
        std::int64_t value = 0;
        const Range& range = ranges[i];
        if (!read_number(words[3 + i], value, true) || value < range.low || value > range.high) {
            problem = "a character's " + std::string(range.what) + " is beyond what the game allows";
            return false;
        }
        c.*range.field = static_cast<int>(value);
    }
    bool camps = true;
    if (!choice(words[12], "fight", "flee", c.fights) || !choice(words[13], "camp", "hide", camps) ||
        !choice(words[14], "slain", "alive", c.slain)) {
        problem = "a character's fight, camp or life word is not one the game has";
        return false;
    }
    c.hidden = !camps;
    return true;
}

}  // namespace

std::string snapshot_text(const Snapshot& s) {
    std::string text = header_text({PacketKind::snapshot, s.origin, s.sequence});
    text += league_season_made(s.league, s.season, s.made);
    if (s.after > 0) text += "after " + std::to_string(s.after) + "\n";
    for (const auto& c : s.characters) {
        text += "character " + c.id + " " + escaped(c.name);
        for (const auto& range : ranges) {
            text += ' ';
            text += std::to_string(c.*range.field);
        }
        text += std::string(c.fights ? " fight" : " flee") + (c.hidden ? " hide" : " camp") +
                (c.slain ? " slain" : " alive") + "\n";
    }
    for (const auto& c : s.claims) text += claim_line(c) + "\n";
    for (const auto& [board, number] : s.acks) text += "ack " + board + " " + std::to_string(number) + "\n";
    return text + "end\n";
}

bool read_snapshot(const Frame& frame, Snapshot& s, std::string& problem) {
    std::vector<std::vector<std::string_view>> lines;
    if (frame.header.kind != PacketKind::snapshot || !body_lines(frame.body, lines) || lines.size() < 4) {
        problem = "its body is not a snapshot";
        return false;
    }
    s = {};
    s.origin = frame.header.origin;
    s.sequence = frame.header.number;
    if (!read_league_season_made(lines, s.league, s.season, s.made, problem)) return false;
    if (lines.back().size() != 1 || lines.back()[0] != "end") {
        problem = "it does not end with its end line";
        return false;
    }
    std::size_t first_line = 3;
    if (lines[3].size() == 2 && lines[3][0] == "after") {
        std::int64_t after = 0;
        if (!read_number(lines[3][1], after) || after < 1 || static_cast<std::uint64_t>(after) >= s.sequence) {
            problem = "its after line names no earlier number";
            return false;
        }
        s.after = static_cast<std::uint64_t>(after);
        first_line = 4;
    }
    for (std::size_t i = first_line; i + 1 < lines.size(); ++i) {
        if (lines[i][0] == "claim") {
            Claim claim;
            if (!read_claim(lines[i], claim) || claim.season != s.season || claim.realm == s.origin ||
                !claim.caller_id.starts_with(s.origin + ".") || s.claims.size() == claims_carried ||
                (!s.claims.empty() && claim.number <= s.claims.back().number)) {
                problem = "a claim is malformed, out of order, or not one of its board's";
                return false;
            }
            s.claims.push_back(std::move(claim));
            continue;
        }
        if (lines[i][0] == "ack") {
            std::int64_t number = 0;
            if (lines[i].size() != 3 || !is_board_code(lines[i][1]) || lines[i][1] == s.origin ||
                !read_number(lines[i][2], number) || s.acks.contains(std::string(lines[i][1]))) {
                problem = "an acknowledgement is malformed";
                return false;
            }
            s.acks[std::string(lines[i][1])] = static_cast<std::uint64_t>(number);
            continue;
        }
        if (lines[i][0] != "character" || !s.claims.empty() || !s.acks.empty()) {
            problem = "it holds a line a snapshot never holds";
            return false;
        }
        if (s.characters.size() == realm_limit) {
            problem = "it holds more than ten characters";
            return false;
        }
        RealmCharacter c;
        if (!read_character(lines[i], s.origin, c, problem)) return false;
        for (const auto& other : s.characters)
            if (other.id == c.id) {
                problem = "two of its characters share one identity";
                return false;
            }
        s.characters.push_back(std::move(c));
    }
    return true;
}

}  // namespace orv::league
