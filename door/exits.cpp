#include "door/exits.hpp"

#include "door/call_time.hpp"
#include "door/output.hpp"
#include "door/text.hpp"
#include "platform/error.hpp"
#include "platform/files.hpp"

namespace orv::door {
namespace {

// Shown on the local screen, and where the screen is not the sysop's
// terminal, on standard error; left readable once the door has gone.
ExitStatus startup_exit(Link& link, const std::string& message) {
    link.console->write(message);
    link.console->new_line();
    if (link.console->headless()) link.devices.report(message);
    link.parting = message;
    link.close_all();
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

ExitStatus handle_error(Link& link, int number) {
    auto& state = link.state;
    if (state.handling_error) return ExitStatus::logged_failure;
    state.handling_error = true;
    if (state.step == StartupStep::configuration && number == platform::err::file_not_found)
        return startup_exit(link, "ERROR WITH DOOR's DEF FILE");
    if (state.step == StartupStep::drop_file)
        return startup_exit(link, "ERRROR WITH DORINFOx.DEF FILE " + link.config.drop_file_path);

    const std::string entry = error_log_line(link, number);
    // The log line is kept even when showing it ends the call some other way.
    try {
        if (!state.local_mode && !link.line) state.local_mode = true;  // failed before the line was open
        show(link, entry, true);
        if (link.console->headless()) link.devices.report(entry);
    } catch (const CallEnded&) {
    } catch (const platform::DoorError&) {
    }
    link.parting = entry;
    link.close_all();
    try {
        platform::append_line(link.path("ERRORS.DOR"), entry);
    } catch (const platform::DoorError&) {
    }
    return ExitStatus::logged_failure;
}

}  // namespace orv::door
