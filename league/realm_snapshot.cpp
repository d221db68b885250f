#include "league/realm_snapshot.hpp"

namespace orv::league {
namespace {

SlotIdentity& identity_of(LeagueState& state, int slot) {
    for (auto& identity : state.slots)
        if (identity.slot == slot) return identity;
    state.slots.push_back({slot, 0, {}, false, 0, 0});
    return state.slots.back();
}

std::string trimmed_name(const player::PlayerState& p) {
    std::string name = p.is_free() ? std::string() : p.name;
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

// A new life after a death is another character, as is another name.
bool another_character(const SlotIdentity& identity, const std::string& name, bool slain) {
    return identity.generation == 0 || identity.name != name || (identity.slain && !slain);
}

}  // namespace

std::string character_id(const LeagueState& state, int slot, const player::PlayerState& p) {
    std::uint64_t generation = 1;
    for (const auto& identity : state.slots)
        if (identity.slot == slot)
            generation = identity.generation + (another_character(identity, trimmed_name(p), p.slain_by != 0) ? 1 : 0);
    return state.board + "." + std::to_string(slot) + "." + std::to_string(generation);
}

std::vector<RealmCharacter> realm_characters(const player::Roster& roster, LeagueState& state) {
    std::vector<RealmCharacter> characters;
    for (int slot = 1; slot <= static_cast<int>(player::roster_records); ++slot) {
        const player::PlayerState& p = roster[static_cast<std::size_t>(slot)];
        std::string name = trimmed_name(p);
        if (name.empty()) {
            // A free slot forgets its character, so whoever takes it next is
            // another one, whatever his name.
            for (auto& identity : state.slots)
                if (identity.slot == slot) identity.name.clear();
            continue;
        }
        RealmCharacter c;
        c.name = name;
        c.level = p.level;
        c.experience = p.experience;
        c.gold = p.gold;
        c.bank_gold = p.bank_gold;
        c.strength = p.strength;
        c.dexterity = p.dexterity;
        c.constitution = p.constitution;
        c.hit_points = p.hit_points;
        c.weapon = p.weapon;
        c.fights = p.fight_flee == 1;
        c.hidden = p.hidden != 0;
        c.slain = p.slain_by != 0;
        SlotIdentity& identity = identity_of(state, slot);
        if (another_character(identity, name, c.slain)) ++identity.generation;
        identity.name = name;
        identity.slain = c.slain;
        identity.experience = c.experience;
        c.id = state.board + "." + std::to_string(slot) + "." + std::to_string(identity.generation);
        if (identity.generation > identity.season_began) characters.push_back(std::move(c));
    }
    return characters;
}

bool same_realm(const Snapshot& a, const Snapshot& b) {
    return a.season == b.season && a.league == b.league && a.characters == b.characters && a.claims == b.claims &&
           a.acks == b.acks;
}

}  // namespace orv::league
