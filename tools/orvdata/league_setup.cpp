#include "tools/orvdata/league_setup.hpp"

#include <functional>
#include <iostream>

#include "league/board_keys.hpp"
#include "league/importer.hpp"
#include "league/member_list.hpp"
#include "league/snapshot.hpp"
#include "platform/box_files.hpp"
#include "platform/error.hpp"
#include "platform/files.hpp"
#include "platform/folders.hpp"
#include "platform/system_log.hpp"
#include "tools/orvdata/league_files.hpp"
#include "tools/orvdata/whole_files.hpp"
#include "tools/orvdata/tool_clock.hpp"

namespace orv::orvdata {
namespace {

int refuse(const std::string& line) {
    std::cerr << "orvdata: " << platform::printable_ascii(line) << "\n";
    return 1;
}

bool refused(const std::string& line) {
    refuse(line);
    return false;
}

bool read_public_key(const league::LeagueFolder& folder, std::string& key) {
    std::string why;
    if (!read_start(folder.public_key(), 256, key, &why)) {
        refuse("cannot read " + folder.public_key() + ": " + why + " (orvdata league keygen makes it)");
        return false;
    }
    if (!key.empty() && key.back() == '\n') key.pop_back();
    if (!league::is_public_key(key)) {
        refuse(folder.public_key() + " is not a public key that orvdata league keygen made");
        return false;
    }
    return true;
}

// The member list signed with this board's key, which must be the
// coordinator's.
bool signed_list(const league::LeagueFolder& folder, const league::MemberList& list, std::string& bytes) {
    league::SecretKey key;
    std::string why;
    if (!league::read_secret_key(folder.secret_key(), key, why)) {
        refuse("cannot use " + folder.secret_key() + ": " + why);
        return false;
    }
    bytes = league::member_list_text(list);
    bytes += league::signature_line(key.sign(bytes));
    return true;
}

// A name every board prints: printable ASCII only, so no board's sysop can
// put a control byte on another's screen through it.
bool printable(const std::string& name) { return platform::printable_ascii(name) == name; }

bool valid_names(const std::string& code, const std::string& address, const std::string& board_name) {
    if (!league::is_board_code(code)) return refused("a board's code is three digits, 100 to 999: " + code);
    if (!league::is_ftn_address(address))
        return refused("not an FTN address (zone:net/node, a point and @domain allowed): " + address);
    if (board_name.empty() || board_name.size() > league::board_name_limit)
        return refused("a board's name is 1 to 40 characters");
    if (!printable(board_name)) return refused("a board's name is printable ASCII, without control bytes");
    return true;
}

// A change to the member list, on the coordinator's board only: a higher
// serial, signed, saved and queued to every link.
int change_list(const std::string& door_folder, const std::function<bool(league::MemberList&)>& change) {
    OpenLeague open(door_folder);
    if (!open_league(open)) return 1;
    std::string own_key;
    if (!read_public_key(open.folder, own_key)) return 1;
    if (own_key != open.state.coordinator_key)
        return refuse("only the coordinator's board changes the member list; this board is " + open.state.board);
    league::MemberList list = league::current_list(open.state);
    if (!change(list)) return 1;
    ++list.serial;
    std::string bytes;
    if (!signed_list(open.folder, list, bytes)) return 1;
    league::take_member_list(bytes, list, open.state);
    if (!save_league(open)) return 1;
    std::cout << "member list " << list.serial << " of the league " << platform::printable_ascii(list.league)
              << " written to " << open.folder.member_list() << "\n";
    return queue_pending(open) ? 0 : 1;
}

}  // namespace

int league_keygen(const std::string& door_folder) {
    league::LeagueFolder folder(door_folder);
    if (!platform::is_folder(door_folder)) return refuse(door_folder + " is not a folder");
    if (platform::names_anything(folder.secret_key()))
        return refuse(folder.secret_key() + " exists already: a board keeps its key, since the league knows it by it");
    std::string why, secret, public_key;
    if (!platform::make_folder(folder.path, false, why)) return refuse("cannot make " + folder.path + ": " + why);
    if (!league::make_key_pair(secret, public_key)) return refuse("libsodium cannot be started");
    bool made = platform::create_private_file(folder.secret_key(), secret, why);
    std::fill(secret.begin(), secret.end(), '\0');
    if (!made) return refuse("cannot write " + folder.secret_key() + ": " + why);
    if (!write_whole(folder.public_key(), public_key + "\n", &why))
        return refuse("cannot write " + folder.public_key() + ": " + why);
    std::cout << public_key << "\n";
    return 0;
}

int league_new(const NewLeague& r) {
    if (r.name.empty() || r.name.size() > league::league_name_limit)
        return refuse("a league's name is 1 to 40 characters");
    if (!printable(r.name)) return refuse("a league's name is printable ASCII, without control bytes");
    if (!league::is_season_id(r.season)) return refuse("a season is 1 to 16 letters, digits, '-' or '_': " + r.season);
    if (!valid_names(r.code, r.address, r.board_name)) return 1;
    OpenLeague open(r.folder);
    std::string key;
    if (!read_public_key(open.folder, key)) return 1;
    if (!lock_new_league(open)) return 1;
    if (platform::names_anything(open.folder.state()))
        return refuse(r.folder + " is in a league already (" + open.folder.state() + ")");
    league::MemberList list{
        r.name, r.season, r.code, 1, {{r.code, r.address, r.board_name, key, true}}, local_date_text(), {}};
    std::string bytes;
    if (!signed_list(open.folder, list, bytes)) return 1;
    open.state.board = r.code;
    open.state.coordinator_key = key;
    open.state.members = bytes;
    if (!save_league(open)) return 1;
    std::cout << "league " << r.name << " made, season " << r.season << "; its coordinator key is\n"
              << key << "\n(fingerprint " << league::fingerprint(key) << ")\nhand it and " << open.folder.member_list()
              << " to each sysop who joins\n";
    return 0;
}

int league_admit(const std::string& door_folder, const std::string& code, const std::string& address,
                 const std::string& name, const std::string& public_key) {
    if (!valid_names(code, address, name)) return 1;
    if (!league::is_public_key(public_key))
        return refuse("not a public key (64 hex digits, as orvdata league keygen prints it): " + public_key);
    return change_list(door_folder, [&](league::MemberList& list) {
        if (list.board(code)) return refused("board " + code + " is in the member list already");
        for (const auto& b : list.boards)
            if (b.public_key == public_key) return refused("board " + b.code + " has that public key already");
        list.boards.push_back({code, address, name, public_key, true});
        return true;
    });
}

int league_retire(const std::string& door_folder, const std::string& code) {
    return change_list(door_folder, [&](league::MemberList& list) {
        league::Board* board = list.board(code);
        if (!board || !board->active) return refused("board " + code + " is no active board of the league");
        if (code == list.coordinator) return refused("the coordinator's own board cannot retire");
        board->active = false;
        return true;
    });
}

int league_season(const std::string& door_folder, const std::string& season) {
    if (!league::is_season_id(season)) return refuse("a season is 1 to 16 letters, digits, '-' or '_': " + season);
    return change_list(door_folder, [&](league::MemberList& list) {
        if (list.season == season) return refused("the league is in season " + season + " already");
        list.season = season;
        list.began = local_date_text();
        return true;
    });
}

int league_echo(const std::string& door_folder, const std::string& area) {
    if (!league::is_echo_area(area))
        return refuse("an echo area is 1 to 35 capital letters, digits, '.', '-' or '_': " + area);
    return change_list(door_folder, [&](league::MemberList& list) {
        if (list.echo_area == area) return refused("the league's chronicle goes to " + area + " already");
        list.echo_area = area;
        return true;
    });
}

int league_join(const std::string& door_folder, const std::string& list_path, const std::string& coordinator_key,
                const std::string& code) {
    if (!league::is_public_key(coordinator_key))
        return refuse("the coordinator's key is 64 hex digits, as its sysop gave it: " + coordinator_key);
    if (!league::is_board_code(code)) return refuse("a board's code is three digits, 100 to 999: " + code);
    OpenLeague open(door_folder);
    std::string own_key, bytes, why, problem;
    if (!read_public_key(open.folder, own_key)) return 1;
    // "-" takes the list from standard input, which reaches a sandboxed
    // command (orvdata-as-service) whatever folder the list lies in.
    if (list_path == "-") {
        try {
            bytes = platform::read_standard_input(league::packet_limit + 1);
        } catch (const platform::DoorError& failure) {
            return refuse("cannot read standard input: " + platform::failure_detail(failure));
        }
    } else if (!read_start(list_path, league::packet_limit + 1, bytes, &why)) {
        return refuse("cannot read " + list_path + ": " + why);
    }
    league::Frame frame;
    league::MemberList list;
    if (!league::read_frame(bytes, frame, problem) || frame.header.kind != league::PacketKind::members)
        return refuse(list_path + " is not a member list: " + (problem.empty() ? "a packet of another kind" : problem));
    const std::string fingerprint = league::fingerprint(coordinator_key);
    if (!league::signature_verifies(frame.signed_part, frame.signature, coordinator_key))
        return refuse(list_path + " is not signed by that coordinator key (fingerprint " + fingerprint + ")");
    if (!league::read_member_list(frame, list, problem)) return refuse(list_path + ": " + problem);
    if (list.board(list.coordinator)->public_key != coordinator_key)
        return refuse(list_path + " names another key for its coordinator");
    const league::Board* board = list.board(code);
    if (!board || !board->active) return refuse("board " + code + " is no active board of " + list_path);
    if (board->public_key != own_key)
        return refuse("board " + code + " of " + list_path + " has another public key than " +
                      open.folder.public_key() + ": the coordinator must admit this board's key");
    if (!lock_new_league(open)) return 1;
    if (platform::names_anything(open.folder.state()))
        return refuse(door_folder + " is in a league already (" + open.folder.state() + ")");
    open.state.board = code;
    open.state.coordinator_key = coordinator_key;
    open.state.members = bytes;
    if (!save_league(open)) return 1;
    std::cout << "coordinator key fingerprint " << fingerprint
              << " (compare it with the one the coordinator's sysop gave)\njoined the league " << list.league
              << " as board " << code << " (" << platform::printable_ascii(board->name) << "), season "
              << platform::printable_ascii(list.season) << "\n";
    return 0;
}

int league_link(const NewLink& r) {
    if (!league::is_ftn_address(r.address))
        return refuse("not an FTN address (zone:net/node, a point and @domain allowed): " + r.address);
    auto colon = r.host_port.rfind(':');
    std::int64_t port = 0;
    if (colon == std::string::npos || colon == 0 || !league::read_number(r.host_port.substr(colon + 1), port) ||
        port < 1 || port > 65535 || r.host_port.find_first_of(" \t;") != std::string::npos)
        return refuse("not a HOST:PORT to reach the link at: " + r.host_port);
    const std::string spool = platform::absolute_path(r.spool);
    if (spool.find_first_of(" \t\"") != std::string::npos)
        return refuse("binkd takes no blanks or quotes in a box's path: " + spool);
    mode_t mode = 0;
    std::string why, passwords;
    // Whoever may write the spool may put packets in the boxes, or swap them.
    if (platform::entry_mode(spool, mode, why) && platform::others_may_write(mode))
        return refuse(spool + " may be written by everyone: chmod o-w it (binkd's group writes it)");
    if (!platform::entry_mode(r.password_file, mode, why)) return refuse("cannot read " + r.password_file + ": " + why);
    if (platform::others_may_read(mode))
        return refuse(r.password_file + " can be read by everyone: chmod o-r it (binkd's group may read it)");
    if (!read_start(r.password_file, 1 << 20, passwords, &why))
        return refuse("cannot read " + r.password_file + ": " + why);
    bool listed = false;
    for (std::size_t at = 0; at < passwords.size();) {
        auto end = passwords.find('\n', at);
        std::string line = passwords.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? passwords.size() : end + 1;
        auto blank = line.find_first_of(" \t");
        if (blank != std::string::npos && line.substr(0, blank) == r.address &&
            line.find_first_not_of(" \t\r", blank) != std::string::npos)
            listed = true;
    }
    std::fill(passwords.begin(), passwords.end(), '\0');
    if (!listed)
        return refuse(r.password_file + " holds no password for " + r.address + " (a line \"" + r.address +
                      " PASSWORD\", as binkd's passwords file has)");
    OpenLeague open(r.folder);
    if (!open_league(open)) return 1;
    const league::MemberList list = league::current_list(open.state);
    const league::Board* board = list.board(r.code);
    if (!board || !board->active) return refuse("board " + r.code + " is no active board of the league");
    if (r.code == open.state.board) return refuse("a board does not link to itself");
    const std::string parent = spool.substr(0, spool.rfind('/') > 0 ? spool.rfind('/') : 1);
    league::Link link{r.code, r.address, spool + "/" + r.code + "/out", spool + "/" + r.code + "/in", 0, 0};
    for (const auto& folder : {spool, spool + "/" + r.code, link.outbox, link.inbox})
        if (!platform::make_shared_folder(folder, platform::is_folder(spool) && folder != spool ? spool : parent, why))
            return refuse("cannot make " + folder + ": " + why);
    // Linking again starts the link afresh: it is sent everything once more.
    std::erase_if(open.state.links, [&](const league::Link& l) { return l.code == r.code; });
    open.state.links.push_back(link);
    if (!save_league(open)) return 1;
    std::cout << "node " << r.address << " -md " << r.host_port << " - - " << link.outbox << " " << link.inbox << "\n";
    return queue_pending(open) ? 0 : 1;
}

}  // namespace orv::orvdata
