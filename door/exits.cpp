#include "door/exits.hpp"

#include "door/call_time.hpp"
#include "door/output.hpp"
#include "door/text.hpp"
#include "platform/error.hpp"
#include "platform/files.hpp"

namespace orv::door {
namespace {

std::string node_label(const Link& link) {
    std::string node = link.state.node_text;
    node.erase(0, node.find_first_not_of(' '));
    return "node " + node + ": ";
}

// What the system said of the file or device behind a failure, its path
// made whole, so the sysop learns which folder was meant.
std::string detail_of(const platform::DoorError& failure) {
    platform::DoorError whole = failure;
    if (!whole.path.empty()) whole.path = platform::absolute_path(whole.path);
    return platform::failure_detail(whole);
}

// Shown on the local screen, and where the screen is not the sysop's
// terminal, on standard error; left readable once the door has gone. The
// system log gets it too, with what the system said.
ExitStatus startup_exit(Link& link, const std::string& message, const platform::DoorError& failure) {
    const std::string detail = detail_of(failure);
    link.console->write(message);
    link.console->new_line();
    if (!detail.empty()) {
        link.console->write(detail);
        link.console->new_line();
    }
    link.devices.log_failure(node_label(link) + message + (detail.empty() ? "" : ": " + detail));
    link.parting = message;
    link.close_all();
    // After the screen has closed, so a terminal shows it readable too.
    link.devices.report(detail.empty() ? message : message + " (" + detail + ")");
    if (link.state.ports_chosen) link.devices.raise_dtr(link.config.com_port);
    return ExitStatus::startup_file_error;
}

}  // namespace

void return_to_bbs(Link& link) {
    link.parting = "Returning to " + link.config.bbs_name;
    link.state.ending = true;
    send_line(link, link.parting);
    end_call(link, ExitStatus::normal);
}

std::string error_log_line(Link& link, int number) {
    return "Error >" + number_text(number) + " File >" + link.state.game_name + " Date >" + date_text(link) + " " +
           time_of_day_text(link);
}

ExitStatus handle_error(Link& link, const platform::DoorError& failure) {
    auto& state = link.state;
    const int number = failure.number;
    if (state.handling_error) return ExitStatus::logged_failure;
    state.handling_error = true;
    if (state.step == StartupStep::configuration && number == platform::err::file_not_found)
        return startup_exit(link, "ERROR WITH DOOR's DEF FILE", failure);
    if (state.step == StartupStep::drop_file)
        return startup_exit(link, "ERRROR WITH DORINFOx.DEF FILE " + link.config.drop_file_path, failure);

    const std::string entry = error_log_line(link, number);
    const std::string detail = detail_of(failure);
    link.devices.log_failure(node_label(link) + entry + (detail.empty() ? "" : ": " + detail));
    // The log line is kept even when showing it ends the call some other way.
    try {
        if (!state.local_mode && !link.line) state.local_mode = true;  // failed before the line was open
        show(link, entry, true);
    } catch (const CallEnded&) {
    } catch (const platform::DoorError&) {}
    link.parting = entry;
    link.close_all();
    link.devices.report(entry + (detail.empty() ? "" : ": " + detail));
    try {
        platform::append_line(link.path("ERRORS.DOR"), entry);
    } catch (const platform::DoorError&) {}
    return ExitStatus::logged_failure;
}

}  // namespace orv::door
