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
#include "door/output.hpp"
#include "door/text.hpp"
#include "league/league_files.hpp"
#include "league/member_list.hpp"
#include "league/realm_snapshot.hpp"
#include "platform/file_lock.hpp"
#include "player/chronicle.hpp"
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
    // Why no claim can be made: the league's files cannot be read.
    std::string unclaimable;
    bool claimed = false;
};

// The claim goes into the journal before anything is paid: a meeting that
// cannot be claimed pays nothing, and the champion stays for another caller.
bool claim(Call& call, Meeting& m, league::Outcome outcome, int gold, int experience, bool told = true) {
    m.claim.outcome = outcome;
    m.claim.gold = std::max(0, gold);
    m.claim.experience = std::max(0, experience);
    std::string problem = m.unclaimable;
    const auto minute = static_cast<std::uint64_t>(std::max(0LL, call.clock.utc_seconds() / 60));
    if (problem.empty() && league::add_claim(call.folder, m.claim, problem, minute)) return m.claimed = true;
    call.devices.log_failure((problem.empty() ? m.claim.champion_id + " was claimed already" : problem) +
                             "; a meeting with a champion was not claimed, and nothing was paid");
    if (told) door::send_line(call, "He slips away into the wilds ere aught is won or lost.");
    return false;
}

// What a meeting with a champion did, for the realm's chronicle.
void chronicle(Call& call, const Meeting& m, player::Happening kind, long long gold = 0) {
    player::Event e = player::about_caller(call, kind);
    e.object = player::party_of(m.echo, {});
    e.realm = m.champion.realm_name;
    e.amount = gold;
    player::record_event(call, std::move(e));
}

// Clears the fight's claim when the fight ends, however it ends.
struct ClaimOfTheFight {
    Call& call;
    ~ClaimOfTheFight() { call.combat.claim_victory = nullptr; }
};

bool attack(Call& call, Meeting& m) {
    ClaimOfTheFight guard{call};
    call.combat.claim_victory = [&] {
        const auto& me = call.player();
        int gained = player::store16(me.experience + experience_award(call.opponent)) - me.experience;
        return claim(call, m, league::Outcome::champion_slain, call.opponent.gold, gained);
    };
    melee(call);
    if (both_alive(call)) return false;
    auto& me = call.player();
    if (me.hit_points <= 0) {
        // The death is recorded as any other, its slayer as a champion.
        me.slain_by = league::slain_by_champion;
        if (claim(call, m, league::Outcome::caller_slain, 0, 0, false)) chronicle(call, m, player::Happening::slain_by);
    } else if (m.claimed) {
        chronicle(call, m, player::Happening::slew);
    }
    return true;
}

bool pay(Call& call, Meeting& m) {
    auto& me = call.player();
    PlayerState after = me, echo = m.echo;
    pay_over(after, echo);
    if (!claim(call, m, league::Outcome::tribute_paid,
               std::max(0, me.gold - after.gold) + std::max(0, me.bank_gold - after.bank_gold),
               me.experience - after.experience))
        return true;
    chronicle(call, m, player::Happening::tribute_paid, m.claim.gold);
    me = after;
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
    PlayerState after = me, echo = m.echo;
    double amount = pay_over(echo, after);
    if (!claim(call, m, league::Outcome::tribute_taken, after.gold - me.gold, after.experience - me.experience)) return;
    door::send_line(call, "He humbly offers tribute to you.");
    door::send_line(call, "Adding to your purse " + door::number_text(amount));
    me = after;
    chronicle(call, m, player::Happening::tribute_taken, static_cast<long long>(amount));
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
    Meeting m{*here, echo_of(here->character), {}, {}, false};
    const std::string& id = m.champion.character.id;
    // Met on another node right now: passed over, as a held noble is.
    auto hold = platform::FileLock::try_lock_transient(league::champion_lock_path(call.folder, id));
    if (!hold) return true;
    // Claimed for the day he was laid for, though the call has passed midnight.
    const std::string& day = m.champion.date;
    if (league::met_already(call.folder, id, day)) {
        remove_marker(call);
        gone(call, id);
        return true;
    }
    std::string problem;
    auto league = league::read_league(call.folder, problem, league::StateReading::what_a_meeting_needs);
    if (!league) m.unclaimable = problem.empty() ? call.path("league") + " is gone" : problem;
    const auto& me = call.player();
    m.claim.season = league ? league::current_season(league->state) : "";
    m.claim.date = day;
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
    if (!m.claimed) return true;
    gone(call, id);
    // What the meeting gave or took is saved now, so a hang-up cannot undo it.
    player::save_roster(call);
    return true;
}

}  // namespace orv::combat
