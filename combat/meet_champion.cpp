// Champions of other realms: characters of the boards this one is in a
// league with, met on the wilderness as nobles are, by the same rules. What
// the meeting does to the caller is his, as with a noble; what it does to
// the champion is only claimed, in the journal, for his home board's hall:
// the gold he pays comes from his echo, not his purse.

#include "combat/meet_champion.hpp"

#include <algorithm>

#include "combat/blocked_path.hpp"
#include "combat/call.hpp"
#include "combat/end_of_fight.hpp"
#include "combat/melee.hpp"
#include "combat/tribute.hpp"
#include "door/call_time.hpp"
#include "door/output.hpp"
#include "door/text.hpp"
#include "league/league_files.hpp"
#include "league/member_list.hpp"
#include "league/realm_snapshot.hpp"
#include "platform/file_lock.hpp"
#include "player/name_tables.hpp"
#include "player/numbers.hpp"
#include "world/champions_on_map.hpp"

namespace orv::combat {
namespace {

using player::PlayerState;

PlayerState echo_of(const league::RealmCharacter& c) {
    PlayerState p;
    p.name = player::fitted(c.name, player::name_width);  // as a record holds a name
    p.level = player::store16(c.level);
    p.experience = player::store16(c.experience);
    p.gold = player::store16(c.gold);
    p.bank_gold = player::store16(c.bank_gold);
    p.strength = player::store16(c.strength);
    p.dexterity = player::store16(c.dexterity);
    p.constitution = player::store16(c.constitution);
    p.hit_points = player::store16(c.hit_points);
    p.weapon = player::store16(c.weapon);
    p.fight_flee = c.fights ? 1 : 0;
    return p;
}

std::string title_of(const PlayerState& echo) {
    return player::NameTables::title(echo.level) + " " + door::shown_text(echo.name);
}

struct Meeting {
    league::Champion champion;
    PlayerState echo;
    league::Claim claim;
};

bool attack(Call& call, Meeting& m) {
    const PlayerState before = call.player();
    melee(call);
    if (both_alive(call)) return false;
    auto& me = call.player();
    if (me.hit_points > 0) {
        m.claim.outcome = league::Outcome::champion_slain;
        m.claim.gold = std::max(0, call.opponent.gold);
        m.claim.experience = std::max(0, me.experience - before.experience);
    } else {
        // The death is recorded as any other, its slayer as a champion.
        me.slain_by = league::slain_by_champion;
        m.claim.outcome = league::Outcome::caller_slain;
    }
    return true;
}

bool pay(Call& call, Meeting& m) {
    auto& me = call.player();
    const PlayerState before = me;
    pay_over(me, m.echo);
    m.claim.outcome = league::Outcome::tribute_paid;
    m.claim.gold = std::max(0, before.gold - me.gold) + std::max(0, before.bank_gold - me.bank_gold);
    m.claim.experience = std::max(0, before.experience - me.experience);
    door::send_line(call, "He smiles and moves aside.");
    remove_marker(call);
    return true;
}

void blocked_path(Call& call, Meeting& m) {
    face_character(call, m.echo, title_of(m.echo));
    blocked_path_menu(call, m, attack, pay);
}

void offered_tribute(Call& call, Meeting& m) {
    auto& me = call.player();
    door::send_line(call, "He humbly offers tribute to you.");
    const PlayerState before = me;
    double amount = pay_over(m.echo, me);
    door::send_line(call, "Adding to your purse " + door::number_text(amount));
    m.claim.outcome = league::Outcome::tribute_taken;
    m.claim.gold = std::max(0, me.gold - before.gold);
    m.claim.experience = std::max(0, me.experience - before.experience);
    remove_marker(call);
}

// The champion leaves this call's map, met or gone.
void gone(Call& call, const std::string& id) {
    std::erase_if(call.champions, [&](const league::Champion& c) { return c.character.id == id; });
}

}  // namespace

bool meet_champion(Call& call) {
    const league::Champion* here = world::champion_here(call);
    if (!here) return false;
    Meeting m{*here, echo_of(here->character), {}};
    const std::string& id = m.champion.character.id;
    // Met on another node right now: passed over, as a held noble is.
    auto hold = platform::FileLock::try_lock_transient(league::champion_lock_path(call.folder, id));
    if (!hold) return true;
    const std::string today = door::date_text(call);
    if (league::met_already(call.folder, id, today)) {
        remove_marker(call);
        gone(call, id);
        return true;
    }
    std::string problem;
    auto league = league::read_league(call.folder, problem);
    const auto& me = call.player();
    m.claim.season = league ? league::current_list(league->state).season : "";
    m.claim.date = today;
    m.claim.champion_id = id;
    m.claim.champion_name = m.champion.character.name;
    m.claim.realm = m.champion.realm_code;
    m.claim.caller_id = league && call.slot > 0 ? league::character_id(league->state, call.slot, me)
                                                : (league ? league->state.board : std::string("100")) + ".0.0";
    std::string name = me.name;
    name.erase(name.find_last_not_of(' ') + 1);
    m.claim.caller_name = name.empty() ? "?" : name.substr(0, league::character_name_limit);

    door::send_line(call, "You meet " + title_of(m.echo));
    door::send_line(call, "He is a champion of the realm of " + door::shown_text(m.champion.realm_name) + ".");
    if (m.echo.fight_flee != 1) offered_tribute(call, m);
    else blocked_path(call, m);
    gone(call, id);
    if (!league) {
        call.devices.log_failure((problem.empty() ? call.path("league") + " is gone" : problem) +
                                 "; a meeting with a champion was not claimed");
    } else if (!league::add_claim(call.folder, m.claim, problem) && !problem.empty()) {
        call.devices.log_failure(problem + "; a meeting with a champion was not claimed");
    }
    // What the caller paid is his own save's now, so a hang-up cannot undo it.
    if (m.claim.outcome == league::Outcome::tribute_paid) player::save_roster(call);
    return true;
}

}  // namespace orv::combat
