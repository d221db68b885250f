#include "tools/orvdata/league_check.hpp"

#include <iostream>
#include <set>
#include <sstream>
#include <vector>

#include "league/packet_frame.hpp"
#include "platform/box_files.hpp"
#include "tools/orvdata/league_files.hpp"
#include "tools/orvdata/whole_files.hpp"

namespace orv::orvdata {
namespace {

constexpr long long a_day = 24 * 60 * 60;
// Of binkd's log, only the end is read: the latest refusals are there.
constexpr std::size_t log_tail = 256 * 1024;

std::string octal(mode_t mode) {
    std::ostringstream text;
    text << "0" << std::oct << (mode & 07777);
    return text.str();
}

struct Problems {
    std::vector<std::string> lines;
    void add(const std::string& line) { lines.push_back(line); }
};

// Packets waiting in an outbox, and since when the oldest waits.
void check_outbox(const league::Link& link, long long now, Problems& problems) {
    BoxPackets waiting;
    std::string why;
    if (!packets_in(link.outbox, waiting, why)) {
        problems.add("link " + link.code + ": its outbox " + link.outbox + " cannot be read: " + why);
        return;
    }
    if (waiting.count > 0 && now - waiting.oldest > a_day)
        problems.add("link " + link.code + " (" + link.address + "): " + std::to_string(waiting.count) +
                     " packets wait in " + link.outbox + ", the oldest for " +
                     std::to_string((now - waiting.oldest) / 3600) + " hours: binkd does not deliver them");
}

// Folders others may write, a state or key that is not the folder's owner's.
void check_modes(const OpenLeague& open, Problems& problems) {
    std::string why;
    platform::EntryFacts folder;
    if (!platform::entry_facts(open.folder.path, folder, why)) return;
    if (platform::others_may_write(folder.mode))
        problems.add(open.folder.path + " may be written by anyone (mode " + octal(folder.mode) + ")");
    for (const std::string& file : {open.folder.state(), open.folder.secret_key()}) {
        platform::EntryFacts facts;
        if (!platform::entry_facts(file, facts, why)) continue;
        if (facts.owner != folder.owner)
            problems.add(file + " belongs to user " + std::to_string(facts.owner) + ", not to " +
                         std::to_string(folder.owner) + ", who owns the league's folder");
        if (platform::others_may_write(facts.mode))
            problems.add(file + " may be written by anyone (mode " + octal(facts.mode) + ")");
    }
    platform::EntryFacts key;
    if (platform::entry_facts(open.folder.secret_key(), key, why) && (key.mode & 0077))
        problems.add(open.folder.secret_key() + " may be read by others than its owner: it must be mode 0600");
    for (const auto& link : open.state.links)
        for (const std::string& box : {link.outbox, link.inbox}) {
            platform::EntryFacts facts;
            if (platform::entry_facts(box, facts, why) && platform::others_may_write(facts.mode))
                problems.add(box + ", a box of link " + link.code + ", may be written by anyone (mode " +
                             octal(facts.mode) + ")");
        }
}

// What was set aside since the last check: league/checked keeps the names
// the last check saw there, so each is told once.
void check_set_aside(const OpenLeague& open, Problems& problems) {
    const std::string checked = open.folder.path + "/checked";
    std::string seen_text, why;
    read_start(checked, 1 << 20, seen_text, &why);
    std::set<std::string> seen;
    std::istringstream seen_lines(seen_text);
    for (std::string line; std::getline(seen_lines, line);) seen.insert(line);
    std::size_t count = 0;
    std::string latest, latest_reason, now_seen;
    for (const auto& entry : set_aside_entries(open.folder)) {
        now_seen += entry.name + "\n";
        if (seen.contains(entry.name)) continue;
        const std::string when = entry.reason.substr(0, entry.reason.find(' '));
        ++count;
        if (when >= latest) {
            latest = when;
            latest_reason = entry.name + ": " + entry.reason.substr(entry.reason.find(' ') + 1);
        }
    }
    if (count > 0)
        problems.add(std::to_string(count) + " packets set aside since the last check; the latest, " + latest_reason);
    write_whole(checked, now_seen, &why);
}

// binkd's last refusal of each link, where its log can be read.
void check_binkd_log(const OpenLeague& open, const std::string& log, Problems& problems) {
    if (log.empty()) return;
    std::string text, why;
    platform::EntryFacts facts;
    if (!platform::entry_facts(log, facts, why) || !read_start(log, 1 << 26, text, &why)) {
        problems.add("binkd's log " + log + " cannot be read: " + why);
        return;
    }
    if (text.size() > log_tail) text.erase(0, text.size() - log_tail);
    for (const auto& link : open.state.links) {
        std::string refusal;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            bool about_link = line.find(link.address) != std::string::npos;
            bool refused = line.find("password") != std::string::npos || line.find("refused") != std::string::npos ||
                           line.find("failed") != std::string::npos || line.find("error") != std::string::npos;
            if (about_link && refused) refusal = line;
            // A later session that worked: binkd ends one with "done (to ADDRESS, OK, ...".
            if (about_link && line.find("done (") != std::string::npos && line.find(", OK") != std::string::npos)
                refusal.clear();
        }
        if (!refusal.empty()) problems.add("link " + link.code + ": binkd's last word on it: " + refusal);
    }
}

}  // namespace

int league_check(const LeagueCheck& check) {
    if (check.silent_days.empty() || check.silent_days.size() > 4 ||
        check.silent_days.find_first_not_of("0123456789") != std::string::npos || std::stoi(check.silent_days) < 1) {
        std::cerr << "orvdata: --silent takes a whole number of days, 1 or more: " << check.silent_days << "\n";
        return 2;
    }
    OpenLeague open(check.door_folder);
    if (!open_league(open)) return 1;
    const std::string now_text = utc_now();
    const long long now = seconds_between("1970-01-01T00:00:00Z", now_text);
    const long long silent = std::stoll(check.silent_days) * a_day;
    Problems problems;
    const league::MemberList list = league::current_list(open.state);
    for (const auto& board : list.boards) {
        if (!board.active || board.code == open.state.board) continue;
        auto heard = open.state.heard.find(board.code);
        if (heard != open.state.heard.end() && seconds_between(heard->second.when, now_text) > silent)
            problems.add("board " + board.code + " " + board.name + " is silent: nothing came from it since " +
                         heard->second.when);
    }
    for (const auto& link : open.state.links) check_outbox(link, now, problems);
    check_set_aside(open, problems);
    check_modes(open, problems);
    check_binkd_log(open, check.binkd_log, problems);
    std::ostringstream out;
    for (const auto& line : problems.lines) out << line << "\n";
    if (problems.lines.empty()) out << "no problems\n";
    std::cout << terminal_lines(out.str());
    return problems.lines.empty() ? 0 : 1;
}

}  // namespace orv::orvdata
