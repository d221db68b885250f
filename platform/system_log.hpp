#pragma once
// The system log, for the sysop of a BBS without a local screen, or a folder
// where ERRORS.DOR cannot be written: one line for each failure, identity
// orvdoor, facility user, written as syslog(3) writes it to the log socket
// (ORVDOOR_SYSLOG_SOCKET names another socket, for tests and chroots).

#include <string>

namespace orv::platform {

// The text with every byte but printable ASCII as "?": what reaches a log,
// the journal or a sysop's terminal.
std::string printable_ascii(std::string text);

// Sends one line under the program's name; a system without a log socket
// loses it without a word.
void log_to_system(const std::string& message, const char* identity = "orvdoor");

}  // namespace orv::platform
