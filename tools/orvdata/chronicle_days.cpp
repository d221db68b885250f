#include "tools/orvdata/chronicle_days.hpp"

#include "platform/error.hpp"
#include "player/chronicle.hpp"
#include "player/chronicle_words.hpp"

namespace orv::orvdata {

bool chronicle_day(const std::string& door_folder, const std::string& date, ChronicleDay& day, std::string& problem) {
    day = ChronicleDay{"The Chronicle of Orvanth", date, {}};
    std::vector<player::Event> events;
    try {
        events = player::read_chronicle(door_folder);
    } catch (const platform::DoorError& failure) {
        problem = player::chronicle_path(door_folder) + ": " + platform::failure_detail(failure);
        return false;
    }
    for (const auto& e : events)
        if (e.date == date && e.kind != player::Happening::seen)
            day.lines.push_back({e.time, {}, player::realm_line(e)});
    return true;
}

}  // namespace orv::orvdata
