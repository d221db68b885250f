#include "league/league_files.hpp"

#include <algorithm>

#include "platform/error.hpp"
#include "platform/file_lock.hpp"
#include "platform/files.hpp"
#include "platform/folders.hpp"

namespace orv::league {
namespace {

constexpr std::size_t journal_limit = 4 << 20;

bool read_claims(const std::string& door_folder, std::vector<Claim>& claims, std::string& problem) {
    const std::string path = journal_path(door_folder);
    claims.clear();
    if (!platform::names_anything(path)) return true;
    try {
        std::string bytes = platform::read_prefix(path, journal_limit + 1);
        if (bytes.size() > journal_limit || !read_journal(bytes, claims, problem)) {
            if (problem.empty()) problem = "it is larger than a journal grows";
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

std::optional<LeagueView> read_league(const std::string& door_folder, std::string& problem) {
    const LeagueFolder folder(door_folder);
    problem.clear();
    if (!platform::is_folder(folder.path) || !platform::names_anything(folder.state())) return std::nullopt;
    LeagueView view;
    try {
        std::string bytes = platform::read_prefix(folder.state(), 64 << 20);
        if (!read_state(bytes, view.state, problem)) {
            problem = folder.state() + ": " + problem;
            return std::nullopt;
        }
    } catch (const platform::DoorError& failure) {
        problem = folder.state() + ": " + platform::failure_detail(failure);
        return std::nullopt;
    }
    if (!read_claims(door_folder, view.claims, problem)) return std::nullopt;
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
    if (!read_claims(door_folder, claims, problem)) return false;
    if (met_on(claims, claim.date).contains(claim.champion_id)) return false;
    claim.number = std::max(claims.empty() ? 1 : claims.back().number + 1, at_least);
    claims.push_back(std::move(claim));
    try {
        platform::replace_file(path, journal_text(claims));
    } catch (const platform::DoorError& failure) {
        problem = path + ": " + platform::failure_detail(failure);
        return false;
    }
    return true;
}

}  // namespace orv::league
