#pragma once
// The end of a call from anywhere inside it: thrown up to where the call
// was started, which closes the line and returns the status.

#include "door/link.hpp"

namespace orv::door {

// Ends the call with the given status; nothing is saved.
[[noreturn]] inline void end_call(Link&, ExitStatus status) { throw CallEnded{status}; }

}  // namespace orv::door
