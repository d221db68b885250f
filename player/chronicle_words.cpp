#include "player/chronicle_words.hpp"

#include "player/name_tables.hpp"

namespace orv::player {
namespace {

std::string who(const Party& p) { return NameTables::title(p.level) + " " + (p.name.empty() ? "?" : p.name); }

std::string other(const Event& e) {
    return e.realm.empty() ? who(e.object) : who(e.object) + " of the realm of " + e.realm;
}

std::string gold(long long amount) { return std::to_string(amount) + " gold"; }

std::string cause_of_death(const Event& e) {
    if (e.cause == "monster") return "was slain by wandering " + (e.what.empty() ? "beasts" : e.what);
    if (e.cause == "chest") return "was slain by a trapped chest";
    if (e.cause == "potion") return "was slain by a foul potion";
    if (e.cause == "hunger") return "died of starvation";
    if (e.cause == "thirst") return "died of thirst";
    return "fell in the wilds";
}

}  // namespace

std::string realm_line(const Event& e) {
    const std::string s = who(e.subject);
    switch (e.kind) {
    case Happening::entered: return s + " entered the Great Hall.";
    case Happening::slain: return s + " " + cause_of_death(e) + ".";
    case Happening::tribute_taken: return other(e) + " paid " + s + " " + gold(e.amount) + " in tribute.";
    case Happening::tribute_paid: return s + " paid " + other(e) + " " + gold(e.amount) + " in tribute.";
    case Happening::slew: return s + " slew " + other(e) + ".";
    case Happening::slain_by: return s + " fell upon " + other(e) + " and was slain.";
    case Happening::homestead: return s + " founded a homestead.";
    case Happening::level: return s + " reached level " + std::to_string(e.amount) + ".";
    case Happening::seen: break;
    }
    return {};
}

bool told_to_object(const Event& e) {
    switch (e.kind) {
    case Happening::tribute_taken:
    case Happening::tribute_paid:
    case Happening::slew:
    case Happening::slain_by: return e.realm.empty() && !e.object.owner.empty();
    default: return false;
    }
}

std::string away_line(const Event& e) {
    const std::string s = who(e.subject);
    switch (e.kind) {
    case Happening::tribute_taken: return s + " met thee, and thou didst pay " + gold(e.amount) + " in tribute.";
    case Happening::tribute_paid: return s + " met thee, and paid thee " + gold(e.amount) + " in tribute.";
    case Happening::slew: return s + " fell upon thee, and thou wert slain.";
    case Happening::slain_by: return s + " fell upon thee, and fell by thy hand.";
    default: return {};
    }
}

}  // namespace orv::player
