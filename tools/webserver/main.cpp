// orvanth-web-server: the browser page and one door for each connection, on
// Boost.Beast. It serves the page's files, takes a WebSocket only from the
// board's own page on one of the board's own host names, and relays the
// frames to the command's standard input and its output back, holding no
// frame larger than --frame-limit, so that no caller can raise its memory
// past a small bound a connection, however large the frames he sends.
//
//   orvanth-web-server --address 127.0.0.1 --port 8080 --page DIR --nodes 4
//       [--hosts "localhost NAME ..."] [--proxies "127.0.0.1"] [--frame-limit BYTES]
//       -- COMMAND [ARGUMENT ...]

#include <getopt.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <utility>

#include <boost/asio.hpp>
#include <boost/beast.hpp>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/system_log.hpp"
#include "tools/webserver/web_rules.hpp"

namespace orv::web {
namespace {

std::string_view view(boost::beast::string_view text) { return {text.data(), text.size()}; }

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;

constexpr std::size_t header_limit = 8 * 1024, page_file_limit = 4 * 1024 * 1024, door_chunk = 4096;

struct Settings {
    std::string address = "127.0.0.1", port = "8080", page;
    int nodes = 4;
    std::vector<std::string> hosts, proxies;
    std::size_t frame_limit = 4096;
    std::vector<std::string> command;
};

struct Server {
    Settings settings;
    net::io_context io;
    int active = 0;
};

void tell(const std::string& line) { std::cerr << "orvanth-web-server: " << platform::printable_ascii(line) << "\n"; }

// The command on a pair of pipes, with what the request tells it in its
// environment, as a CGI program hears it: the cookie and the caller's address.
pid_t start_door(const Settings& settings, const std::string& cookie, const std::string& address, int& to_door,
                 int& from_door) {
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0) return -1;
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return -1;
    }
    std::vector<std::string> environment{"HTTP_COOKIE=" + cookie, "REMOTE_ADDR=" + address};
    for (char** entry = environ; *entry; ++entry) {
        std::string_view e(*entry);
        if (e.starts_with("PATH=") || e.starts_with("RUNTIME_DIRECTORY=") || e.starts_with("ORVANTH_"))
            environment.emplace_back(e);
    }
    pid_t child = ::fork();
    if (child == 0) {
        ::dup2(in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        std::vector<char*> argv, envp;
        for (const auto& word : settings.command) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        for (auto& e : environment) envp.push_back(e.data());
        envp.push_back(nullptr);
        ::signal(SIGPIPE, SIG_DFL);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    if (child < 0) {
        ::close(in[1]);
        ::close(out[0]);
        return -1;
    }
    to_door = in[1];
    from_door = out[0];
    return child;
}

// One browser's call: its frames to the door, the door's bytes to it. Only
// one read of each side is outstanding, so a frame waits until the door has
// taken the last one, and nothing grows.
class Call : public std::enable_shared_from_this<Call> {
public:
    Call(Server& server, beast::tcp_stream&& stream)
        : server_(server), ws_(std::move(stream)), to_door_(server.io), from_door_(server.io) {
        ++server_.active;
    }
    ~Call() {
        finish();
        --server_.active;
    }

    void run(http::request<http::empty_body> request, const std::string& address) {
        ws_.read_message_max(server_.settings.frame_limit);
        ws_.binary(true);
        auto timeouts = websocket::stream_base::timeout::suggested(beast::role_type::server);
        timeouts.idle_timeout = websocket::stream_base::none();  // the door keeps its own
        ws_.set_option(timeouts);
        beast::get_lowest_layer(ws_).expires_never();
        cookie_ = std::string(view(request[http::field::cookie]));
        address_ = address;
        ws_.async_accept(request, [self = shared_from_this()](beast::error_code error) { self->accepted(error); });
    }

private:
    void accepted(beast::error_code error) {
        if (error) return;
        int to = -1, from = -1;
        child_ = start_door(server_.settings, cookie_, address_, to, from);
        cookie_.clear();
        if (child_ < 0) {
            tell("cannot start " + server_.settings.command[0]);
            return;
        }
        to_door_.assign(to);
        from_door_.assign(from);
        read_frame();
        read_door();
    }

    void read_frame() {
        ws_.async_read(frame_, [self = shared_from_this()](beast::error_code error, std::size_t) {
            if (error) {
                if (error == websocket::error::message_too_big)
                    tell("a frame from " + self->address_ + " was larger than " +
                         std::to_string(self->server_.settings.frame_limit) + " bytes: its connection is closed");
                return self->finish();
            }
            net::async_write(self->to_door_, self->frame_.data(), [self](beast::error_code failed, std::size_t) {
                self->frame_.clear();
                if (failed) return self->finish();
                self->read_frame();
            });
        });
    }

    void read_door() {
        from_door_.async_read_some(net::buffer(out_), [self = shared_from_this()](beast::error_code error,
                                                                                  std::size_t got) {
            if (error) {
                // The door has ended: the call is over.
                self->ws_.async_close(websocket::close_code::normal, [self](beast::error_code) { self->finish(); });
                return;
            }
            self->ws_.async_write(net::buffer(self->out_.data(), got), [self](beast::error_code failed, std::size_t) {
                if (failed) return self->finish();
                self->read_door();
            });
        });
    }

    // The browser went away or the door ended: the door hears a hang-up.
    void finish() {
        if (finished_) return;
        finished_ = true;
        beast::error_code ignored;
        to_door_.close(ignored);
        if (child_ > 0) ::kill(child_, SIGHUP);
        beast::get_lowest_layer(ws_).socket().shutdown(tcp::socket::shutdown_both, ignored);
        from_door_.close(ignored);
    }

    Server& server_;
    websocket::stream<beast::tcp_stream> ws_;
    net::posix::stream_descriptor to_door_, from_door_;
    beast::flat_buffer frame_;
    std::array<char, door_chunk> out_{};
    std::string cookie_, address_;
    pid_t child_ = -1;
    bool finished_ = false;
};

// One HTTP request: a file of the page, or the socket of a call.
class Request : public std::enable_shared_from_this<Request> {
public:
    Request(Server& server, tcp::socket&& socket) : server_(server), stream_(std::move(socket)) {}

    void run() {
        parser_.header_limit(header_limit);
        parser_.body_limit(0);
        stream_.expires_after(std::chrono::seconds(30));
        http::async_read(stream_, buffer_, parser_,
                         [self = shared_from_this()](beast::error_code error, std::size_t) { self->read(error); });
    }

private:
    void read(beast::error_code error) {
        if (error) return;
        auto request = parser_.release();
        beast::error_code ignored;
        const auto peer = stream_.socket().remote_endpoint(ignored);
        const std::string address =
            caller_address(peer.address().to_string(), view(request["X-Real-IP"]), server_.settings.proxies);
        const std::string_view host = view(request[http::field::host]);
        if (!is_own_host(host, server_.settings.hosts)) {
            tell("refused " + address + ": Host " + std::string(host) + " is not one of the board's names");
            return answer(http::status::forbidden, "This is not a host name of this board.\n");
        }
        if (websocket::is_upgrade(request)) {
            if (!is_own_origin(view(request[http::field::origin]), host, server_.settings.hosts)) {
                tell("refused " + address + ": the socket was asked for from another page (Origin " +
                     std::string(view(request[http::field::origin])) + ")");
                return answer(http::status::forbidden, "Only the board's own page may play.\n");
            }
            if (server_.active >= server_.settings.nodes)
                return answer(http::status::too_many_requests, "Every node is in use.\n");
            std::make_shared<Call>(server_, std::move(stream_))->run(std::move(request), address);
            return;
        }
        if (request.method() != http::verb::get && request.method() != http::verb::head)
            return answer(http::status::method_not_allowed, "Only GET.\n");
        const std::string file = page_file(view(request.target()), server_.settings.page);
        std::ifstream in(file, std::ios::binary);
        std::string body;
        if (!file.empty() && in) body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (file.empty() || !in || body.size() > page_file_limit)
            return answer(http::status::not_found, "No such page.\n");
        answer(http::status::ok, std::move(body), content_type(file), request.method() == http::verb::head);
    }

    void answer(http::status status, std::string body, const std::string& type = "text/plain; charset=utf-8",
                bool head = false) {
        auto response = std::make_shared<http::response<http::string_body>>(status, 11);
        response->set(http::field::content_type, type);
        response->set(http::field::cache_control, "no-store");
        response->set("X-Content-Type-Options", "nosniff");
        response->keep_alive(false);
        response->body() = head ? std::string() : std::move(body);
        response->content_length(response->body().size());
        http::async_write(stream_, *response, [self = shared_from_this(), response](beast::error_code, std::size_t) {
            beast::error_code ignored;
            self->stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        });
    }

    Server& server_;
    beast::tcp_stream stream_;
    beast::flat_buffer buffer_{header_limit};
    http::request_parser<http::empty_body> parser_;
};

void accept_next(Server& server, tcp::acceptor& acceptor) {
    acceptor.async_accept([&server, &acceptor](beast::error_code error, tcp::socket socket) {
        if (!error) {
            std::make_shared<Request>(server, std::move(socket))->run();
            return accept_next(server, acceptor);
        }
        // Out of descriptors, say: a pause, not a loop that spins on the error.
        auto pause = std::make_shared<net::steady_timer>(server.io, std::chrono::milliseconds(100));
        pause->async_wait([&server, &acceptor, pause](beast::error_code) { accept_next(server, acceptor); });
    });
}

void reap_doors(net::signal_set& signals) {
    signals.async_wait([&signals](beast::error_code error, int) {
        if (error) return;
        while (::waitpid(-1, nullptr, WNOHANG) > 0) {}
        reap_doors(signals);
    });
}

// The board's own names when the sysop names none: this machine's.
std::vector<std::string> default_hosts(const std::string& address) {
    std::vector<std::string> hosts{"localhost", "127.0.0.1", "[::1]"};
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) == 0 && name[0]) hosts.push_back(host_name(name));
    if (address != "0.0.0.0" && address != "::") hosts.push_back(host_name(address));
    return hosts;
}

