#include "league/league_files.hpp"

#include <algorithm>

#include "platform/error.hpp"
#include "platform/file_lock.hpp"
#include "platform/files.hpp"
#include "platform/folders.hpp"

namespace orv::league {
namespace {

// A call reads only the journal's end: its newest claims, which are all a
// day's meetings need (ten a date at most, and a call that passed midnight
// still asks of the day before: twenty lines of at most some 300 bytes), so
// a season's journal costs a call no more than a new one.
constexpr std::size_t journal_tail = 8 * 1024;

// The claims of the journal's end: the line the cut fell into and one an
// append left unfinished (a crash in the middle of it) are passed over.
// `unfinished` tells of the last.
bool read_claims(const std::string& door_folder, std::vector<Claim>& claims, std::string& problem,
                 bool* unfinished = nullptr) {
    const std::string path = journal_path(door_folder);
    claims.clear();
    if (unfinished) *unfinished = false;
    if (!platform::names_anything(path)) return true;
    try {
        long long offset = 0;
        std::string bytes = platform::read_suffix(path, journal_tail, offset);
        std::size_t start = 0;
        if (offset > 0) {
            start = bytes.find('\n');
            start = start == std::string::npos ? bytes.size() : start + 1;
        }
        std::size_t end = bytes.rfind('\n');
        end = end == std::string::npos ? 0 : end + 1;
        if (unfinished) *unfinished = end < bytes.size();
        std::string whole =
            offset > 0 ? journal_text({}) + bytes.substr(start, end - start) : bytes.substr(0, std::max(start, end));
        if (!read_journal(whole, claims, problem)) {
            problem = path + ": " + problem;
            return false;
        }
    } catch (const platform::DoorError& failure) {
        problem = path + ": " + platform::failure_detail(failure);
        return false;
    }
    return true;
}

}  // namespace

std::string journal_path(const std::string& door_folder) { return LeagueFolder(door_folder).path + "/journal"; }

std::string champion_lock_path(const std::string& door_folder, const std::string& champion_id) {
    return LeagueFolder(door_folder).path + "/champion-" + champion_id + ".lock";
}

std::optional<LeagueView> read_league(const std::string& door_folder, std::string& problem, StateReading reading) {
    const LeagueFolder folder(door_folder);
    problem.clear();
    if (!platform::is_folder(folder.path) || !platform::names_anything(folder.state())) return std::nullopt;
    LeagueView view;
    try {
        // The state is read only as far as what the call needs of it (the
        // list, and for a call the realms): the rest is the tool's.
        bool read = false;
        const std::string bytes = platform::read_prefix_until(folder.state(), 64 << 20, [&](std::string_view b) {
            return read = read_state(b, view.state, problem, reading);
        });
        if (!read && !read_state(bytes, view.state, problem, reading)) {
            problem = folder.state() + ": " + problem;
            return std::nullopt;
        }
    } catch (const platform::DoorError& failure) {
        problem = folder.state() + ": " + platform::failure_detail(failure);
        return std::nullopt;
    }
    if (reading != StateReading::what_a_meeting_needs && !read_claims(door_folder, view.claims, problem))
        return std::nullopt;
    return view;
}

bool met_already(const std::string& door_folder, const std::string& champion_id, const std::string& date) {
    std::vector<Claim> claims;
    std::string problem;
    platform::FileLock lock(journal_path(door_folder) + ".lock");
    // A journal that cannot be read lets no meeting be claimed.
    return !read_claims(door_folder, claims, problem) || met_on(claims, date).contains(champion_id);
}

bool add_claim(const std::string& door_folder, Claim claim, std::string& problem, std::uint64_t at_least) {
    const std::string path = journal_path(door_folder);
    platform::FileLock lock(path + ".lock");
    std::vector<Claim> claims;
    bool unfinished = false;
    if (!read_claims(door_folder, claims, problem, &unfinished)) return false;
    if (met_on(claims, claim.date).contains(claim.champion_id)) return false;
    claim.number = std::max(claims.empty() ? 1 : claims.back().number + 1, at_least);
    try {
        if (!platform::names_anything(path)) {
            platform::replace_file(path, journal_text({claim}));
        } else {
            // A line a crash left unfinished goes first, the only time the
            // journal is written whole; otherwise the claim is appended.
            if (unfinished) {
                std::string bytes = platform::read_prefix(path, std::string::npos);
                platform::replace_file(path, bytes.substr(0, bytes.rfind('\n') + 1));
            }
            platform::append_bytes(path, claim_line(claim) + "\n");
        }
    } catch (const platform::DoorError& failure) {
        problem = path + ": " + platform::failure_detail(failure);
        return false;
    }
    return true;
}

}  // namespace orv::league
