#include "tools/orvdata/league_files.hpp"

#include <cstdio>

#include <iostream>

#include "league/vocabulary.hpp"
#include "league/packet_frame.hpp"
#include "platform/box_files.hpp"
#include "platform/error.hpp"
#include "platform/folders.hpp"
#include "platform/system_log.hpp"
#include "tools/orvdata/whole_files.hpp"
#include "tools/orvdata/tool_clock.hpp"

namespace orv::orvdata {
namespace {

// Another run may hold the lock while it reads a full box; a command waits
// for it rather than fail.
constexpr double lock_wait_seconds = 300;

bool take_lock(OpenLeague& open) {
    try {
        open.lock =
            std::make_unique<platform::FileLock>(open.folder.lock(), std::function<void()>{}, lock_wait_seconds);
    } catch (const platform::DoorError& failure) {
        std::cerr << "orvdata: cannot lock " << open.folder.lock() << ": " << platform::failure_detail(failure) << "\n";
        return false;
    }
    return true;
}

}  // namespace

std::string utc_text(long long seconds) {
    const platform::LocalTime t = platform::civil_from_seconds(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", t.year % 10000, t.month % 100, t.day % 100,
                  t.hour % 100, t.minute % 100, t.second % 100);
    return text;
}

std::string utc_now() { return utc_text(tool_clock().utc_seconds()); }

long long seconds_between(const std::string& earlier, const std::string& later) {
    return league::utc_seconds_of(later) - league::utc_seconds_of(earlier);
}

bool lock_new_league(OpenLeague& open) {
    std::string why;
    if (!platform::make_folder(open.folder.path, false, why)) {
        std::cerr << "orvdata: cannot make " << open.folder.path << ": " << why << "\n";
        return false;
    }
    return take_lock(open);
}

bool open_league(OpenLeague& open) {
    if (!platform::is_folder(open.folder.path)) {
        std::cerr << "orvdata: " << open.folder.path
                  << " is missing: this door folder is in no league (orvdata league new or join sets one up)\n";
        return false;
    }
    if (!take_lock(open)) return false;
    std::string bytes, why, problem;
    if (!read_whole(open.folder.state(), bytes, &why)) {
        std::cerr << "orvdata: cannot read " << open.folder.state() << ": " << why
                  << (platform::names_anything(open.folder.state())
                          ? "\n"
                          : " (orvdata league new or join sets a league up)\n");
        return false;
    }
    if (!league::read_state(bytes, open.state, problem)) {
        std::cerr << "orvdata: " << open.folder.state() << ": " << problem << "\n";
        return false;
    }
    return true;
}

bool save_league(OpenLeague& open) {
    std::string why;
    if (!write_whole(open.folder.state(), league::state_text(open.state), &why) ||
        !write_whole(open.folder.member_list(), open.state.members, &why)) {
        std::cerr << "orvdata: cannot write into " << open.folder.path << ": " << why << "\n";
        return false;
    }
    return true;
}

bool queue_packet(const league::Link& link, const std::string& bytes, std::string& why) {
    league::Frame frame;
    std::string problem;
    if (!league::read_frame(bytes, frame, problem)) {
        why = problem;
        return false;
    }
    return write_whole(link.outbox + "/" + league::packet_file_name(frame.header), bytes, &why);
}

void each_unsent(league::LeagueState& state,
                 const std::function<bool(const league::Link& link, const std::string& packet)>& send) {
    for (auto row = league::kinds_begin(); row != league::kinds_end(); ++row) {
        const std::string* held = row->held ? row->held(state) : nullptr;
        league::Frame frame;
        std::string problem;
        if (!held || !league::read_frame(*held, frame, problem)) continue;
        for (auto& link : state.links)
            if (link.*row->queued < frame.header.number && send(link, *held)) link.*row->queued = frame.header.number;
    }
}

bool queue_pending(OpenLeague& open) {
    bool changed = false, sound = true;
    each_unsent(open.state, [&](const league::Link& link, const std::string& packet) {
        std::string why;
        if (queue_packet(link, packet, why)) return changed = true;
        tell_sysop("league: cannot queue to link " + link.code + ": " + why);
        return sound = false;
    });
    return (!changed || save_league(open)) && sound;
}

bool packets_in(const std::string& box, BoxPackets& packets, std::string& why) {
    packets = {};
    std::vector<std::string> names;
    if (!platform::folder_names(box, names, why)) return false;
    for (const auto& name : names) {
        if (!league::named_as_packet(name)) continue;
        ++packets.count;
        platform::EntryFacts facts;
        std::string ignored;
        if (platform::entry_facts(box + "/" + name, facts, ignored) &&
            (packets.oldest == 0 || facts.modified < packets.oldest))
            packets.oldest = facts.modified;
    }
    return true;
}

std::vector<SetAsideEntry> set_aside_entries(const league::LeagueFolder& folder) {
    std::vector<SetAsideEntry> entries;
    std::vector<std::string> names;
    std::string why;
    if (!platform::folder_names(folder.set_aside(), names, why)) return entries;
    for (const auto& name : names) {
        if (!name.ends_with(".why")) continue;
        SetAsideEntry entry{name.substr(0, name.size() - 4), {}};
        read_start(folder.set_aside() + "/" + name, 4096, entry.reason, &why);
        while (!entry.reason.empty() && entry.reason.back() == '\n') entry.reason.pop_back();
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::string terminal_lines(const std::string& text) {
    std::string out;
    std::size_t from = 0;
    for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
        out += platform::printable_ascii(text.substr(from, end - from)) + "\n";
    return out + platform::printable_ascii(text.substr(from));
}

bool is_quiet(const league::LeagueState& state, const std::string& code, const std::string& now) {
    auto heard = state.heard.find(code);
    return heard == state.heard.end() || seconds_between(heard->second.when, now) > quiet_after_seconds;
}

void tell_sysop(const std::string& line) {
    std::cerr << "orvdata: " << platform::printable_ascii(line) << "\n";
    platform::log_to_system(line, "orvdata");
}

}  // namespace orv::orvdata
