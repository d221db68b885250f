// The league of realms as sysops run it: three board folders on one machine,
// characters made by real door calls, a coordinator that is also the hub and
// two leaves, and real binkd mailers on loopback carrying the packets
// between the boxes that `orvdata league link` made.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <thread>

#include "league/league_state.hpp"
#include "league/snapshot.hpp"
#include "league/signed_claims.hpp"
#include "league/board_keys.hpp"
#include "player/roster.hpp"
#include "tests/e2e/door_call.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/log_listener.hpp"

namespace orv::e2e {
namespace {

const std::string prompt = "Command <?CEFHLMQSTV> ";

int free_port() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);
    return ntohs(address.sin_port);
}

std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_text(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

bool listening(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    bool up = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return up;
}

std::string binkd_program() {
    for (const char* path : {"/usr/sbin/binkd", "/usr/bin/binkd"})
        if (::access(path, X_OK) == 0) return path;
    return {};
}

// What a command printed (both streams) and its exit status.
int orvdata(const std::string& words, std::string* said = nullptr) {
    std::string got = output_of("'" ORVDATA_PATH "' " + words + " 2>&1; echo \"#$?\"");
    auto mark = got.rfind('#');
    if (said) *said = got.substr(0, mark);
    return std::stoi(got.substr(mark + 1));
}

// A caller named in the drop file plays a new character to Camp. Each
// character has dice seeded by his name, so he starts where the test always
// finds him (where Camp is allowed, not on another).
void new_character(const std::string& folder, const std::string& first, const std::string& last,
                   const std::string& name) {
    unsigned seed = 2166136261u;  // by the name, so no other test's calls change it
    for (char c : name) seed = (seed ^ static_cast<unsigned char>(c)) * 16777619u;
    ::setenv("ORVDOOR_SEED", std::to_string(seed % 100000).c_str(), 1);
    write_text(folder + "/DORINFO1.DEF", "Test BBS\r\nAda\r\nLovelace\r\nCOM1\r\n2400 BAUD,N,8,1\r\n 0\r\n" + first +
                                             "\r\n" + last + "\r\nTown\r\n1\r\n30\r\n60\r\n");
    DoorProcess door(folder, {"1"});
    door.read_until("Do you want color graphics? <Y/N>");
    door.send("n\r");
    door.read_until("By what shalt thou be known? ");
    door.send(name + "\r");
    door.read_until("Which shall it be (H/D/E/O)? ");
    door.send("h\rq\r");
    door.read_until(prompt);
    door.send("c\ry\r");
    door.read_until("Returning to Test BBS");
    EXPECT_EQ(door.wait_exit(), 0) << door.received();
}

// The caller of the drop file enters his character and leaves by Hide.
void hide(const std::string& folder) {
    DoorProcess door(folder, {"1"});
    door.read_until("Do you want color graphics? <Y/N>");
    door.send("n\r");
    door.read_until(prompt);
    door.send("h\ry\r");
    door.read_until("Returning to Test BBS");
    EXPECT_EQ(door.wait_exit(), 0);
}

struct Board {
    std::string code, address, name, folder, spool, config;
    int port = 0;
    pid_t server = -1;
};

class League : public ::testing::Test {
protected:
    test::TempFolder top;
    std::vector<Board> boards;
    std::string binkd;

    void SetUp() override {
        // The set-aside lines of the tests go nowhere, not to the system's log.
        ::setenv("ORVDOOR_SYSLOG_SOCKET", (top.path() + "/no-log").c_str(), 1);
        binkd = binkd_program();
        if (binkd.empty()) GTEST_SKIP() << "binkd is not installed (apt-get install binkd)";
        const char* names[] = {"Board A", "Board B", "Board C"};
        for (int i = 0; i < 3; ++i) {
            Board b;
            b.code = std::to_string(101 + i);
            b.address = "2:5020/" + b.code + "@fidonet";
            b.name = names[i];
            b.folder = top.path() + "/" + b.code;
            b.spool = top.path() + "/spool-" + b.code;
            b.port = free_port();
            std::filesystem::create_directories(b.folder);
            std::filesystem::create_directories(b.spool);
            prepare_remote_folder(b.folder);
            boards.push_back(b);
        }
        new_character(boards[0].folder, "JOHN", "SMITH", "ARTHUR");
        new_character(boards[1].folder, "JOHN", "SMITH", "BEDIVERE");
        new_character(boards[2].folder, "JOHN", "SMITH", "CAI");
        std::string said;
        for (auto& b : boards) ASSERT_EQ(orvdata("league keygen " + b.folder, &said), 0) << said;
        ASSERT_EQ(orvdata("league new " + boards[0].folder + " 'Test League' --season S1 --code 101 --address " +
                              boards[0].address + " --name 'Board A'",
                          &said),
                  0)
            << said;
        for (int i = 1; i < 3; ++i)
            ASSERT_EQ(orvdata("league admit " + boards[0].folder + " " + boards[i].code + " " + boards[i].address +
                                  " '" + boards[i].name + "' " + public_key(i),
                              &said),
                      0)
                << said;
        for (int i = 1; i < 3; ++i)
            ASSERT_EQ(orvdata("league join " + boards[i].folder + " " + boards[0].folder +
                                  "/league/league.lst --coordinator-key " + public_key(0) + " --code " + boards[i].code,
                              &said),
                      0)
                << said;
        // The hub links to both leaves; each leaf to the hub only.
        link(0, 1, "hub-and-b");
        link(0, 2, "hub-and-c");
        link(1, 0, "hub-and-b");
        link(2, 0, "hub-and-c");
        for (auto& b : boards) start_mailer(b);
    }

    void TearDown() override {
        for (auto& b : boards)
            if (b.server > 0) {
                ::kill(b.server, SIGTERM);
                ::waitpid(b.server, nullptr, 0);
            }
    }

    std::string public_key(int i) {
        std::ifstream in(boards[i].folder + "/league/board.pub");
        std::string key;
        in >> key;
        return key;
    }

    std::string passwords(int i) const { return boards[i].spool + "/passwords"; }
    std::string node_lines(int i) const { return boards[i].spool + "/nodes"; }

    void link(int from, int to, const std::string& password) {
        {
            std::ofstream out(passwords(from), std::ios::app);
            out << boards[to].address << " " << password << "\n";
        }
        ::chmod(passwords(from).c_str(), 0640);
        std::string said;
        ASSERT_EQ(orvdata("league link " + boards[from].folder + " " + boards[to].code + " " + boards[to].address +
                              " 127.0.0.1:" + std::to_string(boards[to].port) + " --password-file " + passwords(from) +
                              " --spool " + boards[from].spool,
                          &said),
                  0)
            << said;
        ASSERT_EQ(said.rfind("node ", 0), 0u) << said;
        std::ofstream(node_lines(from), std::ios::app) << said;
    }

    void start_mailer(Board& b) {
        const std::string s = b.spool;
        std::filesystem::create_directories(s + "/outb");
        std::filesystem::create_directories(s + "/inb");
        std::filesystem::create_directories(s + "/insecure");
        std::ifstream nodes(node_lines(static_cast<int>(&b - boards.data())));
        std::string node_text((std::istreambuf_iterator<char>(nodes)), std::istreambuf_iterator<char>());
        b.config = s + "/binkd.cfg";
        std::ofstream(b.config) << "domain fidonet " << s << "/outb 2\naddress " << b.address << "\nsysname \""
                                << b.name << "\"\nsysop \"Ada\"\nlocation \"Test\"\nnodeinfo 115200,TCP,BINKP\n"
                                << "inbound " << s << "/inb\ninbound-nonsecure " << s << "/insecure\niport " << b.port
                                << "\npid-file " << s << "/binkd.pid\nlog " << s << "/binkd.log\nloglevel 4\npasswords "
                                << passwords(static_cast<int>(&b - boards.data())) << "\n"
                                << node_text;
        b.server = ::fork();
        if (b.server == 0) {
            int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execl(binkd.c_str(), binkd.c_str(), "-s", "-q", b.config.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        for (int i = 0; i < 200 && !listening(b.port); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
        ASSERT_TRUE(listening(b.port)) << "binkd of " << b.name << " never listened";
    }

    void run(const Board& b) {
        std::string said;
        EXPECT_EQ(orvdata("league run " + b.folder, &said), 0) << b.name << ": " << said;
    }
    void poll(const Board& b) {
        EXPECT_EQ(run_command("'" + binkd + "' -p -c -q '" + b.config + "' >/dev/null 2>&1"), 0) << b.name;
    }
    // One exchange, as the timer makes it on every board: run, poll, run.
    void exchange() {
        for (auto& b : boards) run(b);
        for (auto& b : boards) poll(b);
        for (auto& b : boards) run(b);
    }
    std::string hall(const Board& b) {
        std::string said;
        EXPECT_EQ(orvdata("league hall " + b.folder, &said), 0) << said;
        return said;
    }
    // Exchanges until the three halls agree; the hall they agree on.
    // A session binkd lost on a loaded machine is tried again at a later
    // round; when they never agree, what each board set aside and its
    // mailer's last words say why.
    std::string settle(const std::function<bool(const std::string&)>& done) {
        for (int round = 0; round < 10; ++round) {
            exchange();
            std::string first = hall(boards[0]);
            if (first == hall(boards[1]) && first == hall(boards[2]) && done(first)) return first;
        }
        std::string why;
        for (const auto& b : boards) {
            std::string status;
            orvdata("league status " + b.folder, &status);
            const std::string log = read_text(b.spool + "/binkd.log");
            why += b.name + ":\n" + status + log.substr(log.size() > 2000 ? log.size() - 2000 : 0) + "\n";
        }
        ADD_FAILURE() << "the halls never agreed:\n" << hall(boards[0]) << hall(boards[1]) << hall(boards[2]) << why;
        return {};
    }
};

bool holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(League, ThreeBoardsOverBinkdPrintOneHall) {
    std::string agreed =
        settle([](const std::string& h) { return holds(h, "ARTHUR") && holds(h, "BEDIVERE") && holds(h, "CAI"); });
    for (const char* realm : {"101 Board A", "102 Board B", "103 Board C"}) EXPECT_TRUE(holds(agreed, realm)) << agreed;
    EXPECT_FALSE(holds(agreed, "JOHN SMITH")) << "an owner's name left his board";

    // A new character on a leaf reaches every hall by the hub.
    new_character(boards[2].folder, "JANE", "DOE", "DAGONET");
    settle([](const std::string& h) { return holds(h, "DAGONET"); });

    // A packet lost on the way heals with the next one.
    hide(boards[1].folder);
    run(boards[1]);
    std::vector<std::string> lost;
    for (const auto& entry : std::filesystem::directory_iterator(boards[1].spool + "/101/out")) {
        lost.push_back(entry.path().filename());
        std::filesystem::remove(entry.path());
    }
    ASSERT_EQ(lost.size(), 1u);
    new_character(boards[1].folder, "JANE", "DOE", "ELAINE");
    settle([](const std::string& h) { return holds(h, "ELAINE"); });
    std::string status;
    EXPECT_EQ(orvdata("league status " + boards[0].folder, &status), 0);
    EXPECT_TRUE(holds(status, "102 Board B: last accepted")) << status;
    EXPECT_TRUE(holds(status, "1 never arrived")) << status;

    // A wrong session password moves nothing.
    { std::ofstream(passwords(2)) << boards[0].address << " not-the-password\n"; }
    new_character(boards[2].folder, "FRED", "BLOGGS", "FLORENT");
    run(boards[2]);
    poll(boards[2]);
    EXPECT_FALSE(std::filesystem::is_empty(boards[2].spool + "/101/out")) << "sent with a wrong password";
    EXPECT_TRUE(std::filesystem::is_empty(boards[0].spool + "/103/in"));
    { std::ofstream(passwords(2)) << boards[0].address << " hub-and-c\n"; }
    settle([](const std::string& h) { return holds(h, "FLORENT"); });

    // A retired board leaves every hall, its own included.
    ASSERT_EQ(orvdata("league retire " + boards[0].folder + " 103", &status), 0) << status;
    agreed = settle([](const std::string& h) { return !holds(h, "Board C"); });
    EXPECT_FALSE(holds(agreed, "CAI")) << agreed;
    EXPECT_TRUE(holds(agreed, "BEDIVERE")) << agreed;

    // A new season starts every realm empty.
    ASSERT_EQ(orvdata("league season " + boards[0].folder + " S2", &status), 0) << status;
    agreed = settle([](const std::string& h) { return holds(h, "season S2"); });
    EXPECT_TRUE(holds(agreed, "No one walks the league's realms.")) << agreed;
    for (const char* name : {"ARTHUR", "BEDIVERE", "ELAINE"}) EXPECT_FALSE(holds(agreed, name)) << agreed;
    // ... and a character made in it enters it.
    new_character(boards[0].folder, "MARY", "ROE", "GARETH");
    agreed = settle([](const std::string& h) { return holds(h, "GARETH"); });
    EXPECT_FALSE(holds(agreed, "ARTHUR")) << agreed;
}

// Each board's chronicle travels signed to the others; every board prints
// the same league chronicle, and no owner's name leaves his board.
TEST_F(League, ThreeBoardsOverBinkdPrintOneLeagueChronicle) {
    std::string said;
    for (const auto& b : boards) ASSERT_EQ(orvdata("chronicle --begin " + b.folder, &said), 0) << said;
    new_character(boards[0].folder, "MARY", "ROE", "GAWAIN");
    new_character(boards[1].folder, "JANE", "DOE", "GERAINT");
    new_character(boards[2].folder, "FRED", "BLOGGS", "PERCIVAL");
    auto chronicle = [&](const Board& b) {
        std::string text;
        EXPECT_EQ(orvdata("chronicle " + b.folder, &text), 0) << text;
        return text;
    };
    std::string agreed;
    for (int round = 0; round < 10; ++round) {
        exchange();
        agreed = chronicle(boards[0]);
        if (agreed == chronicle(boards[1]) && agreed == chronicle(boards[2]) && holds(agreed, "GAWAIN") &&
            holds(agreed, "GERAINT") && holds(agreed, "PERCIVAL"))
            break;
    }
    EXPECT_EQ(chronicle(boards[1]), agreed);
    EXPECT_EQ(chronicle(boards[2]), agreed);
    EXPECT_TRUE(holds(agreed, "The Chronicle of ")) << agreed;
    for (const char* line :
         {"Board A: Serf GAWAIN entered the Great Hall.", "Board B: Serf GERAINT entered the Great Hall.",
          "Board C: Serf PERCIVAL entered the Great Hall."})
        EXPECT_TRUE(holds(agreed, line)) << agreed;
    for (const char* owner : {"MARY", "JANE", "FRED", "BLOGGS"}) {
        EXPECT_FALSE(holds(agreed, owner)) << agreed;
        for (const auto& b : boards) EXPECT_FALSE(holds(read_text(b.folder + "/league/state"), owner)) << b.name;
    }
}

// The caller of the drop file enters his character, gives `keys` at the
// command prompt, and leaves by Camp; what he received.
std::string play(const std::string& folder, const std::string& keys, const std::string& awaited = "") {
    DoorProcess door(folder, {"1"});
    door.read_until("Do you want color graphics? <Y/N>");
    door.send("n\r");
    door.read_until(prompt);
    if (!keys.empty()) {
        std::size_t mark = door.received().size();
        door.send(keys);
        if (!awaited.empty()) {
            door.read_until_after(mark, awaited);
            mark = door.received().find(awaited, mark) + awaited.size();
        }
        door.read_until_after(mark, prompt);
    }
    door.send("c\ry\r");
    door.read_until("Returning to Test BBS");
    EXPECT_EQ(door.wait_exit(), 0) << door.received();
    return door.received();
}

// The line of the hall that shows a character.
std::string hall_line(const std::string& hall, const std::string& name) {
    auto at = hall.find("\n" + name);
    return at == std::string::npos ? std::string() : hall.substr(at + 1, hall.find('\r', at + 1) - at - 1);
}

// A caller on a leaf slays a champion of the hub on his own map; the claim
// travels home, every hall counts it once, and the hub's Herodb never
// changes for it.
TEST_F(League, AChampionSlainOnAnotherBoardIsCountedInEveryHall) {
    // ARTHUR fights, wounded to his last hit point by his own board's play.
    auto hub = player::read_roster_file(boards[0].folder + "/Herodb");
    hub.slots[1].hit_points = 1;
    player::write_roster_file(boards[0].folder + "/Herodb", hub.slots);
    settle([](const std::string& h) { return holds(h, "ARTHUR") && holds(h, "CAI") && holds(h, "BEDIVERE"); });
    const std::string hub_herodb = read_text(boards[0].folder + "/Herodb");

    // Where the day laid ARTHUR on the leaf's map, and a cell beside it to
    // step from.
    std::string said;
    ASSERT_EQ(orvdata("league champions " + boards[1].folder, &said), 0) << said;
    auto at = said.find(": ARTHUR (101.1.1) of 101 Board A, fights");
    ASSERT_NE(at, std::string::npos) << said;
    auto line = said.substr(said.rfind('\n', at) + 1, at - said.rfind('\n', at) - 1);
    int column = 0, row = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "X %d Y %d", &column, &row), 2) << line;
    const std::string map = read_text(boards[1].folder + "/map.dat");
    auto open = [&](int r, int c) {
        return r >= 1 && r <= 100 && c >= 1 && c <= 100 && map[static_cast<std::size_t>((r - 1) * 100 + c - 1)] == ' ';
    };
    struct Step {
        int dy, dx;
        char key;
    } steps[] = {{1, 0, '8'}, {-1, 0, '2'}, {0, 1, '4'}, {0, -1, '6'}};
    const Step* from = nullptr;
    for (const auto& step : steps)
        if (open(row + step.dy, column + step.dx)) from = &step;
    ASSERT_NE(from, nullptr) << "no open cell beside " << line;
    auto roster = player::read_roster_file(boards[1].folder + "/Herodb");
    roster.slots[1].map_y = static_cast<std::int16_t>(row + from->dy);
    roster.slots[1].map_x = static_cast<std::int16_t>(column + from->dx);
    // He outlasts any run of misses: trained up as the game would, his level
    // following his attributes, so his board still exports him.
    auto& caller = roster.slots[1];
    caller.constitution = caller.hit_points = 500;
    caller.strength = caller.dexterity = 100;  // a blow still lands and wounds, whatever the level
    caller.level = static_cast<std::int16_t>(
        (caller.strength + caller.dexterity + caller.constitution + caller.intelligence) / 80 + 1);
    player::write_roster_file(boards[1].folder + "/Herodb", roster.slots);

    // Attacks typed ahead: those after the fight are commands the game
    // does not know.
    std::string keys = std::string(1, from->key) + "\r";
    for (int blow = 0; blow < 10; ++blow) keys += "a\r";
    std::string met = play(boards[1].folder, keys, "You have slain the beast.");
    EXPECT_TRUE(holds(met, "You meet Serf ARTHUR")) << met;
    EXPECT_TRUE(holds(met, "He is a champion of the realm of Board A.\r\nHe boldly blocks your path!")) << met;

    std::string agreed = settle([](const std::string& h) {
        return holds(hall_line(h, "ARTHUR"), "   0    1 Board A") &&
               holds(hall_line(h, "BEDIVERE"), "   1    0 Board B");
    });
    EXPECT_EQ(read_text(boards[0].folder + "/Herodb"), hub_herodb);
    // More exchanges count it no more.
    exchange();
    exchange();
    for (const auto& b : boards) {
        EXPECT_TRUE(holds(hall_line(hall(b), "ARTHUR"), "   0    1 Board A")) << b.name << "\n" << hall(b);
        EXPECT_TRUE(holds(hall_line(hall(b), "BEDIVERE"), "   1    0 Board B")) << b.name;
    }
    // The leaf saw him gone for the rest of the day.
    ASSERT_EQ(orvdata("league champions " + boards[1].folder, &said), 0) << said;
    EXPECT_FALSE(holds(said, "ARTHUR")) << said;
}

// What a box holds besides packets: each bad file is set aside with one line
// in the system log naming it, its origin and the reason, the run goes on
// and ends well, and the mailer's own files and inbound are never read.
TEST_F(League, ARunSetsAsideWhatIsNoPacketAndGoesOn) {
    settle([](const std::string& h) { return holds(h, "CAI"); });
    const Board& hub = boards[0];
    const std::string inbox = hub.spool + "/102/in", other = hub.spool + "/103/in";
    {
        std::ofstream huge(inbox + "/orv-102-77.snap");
        huge.seekp((1LL << 30) - 1);
        huge.put('\n');
    }
    ASSERT_EQ(::mkfifo((inbox + "/orv-102-78.snap").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("/etc/passwd", (inbox + "/orv-102-79.snap").c_str()), 0);
    write_text(inbox + "/orv-102-80.snap", "");
    write_text(inbox + "/0a1b2c3d.dt", "a transfer binkd has not finished");
    write_text(hub.spool + "/insecure/orv-102-81.snap", "from a caller with no password");
    // The other link's box made a link to somewhere else.
    std::filesystem::rename(other, other + ".real");
    write_text(other + ".real/orv-103-90.snap", "not to be read");
    ASSERT_EQ(::symlink((other + ".real").c_str(), other.c_str()), 0);

    const std::string before = hall(hub);
    test::LogListener log(top.path() + "/log.socket");
    std::string said;
    EXPECT_EQ(orvdata("league run " + hub.folder, &said), 0) << said;
    const std::string logged = log.all();
    for (const char* line :
         {"orvdata[", "set aside orv-102-77.snap from link 102 (origin unknown): it is larger",
          "set aside orv-102-78.snap from link 102 (origin unknown): it is not a regular file",
          "set aside orv-102-79.snap from link 102 (origin unknown): it is a link",
          "set aside orv-102-80.snap from link 102 (origin unknown): it is empty", "the inbox of link 103"})
        EXPECT_TRUE(holds(logged, line)) << line << " not in\n" << logged;
    for (const char* name : {"orv-102-77.snap", "orv-102-78.snap", "orv-102-79.snap", "orv-102-80.snap"}) {
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(hub.folder + "/league/set-aside/" + name)))
            << name;
        EXPECT_TRUE(std::filesystem::exists(hub.folder + "/league/set-aside/" + name + ".why")) << name;
    }
    EXPECT_TRUE(std::filesystem::exists(inbox + "/0a1b2c3d.dt"));
    EXPECT_TRUE(std::filesystem::exists(hub.spool + "/insecure/orv-102-81.snap"));
    EXPECT_TRUE(std::filesystem::exists(other + ".real/orv-103-90.snap"));
    EXPECT_EQ(read_text("/etc/passwd").empty(), false);
    EXPECT_EQ(hall(hub), before);
    EXPECT_EQ(orvdata("league status " + hub.folder, &said), 0);
    EXPECT_TRUE(holds(said, "orv-102-77.snap: ")) << said;
    // Once set aside, never read again.
    EXPECT_EQ(orvdata("league run " + hub.folder, &said), 0) << said;
    EXPECT_FALSE(holds(log.all(), "orv-102-7")) << "read again";
}

// A run killed at any moment leaves league/ as the old or the new state, and
// the next run completes.
TEST_F(League, AKilledRunLeavesTheOldOrTheNewState) {
    settle([](const std::string& h) { return holds(h, "CAI"); });
    const Board &hub = boards[0], &leaf = boards[1];
    // Eight successive snapshots of a leaf, caught in its outbox before binkd
    // takes them; the hub gets them again and again, with garbage beside.
    std::vector<std::pair<std::string, std::string>> pool;
    for (int i = 0; i < 8; ++i) {
        new_character(leaf.folder, "P" + std::to_string(i), "Q", "KNIGHT" + std::to_string(i));
        run(leaf);
        for (const auto& entry : std::filesystem::directory_iterator(leaf.spool + "/101/out")) {
            pool.push_back({entry.path().filename(), read_text(entry.path())});
            std::filesystem::remove(entry.path());
        }
    }
    ASSERT_EQ(pool.size(), 8u);
    const std::string inbox = hub.spool + "/102/in";
    std::mt19937 random(12345);
    std::string said;
    int interrupted = 0;
    for (int round = 0; round < 300; ++round) {
        for (std::size_t i = 0; i <= static_cast<std::size_t>(round) % pool.size(); ++i)
            write_text(inbox + "/" + pool[i].first, pool[i].second);
        write_text(inbox + "/orv-102-999" + std::to_string(round) + ".snap", "garbage\n");
        if (round % 60 == 0) new_character(hub.folder, "R" + std::to_string(round), "S", "HUB" + std::to_string(round));
        pid_t pid = ::fork();
        if (pid == 0) {
            int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execl(ORVDATA_PATH, ORVDATA_PATH, "league", "run", hub.folder.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 15000));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        league::LeagueState state;
        std::string problem;
        ASSERT_TRUE(league::read_state(read_text(hub.folder + "/league/state"), state, problem))
            << "round " << round << ": " << problem;
        interrupted += !std::filesystem::is_empty(inbox);
    }
    // Most kills must have come in the middle of the work, or nothing was tried.
    EXPECT_GT(interrupted, 30) << "runs killed before they were done";
    ASSERT_EQ(orvdata("league run " + hub.folder, &said), 0) << said;
    std::string hall_now = hall(hub);
    EXPECT_TRUE(holds(hall_now, "KNIGHT7")) << hall_now;
    EXPECT_TRUE(holds(hall_now, "HUB240")) << hall_now;
    for (const auto& entry : std::filesystem::directory_iterator(inbox))
        ADD_FAILURE() << "left in the inbox: " << entry.path();
    settle([](const std::string& h) { return holds(h, "KNIGHT7") && holds(h, "HUB240"); });
}

// A cheating member: packets signed with board 102's own key, put in its
// outbox for binkd to carry, or straight into another board's inbox.
class Cheat {
public:
    Cheat(const Board& member, const std::string& champion) : member_(member), champion_(champion) {
        std::string why, problem;
        EXPECT_TRUE(league::read_secret_key(member.folder + "/league/board.key", key_, why)) << why;
        league::LeagueState state;
        EXPECT_TRUE(league::read_state(read_text(member.folder + "/league/state"), state, problem)) << problem;
        EXPECT_TRUE(league::kept_snapshot(state, member.code, realm_));
    }
    // Its realm as it last sent it, with these claims, numbered above all it sent.
    std::string snapshot(std::vector<league::Claim> claims) {
        league::Snapshot s = realm_;
        s.after = s.sequence;
        s.sequence = number_ = std::max(number_ + 1, s.sequence + 1);
        s.made = utc_now();
        s.claims = std::move(claims);
        for (auto& c : s.claims) c.signature = league::claim_signature(key_, member_.code, c);
        std::string text = league::snapshot_text(s);
        return text + league::signature_line(key_.sign(text));
    }
    league::Claim claim(std::uint64_t number, const std::string& date, const std::string& champion = {}) const {
        league::Claim c{number,
                        realm_.season,
                        date,
                        champion.empty() ? champion_ : champion,
                        "ARTHUR",
                        "101",
                        realm_.characters[0].id,
                        realm_.characters[0].name,
                        league::Outcome::champion_slain,
                        0,
                        50,
                        {}};
        return c;
    }
    static std::string utc_now() {
        std::time_t now = std::time(nullptr);
        std::tm t{};
        ::gmtime_r(&now, &t);
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &t);
        return text;
    }
    static std::string today() {
        std::time_t now = std::time(nullptr);
        std::tm t{};
        ::gmtime_r(&now, &t);
        char text[16];
        std::strftime(text, sizeof text, "%m-%d-%Y", &t);
        return text;
    }
    static std::uint64_t minute() { return static_cast<std::uint64_t>(std::time(nullptr) / 60); }
    static std::string file_name(const std::string& packet) {
        league::Frame frame;
        std::string problem;
        league::read_frame(packet, frame, problem);
        return league::packet_file_name(frame.header);
    }

private:
    const Board& member_;
    std::string champion_;
    league::SecretKey key_;
    league::Snapshot realm_;
    std::uint64_t number_ = 0;
};

