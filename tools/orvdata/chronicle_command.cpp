#include "tools/orvdata/chronicle_command.hpp"

#include <cstdio>
#include <initializer_list>
#include <iostream>
#include <optional>

#include "platform/error.hpp"
#include "platform/files.hpp"
#include "platform/folders.hpp"
#include "league/league_state.hpp"
#include "player/chronicle.hpp"
#include "player/chronicle_words.hpp"
#include "tools/orvdata/chronicle_bulletin.hpp"
#include "tools/orvdata/chronicle_days.hpp"
#include "tools/orvdata/echomail_packet.hpp"
#include "tools/orvdata/league_files.hpp"
#include "league/member_list.hpp"
#include "tools/orvdata/tool_clock.hpp"
#include "tools/orvdata/whole_files.hpp"

namespace orv::orvdata {
namespace {

int refuse(const std::string& why) {
    std::cerr << "orvdata: " << why << "\n";
    return 1;
}

bool digits(const std::string& text, std::initializer_list<std::size_t> at) {
    for (std::size_t i : at)
        if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
    return true;
}

// The sysop's own piece of the page beside it, when he has one.
std::optional<std::string> own_file(const std::string& path) {
    std::string bytes;
    if (!platform::file_exists(path) || !read_whole(path, bytes)) return std::nullopt;
    return bytes;
}

std::string html_of(const ChronicleDay& day, const std::string& beside) {
    auto header = own_file(beside + "/header.html"), footer = own_file(beside + "/footer.html");
    return chronicle_page(day, header ? &*header : nullptr, footer ? &*footer : nullptr,
                          platform::file_exists(beside + "/chronicle.css"));
}

int begin_chronicle(const std::string& folder) {
    const std::string path = player::chronicle_path(folder);
    if (!platform::is_folder(folder)) return refuse(folder + " is no folder");
    if (platform::names_anything(path)) {
        std::cout << "orvdata: " << folder << " keeps its chronicle already\n";
        return 0;
    }
    std::string why;
    if (!write_whole(path, "", &why)) return refuse("cannot write " + path + ": " + why);
    std::cout << "orvdata: " << path << " begun; the door chronicles what happens from its next call\n";
    return 0;
}

int publish(const std::string& folder, const std::string& into) {
    if (!platform::is_folder(into)) return refuse(into + " is no folder");
    for (const char* which : {"today", "yesterday"}) {
        ChronicleDay day;
        std::string problem;
        if (!chronicle_day(folder, chronicle_date(which), day, problem)) return refuse(problem);
        const std::string stem = into + "/chronicle-" + which;
        const std::pair<std::string, std::string> files[] = {
            {".txt", chronicle_bulletin(day, false)},
            {".ans", chronicle_bulletin(day, true)},
            {".html", html_of(day, into)},
            {"-fragment.html", chronicle_fragment(day)},
        };
        for (const auto& [ending, bytes] : files) {
            std::string why;
            if (!write_whole(stem + ending, bytes, &why)) return refuse("cannot write " + stem + ending + ": " + why);
        }
    }
    return 0;
}

// The league's chronicle of a day as one echomail message, posted once: the
// coordinator's board posts it (every board prints the same), into the
// folder its tosser tosses, and notes the day in league/posted.
int post(const std::string& folder, const std::string& date, const std::string& into) {
    if (!platform::is_folder(into)) return refuse(into + " is no folder");
    ChronicleDay day;
    std::string problem;
    if (!chronicle_day(folder, date, day, problem)) return refuse(problem);
    OpenLeague open(folder);
    if (!open_league(open)) return 1;
    const league::MemberList list = league::current_list(open.state);
    // Nothing to post is no failure: the timer asks every hour on every board.
    if (list.echo_area.empty()) {
        std::cout << "orvdata: the member list names no echo area, so nothing is posted (the coordinator names one "
                     "with orvdata league echo)\n";
        return 0;
    }
    if (open.state.board != list.coordinator) {
        std::cout << "orvdata: board " << list.coordinator << ", the coordinator's, posts the league's chronicle\n";
        return 0;
    }
    const std::string posted = open.folder.path + "/posted";
    std::string done;
    if (platform::names_anything(posted) && !read_whole(posted, done)) return refuse("cannot read " + posted);
    if (done.find(date + "\n") != std::string::npos) {
        std::cout << "orvdata: the chronicle of " << date << " was posted already\n";
        return 0;
    }
    const league::Board* own = list.board(open.state.board);
    EchoMessage message;
    if (!own || !read_ftn_address(own->address, message.from))
        return refuse("this board's address is none a packet holds");
    message.to = message.from;
    message.area = list.echo_area;
    message.from_name = "Orvanth";
    message.to_name = "All";
    message.subject = day.title + ", " + date.substr(5, 2) + "-" + date.substr(8, 2) + "-" + date.substr(0, 4);
    message.text = chronicle_bulletin(day, false);
    message.text = message.text.substr(message.text.find("\r\n\r\n") + 4);
    message.origin = own->name;
    const long long now = tool_clock().utc_seconds();
    message.written = platform::civil_from_seconds(now);
    message.serial = static_cast<unsigned long>(now);
    const std::string path = into + "/" + packet_name(message.serial);
    std::string why;
    if (!write_whole(path, echomail_packet(message), &why)) return refuse("cannot write " + path + ": " + why);
    if (!write_whole(posted, done + date + "\n", &why)) return refuse("cannot write " + posted + ": " + why);
    std::cout << "orvdata: posted the chronicle of " << date << " to " << list.echo_area << " as " << path << "\n";
    return 0;
}

}  // namespace

std::string chronicle_date(const std::string& day) {
    const platform::LocalTime now = tool_clock().local_now();
    const long long today = platform::days_from_civil(now.year, now.month, now.day);
    if (day.empty() || day == "today") return player::date_of_day(today);
    if (day == "yesterday") return player::date_of_day(today - 1);
    std::string iso;
    if (day.size() == 10 && day[4] == '-' && day[7] == '-' && digits(day, {0, 1, 2, 3, 5, 6, 8, 9})) iso = day;
    else if (day.size() == 10 && day[2] == '-' && day[5] == '-' && digits(day, {0, 1, 3, 4, 6, 7, 8, 9}))
        iso = day.substr(6, 4) + "-" + day.substr(0, 2) + "-" + day.substr(3, 2);
    else return {};
    // A day the calendar has: it reads back as itself.
    return player::date_of_day(player::day_of_date(iso)) == iso ? iso : std::string();
}

int chronicle_command(const ChronicleRequest& request) {
    if (request.begin) return begin_chronicle(request.folder);
    // In a league the league's chronicle is printed, whether or not this
    // board keeps its own.
    if (!player::chronicle_kept(request.folder) &&
        !platform::names_anything(league::LeagueFolder(request.folder).state()))
        return refuse(request.folder + " keeps no chronicle; begin one with: orvdata chronicle --begin " +
                      request.folder);
    if (!request.publish.empty()) return publish(request.folder, request.publish);
    if (!request.post.empty()) {
        const std::string date = chronicle_date(request.day.empty() ? "yesterday" : request.day);
        if (date.empty())
            return refuse("--day " + request.day + ": a day is today, yesterday, yyyy-mm-dd or mm-dd-yyyy");
        return post(request.folder, date, request.post);
    }
    const std::string date = chronicle_date(request.day);
    if (date.empty()) return refuse("--day " + request.day + ": a day is today, yesterday, yyyy-mm-dd or mm-dd-yyyy");
    ChronicleDay day;
    std::string problem;
    if (!chronicle_day(request.folder, date, day, problem)) return refuse(problem);
    if (request.form == "html") std::cout << html_of(day, request.folder);
    else std::cout << chronicle_bulletin(day, request.form == "ansi");
    return 0;
}

}  // namespace orv::orvdata
