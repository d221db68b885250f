#pragma once
// "orvdata chronicle": a day of the realm's chronicle (and, in a league, the
// league's) printed or published for the board's bulletins and web site.

#include <string>

namespace orv::orvdata {

struct ChronicleRequest {
    std::string folder;
    std::string form = "text";  // text, ansi or html
    std::string day;            // today, yesterday, yyyy-mm-dd or mm-dd-yyyy; empty: today
    std::string publish;        // a folder for today's and yesterday's in every form
    std::string post;           // a tosser's folder for the league's chronicle of the day
    bool begin = false;         // start keeping a chronicle in the folder
};

int chronicle_command(const ChronicleRequest& request);

// "yyyy-mm-dd" of a day told as the command takes it, by the tool's clock;
// empty when it names no day.
std::string chronicle_date(const std::string& day);

}  // namespace orv::orvdata
