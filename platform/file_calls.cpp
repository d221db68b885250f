/*
 * Keeps a constant table of calls and a changeable copy, both handed out by reference.
 */
#include "platform/file_calls.hpp"

#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv::platform {
namespace {

// Filled by position: fsync and close swapped would still compile.
const FileCalls system_calls{::read, ::write, ::fsync, ::rename, ::close, ::unlink, ::mkdir};
FileCalls calls_in_use = system_calls;

}  // namespace

FileCalls& file_calls() { return calls_in_use; }
const FileCalls& system_file_calls() { return system_calls; }

}  // namespace orv::platform
