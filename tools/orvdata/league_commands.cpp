/*
 * Turns the words after "orvdata league" into a call of the function that does the work.
 * league_command finds the command in a table, parses the line with one option list shared by all
 * commands, refuses options the command does not own, checks the number of words and then hands
 * over. Only the hall is opened and printed here. A wrong command line ends with status 2 and a
 * usage text on standard error, while a failure to open the league gives 1.
 */
#include "tools/orvdata/league_commands.hpp"

#include <iostream>
#include <map>
#include <string>

#include "tools/orvdata/command_words.hpp"
#include "tools/orvdata/league_champions.hpp"
#include "tools/orvdata/league_check.hpp"
#include "tools/orvdata/league_files.hpp"
#include "tools/orvdata/league_hall.hpp"
#include "tools/orvdata/league_run.hpp"
#include "tools/orvdata/league_setup.hpp"
#include "tools/orvdata/league_status.hpp"

namespace orv::orvdata {
namespace {

// usage follows "usage: " in error messages and in the list of commands; what is shown only by
// --help of that one command.
struct Command {
    const char* usage;
    const char* what;
};

// The map's order is the order of the printed list, so admit comes first however the entries are
// written here. A name added here also needs its own branch in league_command, because whatever no
// branch takes is handled as link at the end.
const std::map<std::string, Command> commands = {
    {"keygen",
     {"orvdata league keygen DOOR_FOLDER",
      "make this board's key pair (the secret key in league/board.key, mode 0600)\n"
      "and print the public key the coordinator admits"}},
    {"new",
     {"orvdata league new DOOR_FOLDER NAME --season ID --code CODE --address ADDRESS --name BOARD",
      "start a league whose coordinator, and first member, is this board"}},
    {"admit",
     {"orvdata league admit DOOR_FOLDER CODE ADDRESS NAME PUBKEY", "coordinator: add a board to the member list"}},
    {"retire", {"orvdata league retire DOOR_FOLDER CODE", "coordinator: take a board out of the league"}},
    {"season", {"orvdata league season DOOR_FOLDER ID", "coordinator: begin a new season; every realm starts empty"}},
    {"join",
     {"orvdata league join DOOR_FOLDER LIST --coordinator-key KEY --code CODE",
      "join the league of a member list the coordinator's sysop handed over"}},
    {"link",
     {"orvdata league link DOOR_FOLDER CODE ADDRESS HOST:PORT --password-file FILE [--spool SPOOL]",
      "make the boxes of a link to another board and print its binkd.cfg node line;\n"
      "FILE is binkd's passwords file, which holds a line \"ADDRESS PASSWORD\""}},
    {"run",
     {"orvdata league run DOOR_FOLDER",
      "import, forward and export the league's packets and rewrite the league's hall"}},
    {"hall", {"orvdata league hall [--ansi | --html] DOOR_FOLDER", "print the league's Great Hall"}},
    {"champions",
     {"orvdata league champions DOOR_FOLDER [--date MM-DD-YYYY]",
      "the champions of other realms that a day lays on this board's wilderness,\n"
      "with their realms and cells (X is the column, Y the row), as the door lays them"}},
    {"check",
     {"orvdata league check DOOR_FOLDER [--silent DAYS] [--binkd-log FILE]",
      "every problem at once, one line each, and status 1 when there is one: links whose\n"
      "outbox waited more than a day, boards silent for more than DAYS (7), packets set\n"
      "aside since the last check, folders or files others may write, binkd's refusals"}},
    {"status",
     {"orvdata league status DOOR_FOLDER",
      "what was heard from each board, what waits in the boxes, what was set aside"}},
};

// Stands in when link is given no --spool.
const char* const default_spool = "/var/spool/ftn/orvanth";

// The name must be a key of commands, as at() throws otherwise; league_command calls this only
// after its lookup succeeded.
int usage_of(const std::string& name) {
    std::cerr << "usage: " << commands.at(name).usage << "\n";
    return 2;
}

// The caller picks stream and status: help that was asked for goes to standard output with 0, a
// missing or unknown command to standard error with 2.
int league_usage(std::ostream& out, int status) {
    out << "usage: orvdata league COMMAND ... (orvdata league COMMAND --help tells more)\n";
    for (const auto& [name, command] : commands) out << "       " << command.usage << "\n";
    return status;
}

// The value of an option given once, or empty.
std::string option_value(const Parsed& parsed, int code) {
    // The first match wins. An option left out and one given an empty value look alike to the
    // caller, who treats both as not given.
    for (const auto& [c, value] : parsed.options)
        if (c == code) return value;
    return {};
}

// The option filter in league_command has let through only 'a' and 'h', so what is not 'a' means
// html here. Two options, such as --ansi with --html, are refused.
int hall(const Parsed& parsed) {
    if (parsed.words.size() != 1 || parsed.options.size() > 1) return usage_of("hall");
    HallStyle style = HallStyle::text;
    if (!parsed.options.empty()) style = parsed.options[0].first == 'a' ? HallStyle::ansi : HallStyle::html;
    OpenLeague open(parsed.words[0]);
    if (!open_league(open)) return 1;
    std::cout << league_hall(open.state, style);
    return 0;
}

}  // namespace

int league_command(int argc, char** argv) {
    // argv[0] is "league", so an argc of 1 means that no command was given.
    const std::string name = argc > 1 ? argv[1] : "";
    if (name.empty() || name == "--help" || name == "-h" || name == "help")
        return league_usage(name.empty() ? std::cerr : std::cout, name.empty() ? 2 : 0);
    // Looked up before parsing, so that every later usage_of(name) finds its entry.
    auto found = commands.find(name);
    if (found == commands.end()) {
        std::cerr << "orvdata league: no command " << name << "\n";
        return league_usage(std::cerr, 2);
    }
    // The last field is the letter by which the rest of this function knows the option. Case
    // matters: 'h' is --html and 'H' --help, 's' is --season and 'S' --spool, 'd' is --date and
    // 'D' --silent.
    static const option options[] = {{"help", no_argument, nullptr, 'H'},
                                     {"season", required_argument, nullptr, 's'},
                                     {"code", required_argument, nullptr, 'c'},
                                     {"address", required_argument, nullptr, 'A'},
                                     {"name", required_argument, nullptr, 'n'},
                                     {"coordinator-key", required_argument, nullptr, 'k'},
                                     {"password-file", required_argument, nullptr, 'p'},
                                     {"spool", required_argument, nullptr, 'S'},
                                     {"ansi", no_argument, nullptr, 'a'},
                                     {"html", no_argument, nullptr, 'h'},
                                     {"date", required_argument, nullptr, 'd'},
                                     {"silent", required_argument, nullptr, 'D'},
                                     {"binkd-log", required_argument, nullptr, 'L'},
                                     {nullptr, 0, nullptr, 0}};
    // Shifted by one, so that the league command takes the place of the program's name at argv[0].
    auto parsed = parse(argc - 1, argv + 1, options);
    if (!parsed) return usage_of(name);
    // Help is answered before options and words are checked, so "link --help" works without the
    // four words link needs.
    for (const auto& [code, value] : parsed->options)
        if (code == 'H') {
            std::cout << "usage: " << found->second.usage << "\n" << found->second.what << "\n";
            return 0;
        }
    // Each command takes only its own options.
    const std::map<std::string, std::string> allowed = {{"new", "scAn"}, {"join", "kc"},     {"link", "pS"},
                                                        {"hall", "ah"},  {"champions", "d"}, {"check", "DL"}};
    // A command without an entry in allowed takes no options at all. For example "check --date X"
    // gives 'd', which is not in "DL", and ends in the usage text.
    for (const auto& [code, value] : parsed->options) {
        auto own = allowed.find(name);
        if (own == allowed.end() || own->second.find(static_cast<char>(code)) == std::string::npos)
            return usage_of(name);
    }
    const auto& w = parsed->words;
    auto count = [&](std::size_t n) { return w.size() == n; };
    if (name == "keygen") return count(1) ? league_keygen(w[0]) : usage_of(name);
    if (name == "run") return count(1) ? run_league(w[0]) : usage_of(name);
    if (name == "status") return count(1) ? league_status(w[0]) : usage_of(name);
    if (name == "check") {
        // Built before the count is judged, so w[0] is read only when the word is there.
        LeagueCheck check{count(1) ? w[0] : "", option_value(*parsed, 'D'), option_value(*parsed, 'L')};
        // The empty string from option_value has replaced the member's own default, so the default
        // is put back here.
        if (check.silent_days.empty()) check.silent_days = "7";
        return count(1) ? league_check(check) : usage_of(name);
    }
    if (name == "hall") return hall(*parsed);
    if (name == "champions") return count(1) ? league_champions(w[0], option_value(*parsed, 'd')) : usage_of(name);
    if (name == "retire") return count(2) ? league_retire(w[0], w[1]) : usage_of(name);
    if (name == "season") return count(2) ? league_season(w[0], w[1]) : usage_of(name);
    if (name == "admit") return count(5) ? league_admit(w[0], w[1], w[2], w[3], w[4]) : usage_of(name);
    if (name == "new") {
        // The values go in by position, so their order must stay that of NewLeague's fields. All
        // four options are required, and an empty one counts as missing.
        NewLeague r{count(2) ? w[0] : "",       count(2) ? w[1] : "",       option_value(*parsed, 's'),
                    option_value(*parsed, 'c'), option_value(*parsed, 'A'), option_value(*parsed, 'n')};
        if (!count(2) || r.season.empty() || r.code.empty() || r.address.empty() || r.board_name.empty())
            return usage_of(name);
        return league_new(r);
    }
    if (name == "join") {
        // Both are required: without the coordinator's key or this board's code join stops at the
        // usage text.
        std::string key = option_value(*parsed, 'k'), code = option_value(*parsed, 'c');
        if (!count(2) || key.empty() || code.empty()) return usage_of(name);
        return league_join(w[0], w[1], key, code);
    }
    // link
    NewLink r{count(4) ? w[0] : "", count(4) ? w[1] : "",       count(4) ? w[2] : "",
              count(4) ? w[3] : "", option_value(*parsed, 'p'), option_value(*parsed, 'S')};
    // Of link's two options only the password file is required; the spool has a default.
    if (!count(4) || r.password_file.empty()) return usage_of(name);
    if (r.spool.empty()) r.spool = default_spool;
    return league_link(r);
}

}  // namespace orv::orvdata
