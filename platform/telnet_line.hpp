#pragma once
// A telnet connection as the caller's line: the protocol's minimum between
// the connection and the door. IAC commands and subnegotiations leave the
// input, CR NUL and CR LF arrive as one CR, and so does a bare LF (what a raw
// client such as nc sends for Enter); byte 255 is doubled on output.
// ECHO and SUPPRESS-GO-AHEAD are agreed to when asked, every other option
// refused; a refusal is never answered, so no negotiation loops.

#include <array>
#include <memory>

#include "platform/line.hpp"

namespace orv::platform {

class TelnetLine final : public Line {
public:
    // `offer` sends WILL ECHO and WILL SUPPRESS-GO-AHEAD at once, for a
    // connection nobody has negotiated on yet.
    TelnetLine(std::unique_ptr<Line> connection, bool offer);

    void write(std::string_view bytes) override;
    void set_write_limits(double deadline_seconds, double stall_seconds) override {
        connection_->set_write_limits(deadline_seconds, stall_seconds);
    }
    int read_byte() override;
    std::string read_waiting() override;
    bool carrier() override { return connection_->carrier(); }
    int wait_fd() const override { return connection_->wait_fd(); }
    void flush() override { connection_->flush(); }
    void close() override { connection_->close(); }

private:
    enum class State { data, after_cr, command, option, subnegotiation, subnegotiation_command };
    void answer(unsigned char request, unsigned char option);
    // The data byte that `c` gives, or -1 when it is part of the protocol.
    int filter(unsigned char c);

    std::unique_ptr<Line> connection_;
    State state_ = State::data;
    unsigned char request_ = 0;
    // Options this door has said WILL to, so that the client's DO is not
    // answered again.
    std::array<bool, 256> willing_{};
};

}  // namespace orv::platform
