#include "tools/orvdata/league_status.hpp"

#include <iostream>
#include <sstream>

#include "league/importer.hpp"
#include "league/packet_frame.hpp"
#include "tools/orvdata/league_files.hpp"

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

// What a box holds, for the status: none when it cannot be read.
BoxPackets box(const std::string& path) {
    BoxPackets packets;
    std::string why;
    packets_in(path, packets, why);
    return packets;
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
    auto caught = [&](const std::string& code) {
        auto disputed = s.disputed.find(code);
        if (disputed == s.disputed.end() || disputed->second.empty()) return std::string();
        std::string text = "; CAUGHT signing two versions of claim";
        if (disputed->second.size() > 1) text += "s";
        for (auto n : disputed->second) {
            text += ' ';
            text += std::to_string(n);
        }
        text += ", which count for nothing";
        if (code == s.board) text += " (a league/ restored from a backup, or another using this board's key?)";
        return text;
    };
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
                    << age(s.exported, now) << caught(board.code) << "\n";
            else out << "this board; nothing exported yet in this season" << caught(board.code) << "\n";
            continue;
        }
        auto heard = s.heard.find(board.code);
        if (heard == s.heard.end()) {
            out << "nothing accepted yet\n";
            continue;
        }
        const auto& h = heard->second;
        out << "last accepted " << h.last << " at " << h.when << ", " << age(h.when, now);
        if (is_quiet(s, board.code, now)) out << "; quiet: this board's claims do not wait for it";
        out << caught(board.code);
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
        const BoxPackets waiting = box(link.outbox);
        out << "link " << link.code << " (" << link.address << "): " << waiting.count << " waiting to be sent";
        if (waiting.count > 0)
            out << " (the oldest since " << utc_text(waiting.oldest) << ", " << age(utc_text(waiting.oldest), now)
                << ")";
        out << ", " << box(link.inbox).count << " received and not yet read\n";
    }
    const auto aside = set_aside_entries(open.folder);
    if (aside.empty()) out << "nothing set aside\n";
    else out << "set aside in " << open.folder.set_aside() << ":\n";
    for (const auto& entry : aside) out << "  " << entry.name << ": " << entry.reason << "\n";
    std::cout << terminal_lines(out.str());
    return 0;
}

}  // namespace orv::orvdata
