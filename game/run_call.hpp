#pragma once

#include "door/link.hpp"

namespace orv::combat {
struct Call;
}

namespace orv::game {

// The whole call from start-up to its end; returns the exit status.
door::ExitStatus run_call(combat::Call& call);

}  // namespace orv::game
