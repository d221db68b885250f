#include "player/while_away.hpp"

#include "door/output.hpp"
#include "door/text.hpp"
#include "platform/error.hpp"
#include "player/chronicle.hpp"
#include "player/chronicle_words.hpp"
#include "player/game_entry.hpp"

namespace orv::player {
namespace {

// One event, its day and time before it, wrapped at the screen's width
// under its own first word: a line of the longest names still fits.
void send_wrapped(PlayerCall& call, const std::string& when, const std::string& text) {
    const auto lines = door::wrapped_words(text, when.size(), when.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        door::send_line(call, (i == 0 ? when : std::string(when.size(), ' ')) + lines[i]);
}

}  // namespace

void tell_while_away(PlayerCall& call) {
    if (call.slot <= 0 || !chronicle_kept(call.folder)) return;
    const std::string owner = caller_key(call);
    std::vector<Event> events;
    try {
        events = read_chronicle_naming(call.folder, owner);
    } catch (const platform::DoorError& failure) {
        call.devices.log_failure(chronicle_path(call.folder) + ": " + platform::failure_detail(failure) +
                                 "; the caller was not told what happened while he was away");
        return;
    }
    std::vector<const Event*> told;
    for (const auto& e : events) {
        if (e.kind == Happening::seen && e.subject.owner == owner) told.clear();
        else if (told_to_object(e) && e.object.owner == owner) told.push_back(&e);
    }
    if (told.empty()) return;
    door::send_line(call, "While thou wert away:");
    std::size_t first = told.size() > while_away_lines ? told.size() - while_away_lines : 0;
    if (first > 0) door::send_line(call, "  ... and " + std::to_string(first) + " things more, of older days.");
    for (std::size_t i = first; i < told.size(); ++i) {
        const Event& e = *told[i];
        std::string day = e.date.substr(5, 2) + "-" + e.date.substr(8, 2);
        send_wrapped(call, "  " + day + " " + e.time + "  ", door::shown_text(away_line(e)));
    }
    door::send_blank(call);
    record_event(call, Happening::seen);
}

}  // namespace orv::player
