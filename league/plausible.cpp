#include "league/plausible.hpp"

#include <set>

#include "league/champions.hpp"

namespace orv::league {
namespace {

constexpr int attribute_max = 32767;

// A caller of `board`, or its "<board>.0.0" for one the hall could not record.
bool is_caller(const std::string& id, const std::string& board) {
    return is_character_id(id, board) || id == board + ".0.0";
}

// "mm-dd-yyyy" as "yyyy-mm-dd", to compare with a snapshot's time.
std::string sortable(const std::string& date) { return date.substr(6, 4) + "-" + date.substr(0, 5); }

}  // namespace

std::string implausible_character(const RealmCharacter& c) {
    if (c.hit_points > c.constitution) return c.id + " has more hit points than his constitution allows";
    if (!c.slain && c.hit_points < 1) return c.id + " lives with no hit points";
    const int three = c.strength + c.dexterity + c.constitution;
    if (c.level < three / 80 + 1 || c.level > (three + attribute_max) / 80 + 1)
        return c.id + "'s level " + std::to_string(c.level) + " is not what his attributes give";
    return {};
}

std::string implausible_claims(const Snapshot& s, const std::map<std::uint64_t, Claim>& held,
                               const std::string& began) {
    std::map<std::string, std::uint64_t> met;  // champion and date -> the claim's number
    std::map<std::string, std::set<std::uint64_t>> a_day;
    for (const auto& [number, claim] : held) {
        met.emplace(claim.champion_id + " " + claim.date, number);
        a_day[claim.date].insert(number);
    }
    const std::string made = s.made.substr(0, 10);
    const auto made_minute = static_cast<std::uint64_t>(utc_seconds_of(s.made) / 60);
    for (const auto& claim : s.claims) {
        const std::string which = "claim " + std::to_string(claim.number);
        if (claim.number > made_minute + claim_minutes_ahead)
            return which + " is numbered past the minute of the snapshot that carries it";
        if (!is_caller(claim.caller_id, s.origin)) return which + " names a caller who is not of its board";
        if (claim.realm == s.origin || !is_character_id(claim.champion_id, claim.realm))
            return which + " names a champion who is not of another realm";
        if (sortable(claim.date) > made) return which + " is dated after the snapshot that carries it";
        if (is_date(began) && sortable(claim.date) < sortable(began))
            return which + " is dated before its season began on " + began;
        auto [first, fresh] = met.emplace(claim.champion_id + " " + claim.date, claim.number);
        if (!fresh && first->second != claim.number)
            return which + " meets " + claim.champion_id + " a second time on " + claim.date;
        auto& day = a_day[claim.date];
        day.insert(claim.number);
        if (day.size() > champions_a_day)
            return which + " is one of more than " + std::to_string(champions_a_day) + " claims on " + claim.date;
    }
    return {};
}

}  // namespace orv::league
