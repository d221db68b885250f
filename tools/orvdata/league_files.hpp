#pragma once
// The league's folder as the tool holds it: locked for the whole command,
// read once, saved whole by the same replace as Herodb.

#include <memory>
#include <functional>
#include <string>
#include <vector>

#include "league/league_state.hpp"
#include "league/member_list.hpp"
#include "platform/file_lock.hpp"

namespace orv::orvdata {

struct OpenLeague {
    explicit OpenLeague(const std::string& door_folder) : folder(door_folder) {}
    league::LeagueFolder folder;
    std::unique_ptr<platform::FileLock> lock;
    league::LeagueState state;
};

// The time now, UTC, as a snapshot holds it; and a time in seconds since
// the epoch the same way.
std::string utc_now();
std::string utc_text(long long seconds);
// Seconds from one such time to another.
long long seconds_between(const std::string& earlier, const std::string& later);

// Takes the league's lock and reads its state; false, with one line on
// standard error, when league/ is missing, not a league this tool set up,
// or unreadable.
bool open_league(OpenLeague& open);
// Takes the lock of a league/ that is only being made.
bool lock_new_league(OpenLeague& open);
// Replaces league/state, then league/league.lst (the list a joining sysop is
// handed); false with its line.
bool save_league(OpenLeague& open);

// Puts a packet into a link's outbox under its packet name: written under a
// dot-name and renamed, so the mailer never sends half of it.
bool queue_packet(const league::Link& link, const std::string& bytes, std::string& why);
// Each of this board's own packets a link has not had yet (the member list,
// its latest snapshot, as the kind table names them), given to `send`; the
// link's note of it is raised when `send` takes it.
void each_unsent(league::LeagueState& state,
                 const std::function<bool(const league::Link& link, const std::string& packet)>& send);
// Queues to every link what it has not had yet and saves what was queued.
bool queue_pending(OpenLeague& open);

// The packets waiting in a box: how many, and when the oldest came (seconds
// since the epoch; 0 for none). False, with the reason, when the box cannot
// be read.
struct BoxPackets {
    std::size_t count = 0;
    long long oldest = 0;
};
bool packets_in(const std::string& box, BoxPackets& packets, std::string& why);

// What set-aside/ holds: each packet's name and the reason beside it.
struct SetAsideEntry {
    std::string name, reason;
};
std::vector<SetAsideEntry> set_aside_entries(const league::LeagueFolder& folder);

// A line for the sysop, on standard error and in the system log.
void tell_sysop(const std::string& line);

// A board nothing came from for this long is quiet: the others' claims do
// not wait for its acknowledgement, and status names it so.
inline constexpr long long quiet_after_seconds = 7 * 24 * 60 * 60;
bool is_quiet(const league::LeagueState& state, const std::string& code, const std::string& now);
// Lines of text for the sysop's terminal, whatever other boards put in them:
// every byte but printable ASCII and the line ends shows as "?".
std::string terminal_lines(const std::string& text);

}  // namespace orv::orvdata
