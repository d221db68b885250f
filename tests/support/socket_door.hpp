#pragma once
// The built door handed a caller on a real loopback socket, as a BBS host
// hands one over: the socket inherited as a descriptor and named by a
// DOOR32.SYS that the command line points to.

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace orv::test {

inline constexpr int handed_socket_fd = 5;

// A DOOR32.SYS for a telnet caller on the handed socket, who logged in as `login`.
std::string door32_for_socket(const std::string& login = "jsmith");

class SocketDoorProcess {
public:
    enum class Handover {
        door32,      // the socket inherited as a descriptor, named by DOOR32.SYS
        raw_telnet,  // the socket as standard input and output, ORVDOOR_COM1=telnet
        stdio,       // one end of a socket pair as standard input and output, ORVDOOR_COM1=stdio
    };
    // Starts `program` in `folder` with no terminal. With `buffer_bytes` the
    // sockets' buffers are that small, so a caller who stops reading stops
    // the door's writes soon.
    SocketDoorProcess(const std::string& program, const std::string& folder, Handover handover = Handover::door32,
                      int buffer_bytes = 0);
    // The same with the command line a host gives (after the program's name).
    SocketDoorProcess(const std::string& program, const std::string& folder, Handover handover,
                      const std::vector<std::string>& arguments);
    ~SocketDoorProcess();
    SocketDoorProcess(const SocketDoorProcess&) = delete;
    SocketDoorProcess& operator=(const SocketDoorProcess&) = delete;

    void send(const std::string& bytes);
    // Sends what the door's side will take now, without waiting.
    void send_without_waiting(const std::string& bytes);
    // The door's end of the connection as the door was handed it (a second
    // descriptor of the same socket, kept by the test).
    int handed() const { return handed_; }
    // Reads until `text` has arrived or ten seconds pass (`on_missing` hears).
    const std::string& read_until(const std::string& text);
    std::function<void(const std::string&)> on_missing;
    void hang_up();
    int wait_exit();
    // The exit status if the door ends within `seconds`, else -2.
    int wait_exit_within(double seconds);
    int line() const { return client_; }
    pid_t pid() const { return pid_; }
    const std::string& received() const { return received_; }

private:
    void start(const std::string& program, const std::string& folder, Handover handover, int buffer_bytes,
               const std::vector<std::string>& arguments);
    int client_ = -1;
    int handed_ = -1;
    pid_t pid_ = -1;
    bool exited_ = false;
    std::string received_;
};

}  // namespace orv::test
