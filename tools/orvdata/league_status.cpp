#include "tools/orvdata/league_status.hpp"

#include <ctime>
#include <iostream>
#include <sstream>

#include "league/importer.hpp"
#include "league/packet_frame.hpp"
#include "platform/box_files.hpp"
#include "tools/orvdata/league_files.hpp"
#include "tools/orvdata/whole_files.hpp"

namespace orv::orvdata {
namespace {

std::string age(const std::string& then, const std::string& now) {
    long long seconds = seconds_between(then, now);
    if (seconds < 120) return "just now";
    if (seconds < 2 * 3600) return std::to_string(seconds / 60) + " minutes ago";
    if (seconds < 2 * 86400) return std::to_string(seconds / 3600) + " hours ago";
    return std::to_string(seconds / 86400) + " days ago";
}

std::string duration(long long seconds) {
    if (seconds < 120) return std::to_string(seconds < 0 ? 0 : seconds) + " seconds";
    if (seconds < 2 * 3600) return std::to_string(seconds / 60) + " minutes";
    if (seconds < 2 * 86400) return std::to_string(seconds / 3600) + " hours";
    return std::to_string(seconds / 86400) + " days";
}

std::size_t packets_in(const std::string& box, long long* oldest = nullptr) {
    std::vector<std::string> names;
    std::string why;
    if (!platform::folder_names(box, names, why)) return 0;
    std::size_t count = 0;
    for (const auto& name : names) {
        if (!league::named_as_packet(name)) continue;
        ++count;
        platform::EntryFacts facts;
        if (oldest && platform::entry_facts(box + "/" + name, facts, why) && (*oldest == 0 || facts.modified < *oldest))
            *oldest = facts.modified;
    }
    return count;
}

// A time in seconds since the epoch as a snapshot holds it.
std::string utc_text(long long seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm parts{};
    ::gmtime_r(&t, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

}  // namespace

int league_status(const std::string& door_folder) {
    OpenLeague open(door_folder);
    if (!open_league(open)) return 1;
    const auto& s = open.state;
    const league::MemberList list = league::current_list(s);
    const std::string now = utc_now();
    // Names come from other boards: gathered, then shown only as text.
    std::ostringstream out;
    out << "league " << list.league << ", season " << list.season << ", member list " << list.serial << " (coordinator "
        << list.coordinator << "); this board is " << s.board << "\n";
    for (const auto& board : list.boards) {
        out << board.code << " " << board.name << ": ";
        if (!board.active) {
            out << "retired\n";
            continue;
        }
        auto realm = s.realms.find(board.code);
        league::Frame frame;
        std::string problem;
        if (board.code == s.board) {
            if (realm != s.realms.end() && league::read_frame(realm->second, frame, problem))
                out << "this board; snapshot " << frame.header.number << " exported " << s.exported << ", "
                    << age(s.exported, now) << "\n";
            else out << "this board; nothing exported yet in this season\n";
            continue;
        }
        auto heard = s.heard.find(board.code);
        if (heard == s.heard.end()) {
            out << "nothing accepted yet\n";
            continue;
        }
        const auto& h = heard->second;
        out << "last accepted " << h.last << " at " << h.when << ", " << age(h.when, now);
        if (auto trip = s.round_trips.find(board.code); trip != s.round_trips.end())
            out << "; round trip " << duration(trip->second.second) << " (claim " << trip->second.first << ")";
        if (realm == s.realms.end()) out << "; nothing of this season yet";
        if (h.missing > 0) {
            out << "; " << h.missing << " never arrived (";
            for (std::size_t i = 0; i < h.gaps.size(); ++i) {
                out << (i ? ", " : "") << h.gaps[i].first;
                if (h.gaps[i].second != h.gaps[i].first) out << '-' << h.gaps[i].second;
            }
            out << ")";
        }
        out << "\n";
    }
    for (const auto& link : s.links) {
        long long oldest = 0;
        const std::size_t waiting = packets_in(link.outbox, &oldest);
        out << "link " << link.code << " (" << link.address << "): " << waiting << " waiting to be sent";
        if (waiting > 0) out << " (the oldest since " << utc_text(oldest) << ", " << age(utc_text(oldest), now) << ")";
        out << ", " << packets_in(link.inbox) << " received and not yet read\n";
    }
    std::vector<std::string> names;
    std::string why;
    if (platform::folder_names(open.folder.set_aside(), names, why)) {
        std::size_t count = 0;
        for (const auto& name : names) {
            if (!name.ends_with(".why")) continue;
            std::string reason;
            read_start(open.folder.set_aside() + "/" + name, 4096, reason, &why);
            if (!reason.empty() && reason.back() == '\n') reason.pop_back();
            if (count++ == 0) out << "set aside in " << open.folder.set_aside() << ":\n";
            out << "  " << name.substr(0, name.size() - 4) << ": " << reason << "\n";
        }
        if (count == 0) out << "nothing set aside\n";
    } else {
        out << "nothing set aside\n";
    }
    std::cout << terminal_lines(out.str());
    return 0;
}

}  // namespace orv::orvdata
