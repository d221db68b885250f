/*
 * Computes the league's hall as one string and changes nothing in the state. league_hall takes the
 * current member list, collects the active boards with their kept snapshots, counts victories and
 * defeats from the claims, and gives all three to text_hall or page_hall. Both layouts call ranked
 * twice, once for the living and once for the slain. The ranked entries point into the vector of
 * realms, so that vector must stay alive and unchanged while a hall is laid out.
 */
#include "tools/orvdata/league_hall.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <cstdio>
#include <vector>

#include "door/text.hpp"
#include "league/importer.hpp"
#include "league/snapshot.hpp"
#include "player/name_tables.hpp"
#include "tools/orvdata/bulletin.hpp"

namespace orv::orvdata {
namespace {

// An active board of the member list. When heard is false there is no kept snapshot, and the hall
// still names the board among the realms.
struct Realm {
    league::Board board;
    bool heard = false;
    league::Snapshot snapshot;
};

// The pointers lead into the realms given to ranked; copying that vector elsewhere or adding to it
// would leave them behind.
struct Ranked {
    const league::RealmCharacter* character;
    const Realm* realm;
    int won = 0, lost = 0;
};

// Victories and defeats in other realms, from every board's claims; a claim
// about a character who is no longer in his realm (a new one in his slot, a
// new season) counts for nobody.
std::map<std::string, std::pair<int, int>> records(const league::LeagueState& state, const std::vector<Realm>& realms) {
    // Identities from the snapshots of active boards, the slain included, so a fallen character
    // still counts as an opponent.
    std::set<std::string> present;
    for (const auto& realm : realms)
        for (const auto& c : realm.snapshot.characters) present.insert(c.id);
    // For each identity the victories come first and the defeats second.
    std::map<std::string, std::pair<int, int>> out;
    for (const auto& [origin, claims] : state.claims)
        for (const auto& [number, claim] : claims) {
            // These two outcomes are the caller's victories; any other counts for the champion.
            // With tribute_taken the caller gains one victory and the champion one defeat.
            bool caller_won =
                claim.outcome == league::Outcome::champion_slain || claim.outcome == league::Outcome::tribute_taken;
            const std::string& winner = caller_won ? claim.caller_id : claim.champion_id;
            const std::string& loser = caller_won ? claim.champion_id : claim.caller_id;
            // Both must be present: when the loser has gone, the winner loses this victory as
            // well.
            if (!present.contains(winner) || !present.contains(loser)) continue;
            ++out[winner].first;
            ++out[loser].second;
        }
    return out;
}

std::vector<Realm> realms_of(const league::LeagueState& state, const league::MemberList& list) {
    std::vector<Realm> realms;
    for (const auto& board : list.boards) {
        // A retired board's realm leaves the hall altogether, and claims that touch its characters
        // then fail the test in records.
        if (!board.active) continue;
        Realm realm{board, false, {}};
        realm.heard = league::kept_snapshot(state, board.code, realm.snapshot);
        realms.push_back(std::move(realm));
    }
    // Sorted by code, so that the order of the member list does not show in the hall.
    std::sort(realms.begin(), realms.end(), [](const Realm& a, const Realm& b) { return a.board.code < b.board.code; });
    return realms;
}

// Experience first, then level; ties go by realm and identity, the same on
// every board.
std::vector<Ranked> ranked(const std::vector<Realm>& realms, bool slain,
                           const std::map<std::string, std::pair<int, int>>& record) {
    std::vector<Ranked> out;
    for (const auto& realm : realms)
        for (const auto& c : realm.snapshot.characters)
            if (c.slain == slain) {
                // A character no counted claim names has no entry and shows 0 and 0.
                auto r = record.find(c.id);
                out.push_back(
                    {&c, &realm, r != record.end() ? r->second.first : 0, r != record.end() ? r->second.second : 0});
            }
    // With equal experience of 900, level 5 stands before level 4. The identity decides last
    // because std::sort promises no order among equals, and boards with the same snapshots could
    // otherwise print different bytes.
    std::sort(out.begin(), out.end(), [](const Ranked& a, const Ranked& b) {
        const auto &x = *a.character, &y = *b.character;
        if (x.experience != y.experience) return x.experience > y.experience;
        if (x.level != y.level) return x.level > y.level;
        return x.id < y.id;
    });
    return out;
}

// Names go through this in the text halls; the page uses html_text instead.
std::string shown(const std::string& text) { return door::shown_text(text); }

// Cuts the fixed form of a snapshot's time: "1970-01-02T03:04:05Z" becomes "1970-01-02 03:04 UTC".
// The text needs at least 11 characters, or substr throws, so it is called only for realms that
// were heard.
std::string when(const league::Snapshot& s) { return s.made.substr(0, 10) + " " + s.made.substr(11, 5) + " UTC"; }

// The values pass through C's variable arguments: strings must be given as c_str() and numbers
// must match the format. A result longer than 255 characters is cut.
std::string row(const char* format, auto... values) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

// Serves both text styles. Without ansi the colour and reset strings are empty, so the two halls
// differ only in their escape sequences.
std::string text_hall(const league::MemberList& list, const std::vector<Realm>& realms,
                      const std::map<std::string, std::pair<int, int>>& record, bool ansi) {
    // The code is the last digit of the ANSI foreground colour, on black: colour(6) gives 36;40,
    // cyan, and colour(1) gives 31;40, red.
    auto colour = [&](int code) { return ansi ? "\x1b[3" + std::to_string(code) + ";40m" : std::string(); };
    const std::string reset = ansi ? "\x1b[0m" : "";
    std::string out = colour(6) + "The Great Hall of the league " + shown(list.league) + ", season " + list.season +
                      reset + "\r\n\r\n";
    // The widths here and in the rows below must change together, or the headings no longer stand
    // over their columns.
    out += colour(3) +
           row("%-20s %-13s %5s %10s %6s %6s %-5s %3s %4s %s", "Name", "Title", "Level", "Experience", "Gold", "Bank",
               "F/F", "Won", "Lost", "Realm") +
           reset + "\r\n";
    auto living = ranked(realms, false, record);
    for (const auto& r : living) {
        const auto& c = *r.character;
        // The precision .20 cuts a long name, so that it cannot push the columns after it. Numbers
        // are not cut: one wider than its column shifts the rest of its line.
        out += colour(7) +
               row("%-20.20s %-13s %5d %10d %6d %6d %-5s %3d %4d %.20s", shown(c.name).c_str(),
                   player::NameTables::title(c.level).c_str(), c.level, c.experience, c.gold, c.bank_gold,
                   c.fights ? "Fight" : "Flee", r.won, r.lost, shown(r.realm->board.name).c_str()) +
               reset + "\r\n";
    }
    if (living.empty()) out += colour(7) + "No one walks the league's realms." + reset + "\r\n";
    out += "\r\n" + colour(6) + "The realms" + reset + "\r\n";
    for (const auto& realm : realms)
        out +=
            colour(7) +
            row("%s %-40s %s", realm.board.code.c_str(), shown(realm.board.name).c_str(),
                realm.heard
                    ? ("snapshot " + std::to_string(realm.snapshot.sequence) + " made " + when(realm.snapshot)).c_str()
                    : "no snapshot yet") +
            reset + "\r\n";
    // The same order as the living; the heading is left out when nobody has fallen.
    auto fallen = ranked(realms, true, record);
    if (!fallen.empty()) out += "\r\n" + colour(1) + "The fallen" + reset + "\r\n";
    for (const auto& r : fallen)
        out += colour(5) + shown(r.character->name) + " of " + shown(r.realm->board.name) + " has fallen." + reset +
               "\r\n";
    return out;
}

// The same sections as text_hall, in the same order, as an HTML page. Names are not cut here,
// since the table sizes its own columns.
std::string page_hall(const league::MemberList& list, const std::vector<Realm>& realms,
                      const std::map<std::string, std::pair<int, int>>& record) {
    std::string out = page_head("The Great Hall of the league " + list.league + ", season " + list.season);
    auto living = ranked(realms, false, record);
    if (living.empty()) {
        out += "<p>No one walks the league's realms.</p>\n";
    } else {
        out +=
            "<table>\n<tr><th>Name</th><th>Title</th><th>Level</th><th>Experience</th><th>Gold</th><th>Bank</th>"
            "<th>F/F</th><th>Won</th><th>Lost</th><th>Realm</th></tr>\n";
        for (const auto& r : living) {
            const auto& c = *r.character;
            // Names are written by other boards, so html_text keeps a character such as "<" in
            // them from being read as markup.
            out += "<tr><td>" + html_text(c.name) + "</td><td>" + html_text(player::NameTables::title(c.level)) +
                   "</td><td class=\"n\">" + std::to_string(c.level) + "</td><td class=\"n\">" +
                   std::to_string(c.experience) + "</td><td class=\"n\">" + std::to_string(c.gold) +
                   "</td><td class=\"n\">" + std::to_string(c.bank_gold) + "</td><td>" + (c.fights ? "Fight" : "Flee") +
                   "</td><td class=\"n\">" + std::to_string(r.won) + "</td><td class=\"n\">" + std::to_string(r.lost) +
                   "</td><td>" + html_text(r.realm->board.name) + "</td></tr>\n";
        }
        out += "</table>\n";
    }
    // This table lists each active board, also one without a snapshot, so it can have rows when
    // nobody walks the realms.
    out += "<h2>The realms</h2>\n<table>\n";
    for (const auto& realm : realms)
        out += "<tr><td>" + realm.board.code + "</td><td>" + html_text(realm.board.name) + "</td><td>" +
               (realm.heard ? "snapshot " + std::to_string(realm.snapshot.sequence) + " made " + when(realm.snapshot)
                            : std::string("no snapshot yet")) +
               "</td></tr>\n";
    out += "</table>\n";
    auto fallen = ranked(realms, true, record);
    // The heading and the list come together or not at all, which avoids an empty list.
    if (!fallen.empty()) {
        out += "<h2>The fallen</h2>\n<ul>\n";
        for (const auto& r : fallen)
            out +=
                "<li>" + html_text(r.character->name) + " of " + html_text(r.realm->board.name) + " has fallen.</li>\n";
        out += "</ul>\n";
    }
    // Closes the body and html elements, which page_head is relied on to have opened.
    return out + "</body>\n</html>\n";
}

}  // namespace

std::string league_hall(const league::LeagueState& state, HallStyle style) {
    const league::MemberList list = league::current_list(state);
    const auto realms = realms_of(state, list);
    // Comes after realms_of, because a claim counts only for characters found in those realms.
    // Both layouts get the same record, so the figures agree in every style.
    const auto record = records(state, realms);
    return style == HallStyle::html ? page_hall(list, realms, record)
                                    : text_hall(list, realms, record, style == HallStyle::ansi);
}

}  // namespace orv::orvdata
