#include "tools/orvdata/commands.hpp"

#include <cctype>
#include <iostream>

#include "tools/orvdata/chronicle_command.hpp"
#include "tools/orvdata/data_commands.hpp"
#include "tools/orvdata/door_folder.hpp"
#include "tools/orvdata/league_champions.hpp"
#include "tools/orvdata/league_check.hpp"
#include "tools/orvdata/league_files.hpp"
#include "tools/orvdata/league_hall.hpp"
#include "tools/orvdata/league_run.hpp"
#include "tools/orvdata/league_setup.hpp"
#include "tools/orvdata/league_status.hpp"
#include "tools/orvdata/roster_care.hpp"

namespace orv::orvdata {
namespace {

const char* const default_spool = "/var/spool/ftn/orvanth";

int setup(const Args& a) {
    SetupRequest request;
    request.folder = a.words[0];
    request.force = a.has("force");
    request.parents = a.has("parents");
    request.data_folder = a.value("data");
    request.port = a.value("port", request.port);
    for (char& c : request.port) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    request.sysop = a.value("sysop", request.sysop);
    request.bbs = a.value("bbs", request.bbs);
    request.drop_file = a.value("drop-file", request.drop_file);
    request.idle_minutes = a.value("idle", request.idle_minutes);
    request.time_limit = a.value("time-limit", request.time_limit);
    request.charset = a.value("charset");
    request.chronicle = a.has("chronicle");
    if (request.data_folder.empty()) request.data_folder = find_data_folder(a.program);
    request.program = a.program;
    return set_up_door_folder(request);
}

int hall(const Args& a) {
    OpenLeague open(a.words[0]);
    if (!open_league(open)) return 1;
    std::cout << league_hall(open.state, a.has("ansi")   ? HallStyle::ansi
                                         : a.has("html") ? HallStyle::html
                                                         : HallStyle::text);
    return 0;
}

int chronicle(const Args& a) {
    ChronicleRequest request;
    request.folder = a.words[0];
    request.form = a.has("ansi") ? "ansi" : a.has("html") ? "html" : "text";
    request.day = a.value("day");
    request.publish = a.value("publish");
    request.begin = a.has("begin");
    request.post = a.value("post");
    return chronicle_command(request);
}

using W = const Args&;

}  // namespace

const std::vector<CommandRow>& orvdata_commands() {
    // clang-format off
    static const std::vector<CommandRow> rows = {
        {"build", "SOURCE_FOLDER OUTPUT_FOLDER",
         "check world.txt, dungeon.txt and monsters.txt and write map.dat,\ndun1.dat and mon.dat", {}, 2,
         [](W a) { return build(a.words[0], a.words[1]); }},
        {"show", "FILE", "print a map file, or mon.dat, as text", {}, 1, [](W a) { return show(a.words[0]); }},
        {"setup", "DOOR_FOLDER",
         "make a ready door folder: the game data, a fresh Herodb and a\n"
         "DOOR.DEF; COM0 (the default) is local play, with a drop file",
         {{"force"}, {"parents"}, {"data", "FOLDER"}, {"port", "COM0|COM1|COM2"}, {"sysop", "\"FIRST LAST\""},
          {"bbs", "NAME"}, {"drop-file", "PATH"}, {"idle", "MINUTES"}, {"time-limit", "MINUTES"},
          {"charset", "cp437|utf-8|ascii"}, {"chronicle"}},
         1, setup},
        {"chronicle", "DOOR_FOLDER",
         "print a day's chronicle of the realm (in a league, the league's);\n"
         "--publish writes today's and yesterday's in every form into FOLDER;\n"
         "--begin starts keeping it in an existing door folder; --post writes\n"
         "the league's of the day (yesterday's unless --day) once, as echomail\n"
         "for the area the member list names, into a tosser's FOLDER",
         {{"ansi", nullptr, false, 1}, {"html", nullptr, false, 1}, {"publish", "FOLDER", false, 2},
          {"begin", nullptr, false, 2}, {"post", "FOLDER", false, 2}, {"day", "today|yesterday|DATE"}},
         1, chronicle},
        {"roster", "HERODB", "print the player file as a score bulletin, or a web page",
         {{"ansi", nullptr, false, 1}, {"html", nullptr, false, 1}}, 1,
         [](W a) { return roster(a.words[0], a.has("ansi"), a.has("html")); }},
        {"remove", "HERODB NAME|SLOT", "free one character's slot (not while it is played)", {}, 2,
         [](W a) { return remove_character(a.words[0], a.words[1]); }},
        {"prune", "HERODB", "free every character whose last entry is more than DAYS ago",
         {{"idle", "DAYS", true}, {"dry-run"}}, 1,
         [](W a) { return prune_characters(a.words[0], a.value("idle"), a.has("dry-run")); }},
        {"restore", "HERODB BACKUP", "put a backup copy of the player file in its place (no one playing)", {}, 2,
         [](W a) { return restore_roster(a.words[0], a.words[1]); }},
        {"league keygen", "DOOR_FOLDER",
         "make this board's key pair (the secret key in league/board.key,\n"
         "mode 0600) and print the public key the coordinator admits", {}, 1,
         [](W a) { return league_keygen(a.words[0]); }},
        {"league new", "DOOR_FOLDER NAME", "start a league whose coordinator, and first member, is this board",
         {{"season", "ID", true}, {"code", "CODE", true}, {"address", "ADDRESS", true}, {"name", "BOARD", true}}, 2,
         [](W a) {
             return league_new({a.words[0], a.words[1], a.value("season"), a.value("code"), a.value("address"),
                                a.value("name")});
         }},
        {"league admit", "DOOR_FOLDER CODE ADDRESS NAME PUBKEY", "coordinator: add a board to the member list", {}, 5,
         [](W a) { return league_admit(a.words[0], a.words[1], a.words[2], a.words[3], a.words[4]); }},
        {"league retire", "DOOR_FOLDER CODE", "coordinator: take a board out of the league", {}, 2,
         [](W a) { return league_retire(a.words[0], a.words[1]); }},
        {"league season", "DOOR_FOLDER ID", "coordinator: begin a new season; every realm starts empty", {}, 2,
         [](W a) { return league_season(a.words[0], a.words[1]); }},
        {"league echo", "DOOR_FOLDER AREA",
         "coordinator: name the echomail area the league's chronicle is\nposted to (by the chronicle command's --post)", {}, 2,
         [](W a) { return league_echo(a.words[0], a.words[1]); }},
        {"league join", "DOOR_FOLDER LIST",
         "join the league of a member list the coordinator's sysop handed over\n(LIST - reads it from standard input)",
         {{"coordinator-key", "KEY", true}, {"code", "CODE", true}}, 2,
         [](W a) { return league_join(a.words[0], a.words[1], a.value("coordinator-key"), a.value("code")); }},
        {"league link", "DOOR_FOLDER CODE ADDRESS HOST:PORT",
         "make the boxes of a link to another board and print its binkd.cfg\n"
         "node line; FILE is binkd's passwords file, which holds a line\n"
         "\"ADDRESS PASSWORD\"",
         {{"password-file", "FILE", true}, {"spool", "SPOOL"}}, 4,
         [](W a) {
             return league_link({a.words[0], a.words[1], a.words[2], a.words[3], a.value("password-file"),
                                 a.value("spool", default_spool)});
         }},
        {"league run", "DOOR_FOLDER",
         "import, forward and export the league's packets and rewrite the\n"
         "league's hall", {}, 1,
         [](W a) { return run_league(a.words[0]); }},
        {"league hall", "DOOR_FOLDER", "print the league's Great Hall",
         {{"ansi", nullptr, false, 1}, {"html", nullptr, false, 1}}, 1, hall},
        {"league champions", "DOOR_FOLDER",
         "the champions of other realms that a day lays on this board's\n"
         "wilderness, with their realms and cells (X is the column, Y the\n"
         "row), as the door lays them",
         {{"date", "MM-DD-YYYY"}}, 1, [](W a) { return league_champions(a.words[0], a.value("date")); }},
        {"league check", "DOOR_FOLDER",
         "every problem at once, one line each, and status 1 when there is\n"
         "one: links whose outbox waited more than a day, boards silent for\n"
         "more than DAYS (7), packets set aside since the last check, folders\n"
         "or files others may write, binkd's refusals",
         {{"silent", "DAYS"}, {"binkd-log", "FILE"}}, 1,
         [](W a) { return league_check({a.words[0], a.value("silent", "7"), a.value("binkd-log")}); }},
        {"league status", "DOOR_FOLDER",
         "what was heard from each board, what waits in the boxes, what was\n"
         "set aside", {}, 1,
         [](W a) { return league_status(a.words[0]); }},
    };
    // clang-format on
    return rows;
}

}  // namespace orv::orvdata
