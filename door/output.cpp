#include "door/output.hpp"

#include "door/call_clock.hpp"
#include "door/link.hpp"
#include "door/screen_and_line.hpp"
#include "door/sysop_keys.hpp"

namespace orv::door {

void write_output(Link& link, const std::string& text, bool line_end) {
    // The sysop's keys are honoured between any two steps of the call, and
    // every step sends output: so before each output.
    service_keyboard(link);
    show(link, text, line_end);
    after_output(link, !line_end);
}

void send_line(Link& link, const std::string& text) { write_output(link, text, true); }
void send_blank(Link& link) { write_output(link, "", true); }
void send_text(Link& link, const std::string& text) { write_output(link, text, false); }

}  // namespace orv::door