int usage() {
    std::cerr << "usage: orvanth-web-server --address ADDRESS --port PORT --page DIR --nodes N [--hosts NAMES]\n"
                 "       [--proxies ADDRESSES] [--frame-limit BYTES] -- COMMAND [ARGUMENT ...]\n";
    return 2;
}

}  // namespace
}  // namespace orv::web

int main(int argc, char** argv) {
    using namespace orv::web;
    Settings settings;
    static const option options[] = {
        {"address", required_argument, nullptr, 'a'},     {"port", required_argument, nullptr, 'p'},
        {"page", required_argument, nullptr, 'P'},        {"nodes", required_argument, nullptr, 'n'},
        {"hosts", required_argument, nullptr, 'h'},       {"proxies", required_argument, nullptr, 'x'},
        {"frame-limit", required_argument, nullptr, 'f'}, {nullptr, 0, nullptr, 0}};
    std::string hosts;
    for (int code; (code = getopt_long(argc, argv, "", options, nullptr)) != -1;) {
        switch (code) {
        case 'a': settings.address = optarg; break;
        case 'p': settings.port = optarg; break;
        case 'P': settings.page = optarg; break;
        case 'n': settings.nodes = std::atoi(optarg); break;
        case 'h': hosts = optarg; break;
        case 'x': settings.proxies = words_of(optarg); break;
        case 'f': settings.frame_limit = static_cast<std::size_t>(std::strtoul(optarg, nullptr, 10)); break;
        default: return usage();
        }
    }
    for (int i = optind; i < argc; ++i) settings.command.emplace_back(argv[i]);
    if (settings.command.empty() || settings.page.empty() || settings.nodes < 1 || settings.frame_limit < 256 ||
        settings.frame_limit > 1024 * 1024)
        return usage();
    settings.hosts = hosts.empty() ? default_hosts(settings.address) : words_of(hosts);
    for (auto& host : settings.hosts) host = host_name(host);
    ::signal(SIGPIPE, SIG_IGN);
    Server server;
    server.settings = settings;
    try {
        tcp::resolver resolver(server.io);
        auto endpoint = *resolver.resolve(settings.address, settings.port).begin();
        tcp::acceptor acceptor(server.io, endpoint);
        net::signal_set children(server.io, SIGCHLD), stop(server.io, SIGTERM, SIGINT);
        reap_doors(children);
        stop.async_wait([&server](beast::error_code, int) { server.io.stop(); });
        accept_next(server, acceptor);
        server.io.run();
    } catch (const std::exception& failure) {
        tell(std::string("cannot serve ") + settings.address + ":" + settings.port + ": " + failure.what());
        return 1;
    }
    return 0;
}
