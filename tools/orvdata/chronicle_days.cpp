#include "tools/orvdata/chronicle_days.hpp"

#include <algorithm>
#include <tuple>

#include "league/chronicle_packet.hpp"
#include "league/member_list.hpp"
#include "platform/error.hpp"
#include "platform/files.hpp"
#include "platform/folders.hpp"
#include "player/chronicle.hpp"
#include "player/chronicle_words.hpp"
#include "tools/orvdata/league_files.hpp"

namespace orv::orvdata {
namespace {

bool realm_day(const std::string& door_folder, const std::string& date, ChronicleDay& day, std::string& problem) {
    day = ChronicleDay{"The Chronicle of Orvanth", date, {}};
    std::vector<player::Event> events;
    try {
        events = player::read_chronicle(door_folder);
    } catch (const platform::DoorError& failure) {
        problem = player::chronicle_path(door_folder) + ": " + platform::failure_detail(failure);
        return false;
    }
    for (const auto& e : events)
        if (e.date == date && e.kind != player::Happening::seen)
            day.lines.push_back({e.time, {}, player::realm_line(e)});
    return true;
}

// Every realm's events of the day from the chronicles the league accepted,
// this board's own as it last sent it: in order of time, then of board,
// then as each board chronicled them, so every board prints the same bytes.
bool league_day(OpenLeague& open, const std::string& date, ChronicleDay& day) {
    const league::MemberList list = league::current_list(open.state);
    day = ChronicleDay{"The Chronicle of " + list.league, date, {}};
    struct Told {
        std::string time, origin;
        std::size_t order;
        ChronicleLine line;
    };
    std::vector<Told> told;
    for (const auto& [origin, bytes] : open.state.chronicles) {
        league::Frame frame;
        league::ChroniclePacket packet;
        std::string problem;
        const league::Board* board = list.board(origin);
        if (!board || !league::read_frame(bytes, frame, problem) ||
            !league::read_chronicle_packet(frame, packet, problem) || packet.season != list.season)
            continue;
        for (std::size_t i = 0; i < packet.events.size(); ++i) {
            const auto& e = packet.events[i];
            if (e.date == date) told.push_back({e.time, origin, i, {e.time, board->name, player::realm_line(e)}});
        }
    }
    std::sort(told.begin(), told.end(), [](const Told& a, const Told& b) {
        return std::tie(a.time, a.origin, a.order) < std::tie(b.time, b.origin, b.order);
    });
    for (auto& t : told) day.lines.push_back(std::move(t.line));
    return true;
}

}  // namespace

bool chronicle_day(const std::string& door_folder, const std::string& date, ChronicleDay& day, std::string& problem) {
    const league::LeagueFolder folder(door_folder);
    if (!platform::names_anything(folder.state())) return realm_day(door_folder, date, day, problem);
    OpenLeague open(door_folder);
    if (!open_league(open)) {
        problem = "the league's state is not read (above)";
        return false;
    }
    return league_day(open, date, day);
}

}  // namespace orv::orvdata