std::string champion_of(const Board& board) {
    league::LeagueState state;
    std::string problem;
    league::read_state(read_text(board.folder + "/league/state"), state, problem);
    league::Snapshot realm;
    league::kept_snapshot(state, board.code, realm);
    return realm.characters.empty() ? std::string() : realm.characters[0].id;
}

// Each cheat goes through binkd to the hub and is set aside there with its
// reason; no hall counts it, and every hall stays as it was.
TEST_F(League, ACheatSignedWithAMembersOwnKeyIsSetAsideWithItsReason) {
    const std::string agreed = settle([](const std::string& h) { return holds(h, "CAI"); });
    const Board &hub = boards[0], &cheater = boards[1];
    Cheat cheat(cheater, champion_of(hub));
    const std::string day = Cheat::today();
    std::vector<league::Claim> eleven, twice, future, ahead;
    for (int n = 0; n < 11; ++n)
        eleven.push_back(
            cheat.claim(Cheat::minute() - 20 + n, day, "101." + std::to_string(n % 10 + 1) + (n < 10 ? ".1" : ".2")));
    twice = {cheat.claim(Cheat::minute() - 5, day), cheat.claim(Cheat::minute() - 4, day)};
    future = {cheat.claim(Cheat::minute() - 3, "12-31-2099")};
    ahead = {cheat.claim(Cheat::minute() + 600, day)};
    const std::time_t yesterday_time = std::time(nullptr) - 86400;
    std::tm yesterday{};
    ::gmtime_r(&yesterday_time, &yesterday);
    char yesterday_text[16];
    std::strftime(yesterday_text, sizeof yesterday_text, "%m-%d-%Y", &yesterday);
    const std::vector<league::Claim> before = {cheat.claim(Cheat::minute() - 2, yesterday_text)},
                                     long_id = {cheat.claim(Cheat::minute() - 1, day, "101.1.123456789012345678901")};
    struct Case {
        const char* what;
        std::vector<league::Claim> claims;
        const char* reason;
    } cases[] = {
        {"eleven claims on one date", eleven, "more than 10 claims"},
        {"one champion met twice on one date", twice, "a second time on"},
        {"a date to come", future, "dated after the snapshot"},
        {"a number past its minute", ahead, "numbered past the minute"},
        {"a date before the season began", before, "before its season began"},
        {"an identity longer than its form", long_id, "not of another realm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string packet = cheat.snapshot(c.claims);
        write_text(cheater.spool + "/101/out/" + Cheat::file_name(packet), packet);
        poll(cheater);
        run(hub);
        std::string status;
        EXPECT_EQ(orvdata("league status " + hub.folder, &status), 0);
        EXPECT_TRUE(holds(status, Cheat::file_name(packet) + ": ")) << status;
        EXPECT_TRUE(holds(status, c.reason)) << status;
    }
    // Ten claims about characters no realm holds, the most a day allows:
    // taken, and counted nowhere.
    std::vector<league::Claim> about_no_one;
    for (int n = 0; n < 10; ++n)
        about_no_one.push_back(cheat.claim(Cheat::minute() - 40 + n, day, "101." + std::to_string(n + 1) + ".77"));
    const std::string packet = cheat.snapshot(about_no_one);
    write_text(hub.spool + "/102/in/" + Cheat::file_name(packet), packet);
    run(hub);
    league::LeagueState state;
    std::string problem;
    ASSERT_TRUE(league::read_state(read_text(hub.folder + "/league/state"), state, problem)) << problem;
    EXPECT_EQ(state.claims["102"].size(), 10u);
    EXPECT_LT(read_text(hub.folder + "/league/state").size(), 3u * 64 * 1024);
    // Board 102's next honest snapshot goes above every number its cheats used.
    new_character(cheater.folder, "KAY", "K", "KAY");
    // The halls agree, and count none of it.
    const std::string after = settle([](const std::string& h) { return holds(h, "KAY"); });
    const std::string counts = "   0    0 Board A";
    EXPECT_TRUE(holds(after, "ARTHUR               Serf              1       1000     13      0 Fight" + counts))
        << after;
    EXPECT_EQ(after.substr(0, after.find("ARTHUR")), agreed.substr(0, agreed.find("ARTHUR")));
}

// Board 102 signs two versions of one claim; the hub gets one, board 103
// the other. Whichever sees both proves it; once the proof has travelled
// every hall counts neither, and agrees.
TEST_F(League, ARewrittenClaimIsProvenAndEveryHallCountsNeither) {
    settle([](const std::string& h) { return holds(h, "CAI"); });
    const Board &hub = boards[0], &cheater = boards[1], &other = boards[2];
    Cheat cheat(cheater, champion_of(hub));
    league::Claim slain = cheat.claim(Cheat::minute() - 1, Cheat::today());
    league::Claim paid = slain;
    paid.outcome = league::Outcome::tribute_taken;
    paid.gold = 30;
    const std::string first = cheat.snapshot({slain}), second = cheat.snapshot({paid});
    // Board 103 gets the second version first, through the hub's link; the
    // hub gets the first, and sends it on to 103 too.
    write_text(other.spool + "/101/in/" + Cheat::file_name(second), second);
    run(other);
    write_text(hub.spool + "/102/in/" + Cheat::file_name(first), first);
    new_character(cheater.folder, "KAY", "K", "KAY");
    const std::string halls = settle([](const std::string& h) { return holds(h, "KAY"); });
    EXPECT_TRUE(
        holds(halls, "ARTHUR               Serf              1       1000     13      0 Fight   0    0 Board A"))
        << "a rewritten claim counted somewhere:\n"
        << halls;
    for (const Board* b : {&hub, &other}) {
        std::string status;
        EXPECT_EQ(orvdata("league status " + b->folder, &status), 0);
        EXPECT_TRUE(holds(status, "102 Board B: last accepted")) << status;
        EXPECT_TRUE(holds(status, "CAUGHT signing two versions of claim " + std::to_string(slain.number))) << status;
    }
    std::string own;
    EXPECT_EQ(orvdata("league status " + cheater.folder, &own), 0);
    EXPECT_TRUE(holds(own, "a league/ restored from a backup, or another using this board's key?")) << own;
}

// A sysop restores league/ from a backup, and another joins again: their
// boards go on above what they sent before, and nothing is dropped.
TEST_F(League, ARestoredBoardAndARejoinedOneGoOnWithoutAWord) {
    settle([](const std::string& h) { return holds(h, "CAI"); });
    const Board& leaf = boards[1];
    const std::string kept = top.path() + "/league-backup";
    std::filesystem::copy(leaf.folder + "/league", kept, std::filesystem::copy_options::recursive);
    new_character(leaf.folder, "GWEN", "A", "GARETH");
    settle([](const std::string& h) { return holds(h, "GARETH"); });
    std::filesystem::remove_all(leaf.folder + "/league");
    std::filesystem::copy(kept, leaf.folder + "/league", std::filesystem::copy_options::recursive);
    new_character(leaf.folder, "HAL", "B", "HECTOR");
    settle([](const std::string& h) { return holds(h, "GARETH") && holds(h, "HECTOR"); });

    // Joining again: a fresh state, the same key, the links made anew.
    const Board& again = boards[2];
    std::filesystem::remove(again.folder + "/league/state");
    std::string said;
    ASSERT_EQ(orvdata("league join " + again.folder + " " + boards[0].folder + "/league/league.lst --coordinator-key " +
                          public_key(0) + " --code " + again.code,
                      &said),
              0)
        << said;
    ASSERT_EQ(orvdata("league link " + again.folder + " " + boards[0].code + " " + boards[0].address +
                          " 127.0.0.1:" + std::to_string(boards[0].port) + " --password-file " + passwords(2) +
                          " --spool " + again.spool,
                      &said),
              0)
        << said;
    new_character(again.folder, "IVO", "C", "IWAIN");
    const std::string hall_now =
        settle([](const std::string& h) { return holds(h, "HECTOR") && holds(h, "IWAIN") && holds(h, "CAI"); });
    for (const auto& b : boards) {
        std::string status;
        EXPECT_EQ(orvdata("league status " + b.folder, &status), 0);
        EXPECT_TRUE(holds(status, "nothing set aside")) << b.name << ":\n" << status;
    }
}

// The door reads nothing of the league: a call on a board in a league plays
// byte for byte as on one that is not.
TEST(LeagueBoard, ACallPlaysAsOnABoardWithoutALeague) {
    test::TempFolder plain, member;
    prepare_remote_folder(plain.path());
    prepare_remote_folder(member.path());
    std::string said;
    ASSERT_EQ(orvdata("league keygen " + member.path(), &said), 0) << said;
    ASSERT_EQ(
        orvdata("league new " + member.path() + " Solo --season S1 --code 101 --address 2:5020/101 --name Solo", &said),
        0)
        << said;
    ASSERT_EQ(orvdata("league run " + member.path(), &said), 0) << said;
    auto call = [](const std::string& folder) {
        DoorProcess door(folder, {"1"});
        door.read_until("Do you want color graphics? <Y/N>");
        door.send("y\r");
        door.read_until("By what shalt thou be known? ");
        door.send("hero\r");
        door.read_until("Which shall it be (H/D/E/O)? ");
        door.send("e\rq\r");
        door.read_until(prompt);
        door.send("s\r");
        door.read_until(prompt);
        door.send("c\ry\r");
        door.read_until("Returning to Test BBS");
        EXPECT_EQ(door.wait_exit(), 0);
        return door.received();
    };
    const std::string alone = call(plain.path()), in_league = call(member.path());
    EXPECT_EQ(in_league, alone);
    EXPECT_EQ(read_text(member.file("Herodb")), read_text(plain.file("Herodb")));
}

// Every file under a folder with its bytes, to show that a refusal wrote
// nothing.
std::string everything_in(const std::string& folder) {
    std::string all;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        all += entry.path().string() + "\n" + (entry.is_regular_file() ? read_text(entry.path()) : "") + "\n";
    return all;
}

// Each command refuses bad input with one clear line and status 1, and writes
// nothing then.
TEST(LeagueCommands, RefuseBadInputWithOneLineAndWriteNothing) {
    test::TempFolder top;
    const std::string a = top.path() + "/a", b = top.path() + "/b", spool = top.path() + "/spool";
    std::filesystem::create_directories(a);
    std::filesystem::create_directories(b);
    std::filesystem::create_directories(spool);
    prepare_remote_folder(a);
    prepare_remote_folder(b);
    std::string said, key_a, key_b;
    ASSERT_EQ(orvdata("league keygen " + a, &key_a), 0);
    ASSERT_EQ(orvdata("league keygen " + b, &key_b), 0);
    key_a.pop_back();
    key_b.pop_back();
    ASSERT_EQ(orvdata("league new " + a + " L --season S1 --code 101 --address 2:5020/101 --name A", &said), 0);
    // The fingerprint the coordinator's sysop reads out, and the joining one compares.
    auto printed = said.find("(fingerprint ");
    ASSERT_NE(printed, std::string::npos) << said;
    const std::string fingerprint = said.substr(printed + 13, 39);
    ASSERT_EQ(orvdata("league admit " + a + " 102 2:5020/102 B " + key_b, &said), 0) << said;
    ASSERT_EQ(
        orvdata("league join " + b + " " + a + "/league/league.lst --coordinator-key " + key_a + " --code 102", &said),
        0)
        << said;
    EXPECT_NE(said.find("coordinator key fingerprint " + fingerprint + " (compare it"), std::string::npos) << said;
    write_text(top.path() + "/open-passwords", "2:5020/102 secret\n");
    ::chmod((top.path() + "/open-passwords").c_str(), 0644);
    write_text(top.path() + "/passwords", "2:5020/103 secret\n");
    ::chmod((top.path() + "/passwords").c_str(), 0600);
    const std::string link = "league link " + a + " 102 2:5020/102 127.0.0.1:24554 --spool " + spool + " ";
    struct Case {
        std::string words, said;
    } cases[] = {
        {"league keygen " + a, "exists already"},
        {"league new " + a + " L --season S1 --code 12 --address 2:5020/101 --name A", "three digits"},
        {"league new " + a + " L --season 'a b' --code 101 --address 2:5020/101 --name A", "a season is"},
        {"league new " + a + " L --season S1 --code 101 --address 2:5020/101 --name A", "in a league already"},
        {"league admit " + b + " 103 2:5020/103 C " + key_a, "only the coordinator's board"},
        {"league admit " + a + " 103 2:5020 C " + key_a, "not an FTN address"},
        {"league admit " + a + " 103 2:5020/103 C " + key_b, "has that public key already"},
        {"league admit " + a + " 103 2:5020/103 C xyz", "not a public key"},
        {"league retire " + a + " 109", "no active board"},
        {"league retire " + a + " 101", "coordinator's own board"},
        {"league season " + a + " S1", "in season S1 already"},
        {"league join " + top.path() + " " + a + "/league/league.lst --coordinator-key " + key_b + " --code 102",
         "league keygen makes it"},
        {"league join " + b + " " + a + "/league/league.lst --coordinator-key " + key_b + " --code 102",
         "not signed by that coordinator key"},
        {"league join " + b + " " + a + "/Herodb --coordinator-key " + key_a + " --code 102", "not a member list"},
        {link + "--password-file " + top.path() + "/open-passwords", "can be read by everyone"},
        {link + "--password-file " + top.path() + "/passwords", "holds no password for 2:5020/102"},
        {"league link " + a + " 101 2:5020/101 127.0.0.1:24554 --password-file " + top.path() + "/passwords",
         "holds no password"},
        {"league link " + a + " 102 2:5020/102 nohost --spool " + spool + " --password-file " + top.path() +
             "/passwords",
         "not a HOST:PORT"},
        {"league link " + a + " 102 2:5020/102 127.0.0.1:24554 --spool " + top.path() + "/open-spool " +
             "--password-file " + top.path() + "/passwords",
         "may be written by everyone"},
        {"league hall " + top.path(), "is in no league"},
        {"league run " + top.path(), "is in no league"},
        {"league admit " + a + " 103 2:5020/103 \"$(printf 'C\\033[2J')\" " + key_b, "printable ASCII"},
        {"league new " + b + " \"$(printf 'L\\nX')\" --season S1 --code 102 --address 2:5020/102 --name B",
         "printable ASCII"},
    };
    std::filesystem::create_directories(top.path() + "/open-spool");
    ::chmod((top.path() + "/open-spool").c_str(), 0777);
    for (const auto& c : cases) {
        const std::string before = everything_in(top.path());
        EXPECT_EQ(orvdata(c.words, &said), 1) << c.words << "\n" << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << c.words << "\n" << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.words << "\n" << said;
        EXPECT_EQ(everything_in(top.path()), before) << c.words << " wrote something";
    }
    // A secret key that others may read is refused, and named so.
    ::chmod((a + "/league/board.key").c_str(), 0644);
    EXPECT_EQ(orvdata("league season " + a + " S2", &said), 1);
    EXPECT_NE(said.find("others can read it (mode 0644)"), std::string::npos) << said;
    // A league/ that is not ours is status 1 with its line; the key is never shown.
    write_text(a + "/league/state", "not a state\n");
    EXPECT_EQ(orvdata("league run " + a, &said), 1);
    EXPECT_NE(said.find("not a league state"), std::string::npos) << said;
    for (const char* command :
         {"keygen", "new", "admit", "retire", "season", "join", "link", "run", "hall", "status", "champions", "check"})
        EXPECT_EQ(orvdata(std::string("league ") + command + " --help", &said), 0) << command;
}

}  // namespace
}  // namespace orv::e2e
