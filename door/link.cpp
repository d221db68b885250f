#include "door/link.hpp"

#include <utility>

namespace orv::door {

Link::Link(platform::Devices& devices_, platform::Clock& clock_, std::string folder_,
           std::vector<std::string> arguments_)
    : devices(devices_),
      clock(clock_),
      folder(std::move(folder_)),
      arguments(std::move(arguments_)),
      console(std::make_unique<platform::HeadlessConsole>()) {
    base_seconds = platform::seconds_of_day(clock.local_now());
    base_steady = clock.steady_seconds();
}

std::string Link::path(const std::string& name) const {
    if (name.empty() || name[0] == '/' || folder.empty() || folder == ".") return name;
    return folder + "/" + name;
}

void Link::close_all() {
    if (line) line->close();
    console->close(parting);
}

}  // namespace orv::door
