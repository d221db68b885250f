#pragma once
// SIGHUP, SIGTERM and SIGINT ask the call to end. They are held back except
// inside the door's waits (ppoll with signals_while_waiting()), so none slips
// in between a look at the flag and a wait.

#include <csignal>

namespace orv::platform {

void install_signal_handlers();

// One of the signals has come, while waiting or while busy.
bool end_signalled();

// The mask to wait under: the held signals let through.
const sigset_t* signals_while_waiting();

}  // namespace orv::platform
