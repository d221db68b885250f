#pragma once
// A row of a service's menu: its key and what it does; `run` says whether
// the visit is over.

#include "world/call.hpp"
#include "world/map_view.hpp"

namespace orv::services {

enum class Visit { goes_on, over };

struct Choice {
    char key;
    Visit (*run)(world::Call&);
};

// Leave: the map window, and the visit is over.
inline Visit leave(world::Call& call) {
    world::show_map(call);
    return Visit::over;
}

}  // namespace orv::services
