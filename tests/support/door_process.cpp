/*
 * Runs a real door program as a child process whose serial line is a pseudo-terminal, with the
 * test holding the master side. The folder must be laid out first, since the constructor starts
 * the program at once. Everything read from the line is appended to one buffer, which the reading
 * calls search from a given offset. Waiting for the exit keeps emptying the line, and the
 * destructor kills a child that is still running.
 */
#include "tests/support/door_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace orv::test {
namespace {
constexpr auto safety_limit = std::chrono::seconds(20);

void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}
}  // namespace

DoorProcess::DoorProcess(const std::string& program, const std::string& folder,
                         const std::vector<std::string>& arguments) {
    // O_NOCTTY keeps the pseudo-terminal from becoming the test's own controlling terminal.
    // O_CLOEXEC keeps the master out of started programs; a copy held there would keep the line
    // open after hang_up.
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) throw std::runtime_error("no pty");
    std::string slave = ::ptsname(master_);
    // A file of its own: several doors may run in one folder.
    std::string error_template = folder + "/stderr-XXXXXX";
    // mkstemp writes the chosen name over the X's in place, so the path is copied only afterwards.
    int error = ::mkstemp(error_template.data());
    if (error < 0) throw std::runtime_error("no file for standard error in " + folder);
    error_path_ = error_template;
    pid_ = ::fork();
    if (pid_ == 0) {
        ::setsid();  // no controlling terminal: /dev/tty cannot be opened
        ::close(master_);
        ::dup2(error, STDERR_FILENO);
        int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        // Statuses 120 and 121 tell a failed chdir from a failed exec. _exit leaves out the exit
        // handlers and buffered output inherited from the test process.
        if (::chdir(folder.c_str()) != 0) ::_exit(120);
        ::setenv("ORVDOOR_COM1", slave.c_str(), 1);
        ::setenv("ORVDOOR_SEED", "7", 0);  // unless the test chose the dice
        // execv takes pointers to non-const char and finds the end of the list by the null
        // pointer, hence the casts and the last push_back.
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(121);
    }
    ::close(error);
}

// waitpid with WNOHANG returns 0 only for a child still running, so one that has ended is reaped
// without a signal. After a successful wait_exit pid_ is -1 and nothing is signalled, since the
// system may have given the number to another process.
DoorProcess::~DoorProcess() {
    if (master_ >= 0) ::close(master_);
    if (pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

// Text that arrived earlier matches at once. For a prompt that repeats, use read_until_after with
// the size received before the reply was sent.
const std::string& DoorProcess::read_until(const std::string& text) { return read_until_after(0, text); }

const std::string& DoorProcess::read_until_after(std::size_t from, const std::string& text) {
    auto give_up = std::chrono::steady_clock::now() + safety_limit;
    auto missing = [&] { return received_.size() < from || received_.find(text, from) == std::string::npos; };
    while (missing() && std::chrono::steady_clock::now() < give_up && master_ >= 0) {
        pollfd wait{master_, POLLIN, 0};
        // The short timeout brings the loop back to its deadline even when the door sends nothing.
        if (::poll(&wait, 1, 100) <= 0) continue;
        char buffer[4096];
        ssize_t got = ::read(master_, buffer, sizeof buffer);
        if (got <= 0) break;
        received_.append(buffer, static_cast<std::size_t>(got));
    }
    // A missing text does not throw: on_missing is told, and the caller gets whatever did arrive.
    if (missing() && on_missing) on_missing(text);
    return received_;
}

// The zero timeout takes only what is waiting already, so this never blocks on a silent door.
void DoorProcess::drain() {
    char buffer[4096];
    for (;;) {
        if (master_ < 0) return;
        pollfd wait{master_, POLLIN, 0};
        if (::poll(&wait, 1, 0) <= 0) return;
        ssize_t got = ::read(master_, buffer, sizeof buffer);
        if (got <= 0) return;
        received_.append(buffer, static_cast<std::size_t>(got));
    }
}

void DoorProcess::send(const std::string& bytes) {
    // A partial write counts as a failure too, so a test cannot go on with half its input sent.
    if (::write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        throw std::runtime_error("write to pty");
}

void DoorProcess::send_without_waiting(const std::string& bytes) {
    int flags = ::fcntl(master_, F_GETFL);
    ::fcntl(master_, F_SETFL, flags | O_NONBLOCK);
    // Bytes that do not fit are dropped and the result is ignored on purpose; the old flags then
    // return, so a later send blocks again.
    ssize_t ignored = ::write(master_, bytes.data(), bytes.size());
    (void)ignored;
    ::fcntl(master_, F_SETFL, flags);
}

void DoorProcess::hang_up() {
    ::close(master_);
    // Marks the line as gone: reading loops stop, drain returns at once and the destructor does
    // not close the descriptor twice.
    master_ = -1;
}

int DoorProcess::wait_exit() {
    auto give_up = std::chrono::steady_clock::now() + safety_limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < give_up) {
        // A door blocked on writing to a full terminal would never reach its exit, so the line is
        // emptied on each round.
        drain();
        pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            pid_ = -1;
            // A death by signal n is reported as 128 + n, as shells do: SIGKILL, 9, gives 137.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The limit passed with the child still running; pid_ is kept so that the destructor can kill
    // it.
    return -1;
}

std::string DoorProcess::standard_error() const {
    std::ifstream in(error_path_);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// When the pipe cannot be opened the result is an empty string, the same as for a command that
// prints nothing.
std::string output_of(const std::string& command) {
    std::string text;
    FILE* pipe = ::popen(command.c_str(), "r");
    char buffer[4096];
    std::size_t got;
    while (pipe && (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, got);
    if (pipe) ::pclose(pipe);
    return text;
}

// Gives -1 when the command did not exit by itself, for example when a signal ended it.
int run_command(const std::string& command) {
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void prepare_remote_folder(const Installation& installation, const std::string& folder, const std::string& idle_minutes,
                           const std::string& time_limit) {
    // The third line names the drop file, so it must match the name under which that file is
    // written next.
    write_file(folder + "/DOOR.DEF", "Ada\r\nLovelace\r\nDORINFO1.DEF\r\nCOM1\r\nTest BBS\r\nx\r\n" + idle_minutes +
                                         "\r\n" + time_limit + "\r\n");
    write_file(
        folder + "/DORINFO1.DEF",
        "Test BBS\r\nAda\r\nLovelace\r\nCOM1\r\n2400 BAUD,N,8,1\r\n 0\r\nJOHN\r\nSMITH\r\nTown\r\n1\r\n30\r\n60\r\n");
    // Run from inside the folder, so that the program's relative paths fall there; the quotes keep
    // a path with spaces in one piece.
    run_command("cd '" + folder + "' && '" + installation.rosterinit + "'");
    for (const char* name : {"map.dat", "dun1.dat", "mon.dat"})
        run_command("cp '" + installation.data + "/" + name + "' '" + folder + "/'");
}

}  // namespace orv::test
