#pragma once
// The built door run for real, with a pseudo-terminal as the caller's line.

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace orv::test {

class DoorProcess {
public:
    // Starts the door program in `folder` with COM1 on a new pseudo-terminal
    // and no terminal of its own, so its console is headless.
    DoorProcess(const std::string& program, const std::string& folder, const std::vector<std::string>& arguments);
    ~DoorProcess();
    DoorProcess(const DoorProcess&) = delete;
    DoorProcess& operator=(const DoorProcess&) = delete;

    // Reads from the line until `text` has arrived (or a generous safety
    // limit passes, which `on_missing` hears of); returns all received so far.
    const std::string& read_until(const std::string& text);
    // The same, for `text` arriving at or after byte `from` of what was received.
    const std::string& read_until_after(std::size_t from, const std::string& text);
    std::function<void(const std::string&)> on_missing;
    pid_t pid() const { return pid_; }
    int line() const { return master_; }
    void send(const std::string& bytes);
    // Sends what the line will take now, without waiting.
    void send_without_waiting(const std::string& bytes);
    // Closes the test's side of the line: the caller hangs up.
    void hang_up();
    // The exit status once the door has ended.
    int wait_exit();
    const std::string& received() const { return received_; }
    std::string standard_error() const;

private:
    void drain();

    int master_ = -1;
    pid_t pid_ = -1;
    std::string received_;
    std::string error_path_;
};

// Runs a command line and returns its exit status.
int run_command(const std::string& command);
// Runs a command line and returns its standard output.
std::string output_of(const std::string& command);

struct Installation {
    std::string rosterinit;  // the rosterinit program
    std::string data;        // folder with map.dat and dun1.dat
};

// A folder ready for a remote call on COM1: DOOR.DEF, drop file, player file
// and the sample world.
void prepare_remote_folder(const Installation& installation, const std::string& folder,
                           const std::string& idle_minutes = "5", const std::string& time_limit = "60");

}  // namespace orv::test
