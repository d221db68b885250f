#pragma once
// A day of the chronicle as the board's bulletins show it: text, ANSI, and a
// web page or a fragment of one.

#include <string>
#include <vector>

namespace orv::orvdata {

struct ChronicleLine {
    std::string time;   // hh:mm
    std::string realm;  // the realm it happened in; empty on a board alone
    std::string text;   // as the chronicle tells it, not yet made safe
};

struct ChronicleDay {
    std::string title;  // "The Chronicle of Orvanth"
    std::string date;   // yyyy-mm-dd
    std::vector<ChronicleLine> lines;
};

// CR LF lines, the door's colours when `ansi`; control bytes shown as "?".
std::string chronicle_bulletin(const ChronicleDay& day, bool ansi);
// One <section> holding the day, every text escaped, for a sysop's own page.
std::string chronicle_fragment(const ChronicleDay& day);
// A whole page: the sysop's header and footer around the fragment when he
// has them, else a page of its own, linking his style sheet when he has one.
std::string chronicle_page(const ChronicleDay& day, const std::string* header, const std::string* footer,
                           bool own_style_sheet);

}  // namespace orv::orvdata
