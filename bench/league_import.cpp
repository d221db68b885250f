// A league of a hundred boards, made here with keys of its own: the hub's
// run over 99 boards' new snapshots, and then an ordinary board's run over
// the one bundle the hub sent it. Prints the CPU each run took, the files
// the hub wrote and how often the board wrote its state, beside the goals.

#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "league/board_keys.hpp"
#include "league/league_state.hpp"
#include "league/member_list.hpp"
#include "league/snapshot.hpp"
#include "platform/clock.hpp"
#include "platform/file_calls.hpp"
#include "tests/support/harness.hpp"
#include "tools/orvdata/league_run.hpp"

namespace fs = std::filesystem;
using namespace orv;

namespace {

double cpu_now() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

int state_writes = 0;
int counting_rename(const char* from, const char* to) {
    if (std::string(to).ends_with("/league/state")) ++state_writes;
    return platform::system_file_calls().rename(from, to);
}

std::string code_of(int i) { return std::to_string(101 + i); }

struct Board {
    std::string code, folder, secret_text, public_key;
    std::unique_ptr<league::SecretKey> key = std::make_unique<league::SecretKey>();
};

league::RealmCharacter knight(const std::string& code, int slot) {
    league::RealmCharacter c;
    c.id = code + "." + std::to_string(slot) + ".1";
    c.name = "KNIGHT" + std::to_string(slot) + "OF" + code;
    c.level = 3;
    c.experience = 2500;
    c.gold = 120;
    c.bank_gold = 300;
    c.strength = 40;
    c.dexterity = 30;
    c.constitution = 35;
    c.hit_points = 20;
    c.weapon = 2;
    return c;
}

std::string utc_text(long long seconds) {
    const platform::LocalTime t = platform::civil_from_seconds(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

// A board's folder in a league: its state with links to `links`, its key.
void make_board(const Board& b, const std::string& members, const std::string& coordinator,
                const std::vector<std::string>& links, const std::string& spool) {
    fs::create_directories(b.folder + "/league");
    std::ofstream(b.folder + "/Herodb", std::ios::binary) << test::roster_bytes();
    league::LeagueState s;
    s.board = b.code;
    s.coordinator_key = coordinator;
    s.members = members;
    for (const auto& link : links) {
        const std::string boxes = spool + "/" + link;
        fs::create_directories(boxes + "/out");
        fs::create_directories(boxes + "/in");
        s.links.push_back({link, "2:5020/" + link, boxes + "/out", boxes + "/in", 0, 1});
    }
    std::ofstream(b.folder + "/league/state") << league::state_text(s);
    const std::string key = b.folder + "/league/board.key";
    std::ofstream(key) << b.secret_text;
    ::chmod(key.c_str(), 0600);
}

std::size_t files_in(const std::string& folder) {
    std::size_t n = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) n += entry.is_regular_file();
    return n;
}

}  // namespace

struct Figures {
    double hub_cpu = 0, leaf_cpu = 0;
    std::size_t sent = 0, realms = 0;
    int state_writes = 0, status = 0;
};

// A league of `boards`: the hub's run over the others' new snapshots, then
// the leaf's run over the hub's bundle for it.
Figures league_of(int boards) {
    state_writes = 0;
    test::TempFolder top;
    platform::SystemClock clock;
    std::vector<Board> all(boards);
    league::MemberList list{"Bench League", "S1", "101", 1, {}, {}, {}};
    for (int i = 0; i < boards; ++i) {
        Board& b = all[static_cast<std::size_t>(i)];
        b.code = code_of(i);
        b.folder = top.file("board-" + b.code);
        league::make_key_pair(b.secret_text, b.public_key);
        league::secret_key_from_text(b.secret_text, *b.key);
        list.boards.push_back({b.code, "2:5020/" + b.code, "Board " + b.code, b.public_key, true});
    }
    std::string members = league::member_list_text(list);
    members += league::signature_line(all[0].key->sign(members));
    std::vector<std::string> leaves;
    for (int i = 1; i < boards; ++i) leaves.push_back(code_of(i));
    const std::string hub_spool = top.file("spool-hub"), leaf_spool = top.file("spool-leaf");
    make_board(all[0], members, all[0].public_key, leaves, hub_spool);
    make_board(all[1], members, all[0].public_key, {"101"}, leaf_spool);

    // Every leaf's new snapshot of ten characters in the hub's inbox for it.
    const long long now = clock.utc_seconds();
    for (int i = 1; i < boards; ++i) {
        const Board& b = all[static_cast<std::size_t>(i)];
        league::Snapshot s;
        s.league = list.league;
        s.season = list.season;
        s.origin = b.code;
        s.made = utc_text(now);
        s.sequence = static_cast<std::uint64_t>(clock.utc_milliseconds());
        for (int slot = 1; slot <= 10; ++slot) s.characters.push_back(knight(b.code, slot));
        std::string text = league::snapshot_text(s);
        text += league::signature_line(b.key->sign(text));
        std::ofstream(hub_spool + "/" + b.code + "/in/orv-" + b.code + "-" + std::to_string(s.sequence) + ".snap")
            << text;
    }

    std::fprintf(stderr, "(the runs' own lines for the sysop follow, if any)\n");
    double before = cpu_now();
    const int hub_status = orvdata::run_league(all[0].folder);
    const double hub_cpu = cpu_now() - before;
    std::size_t sent = 0;
    for (const auto& leaf : leaves) sent += files_in(hub_spool + "/" + leaf + "/out");

    // The hub's bundle for board 102 reaches it.
    for (const auto& entry : fs::directory_iterator(hub_spool + "/102/out"))
        fs::rename(entry.path(), leaf_spool + "/101/in/" + entry.path().filename().string());
    platform::file_calls().rename = counting_rename;
    before = cpu_now();
    const int leaf_status = orvdata::run_league(all[1].folder);
    const double leaf_cpu = cpu_now() - before;
    platform::file_calls() = platform::system_file_calls();

    league::LeagueState leaf_state;
    std::string problem, bytes;
    std::ifstream in(all[1].folder + "/league/state");
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    league::read_state(bytes, leaf_state, problem);

    return {
        hub_cpu, leaf_cpu, sent, leaf_state.realms.size(), state_writes, hub_status == 0 && leaf_status == 0 ? 0 : 1};
}

int main() {
    // Ten boards first, as the reference in the same run: work that grows
    // with the boards is ten times as much at a hundred, with their square
    // a hundred times.
    const Figures ten = league_of(10), hundred = league_of(100);
    std::printf(
        "league_import: a hub's run over 99 boards' new snapshots: %.3f s CPU, %zu files sent; over 9: %.3f s, "
        "%zu files; %.1fx the CPU for 11x the snapshots (goal: at most 0.5 s and 198 files, growing with the "
        "boards, not their square; status %d %d)\n",
        hundred.hub_cpu, hundred.sent, ten.hub_cpu, ten.sent, hundred.hub_cpu / ten.hub_cpu, hundred.status,
        ten.status);
    std::printf(
        "league_import: an ordinary board's run over the hub's bundle: %.1f ms CPU for 99 realms, %.1f ms for 9 "
        "(%.1fx), %zu realms taken, the state written %d time(s) (goal: at most 50 ms, once)\n",
        hundred.leaf_cpu * 1000, ten.leaf_cpu * 1000, hundred.leaf_cpu / ten.leaf_cpu, hundred.realms,
        hundred.state_writes);
    return hundred.status == 0 && ten.status == 0 ? 0 : 1;
}
