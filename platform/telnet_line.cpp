/*
 * Filters the telnet protocol out of a wrapped connection, in both directions. Every input byte
 * passes through one state machine, filter, whether it is read singly or in a batch, and option
 * requests found there are answered straight onto the connection. The state lives in the object,
 * so a command split between two reads is still recognised.
 */
#include "platform/telnet_line.hpp"

#include <string>

namespace orv::platform {
namespace {

constexpr unsigned char iac = 255, dont = 254, do_ = 253, wont = 252, will = 251, sb = 250, se = 240;
constexpr unsigned char echo = 1, suppress_go_ahead = 3;

bool agreeable(unsigned char option) { return option == echo || option == suppress_go_ahead; }

}  // namespace

TelnetLine::TelnetLine(std::unique_ptr<Line> connection, bool offer) : connection_(std::move(connection)) {
    if (!offer) return;
    connection_->write(std::string{static_cast<char>(iac), static_cast<char>(will), static_cast<char>(echo),
                                   static_cast<char>(iac), static_cast<char>(will),
                                   static_cast<char>(suppress_go_ahead)});
    willing_[echo] = willing_[suppress_go_ahead] = true;
}

void TelnetLine::write(std::string_view bytes) {
    std::string escaped;
    escaped.reserve(bytes.size());
    for (char c : bytes) {
        escaped += c;
        if (static_cast<unsigned char>(c) == iac) escaped += c;
    }
    connection_->write(escaped);
}

void TelnetLine::answer(unsigned char request, unsigned char option) {
    unsigned char reply = 0;
    if (request == do_) {
        // Only the first DO for an agreeable option gets a WILL; an option offered by the
        // constructor is already marked, so the client's DO for it ends the exchange.
        if (agreeable(option) && willing_[option]) return;  // already agreed
        reply = agreeable(option) ? will : wont;
        if (reply == will) willing_[option] = true;
    } else if (request == will) {
        reply = dont;
    } else {
        return;  // WONT and DONT are never answered
    }
    connection_->write(std::string{static_cast<char>(iac), static_cast<char>(reply), static_cast<char>(option)});
}

int TelnetLine::read_byte() {
    for (;;) {
        int byte = connection_->read_byte();
        if (byte < 0) return -1;
        // A protocol byte is skipped and the next one read, so -1 from here means that the
        // connection itself gave nothing.
        if (int data = filter(static_cast<unsigned char>(byte)); data >= 0) return data;
    }
}

std::string TelnetLine::read_waiting() {
    std::string data;
    for (char c : connection_->read_waiting())
        if (int byte = filter(static_cast<unsigned char>(c)); byte >= 0) data += static_cast<char>(byte);
    return data;
}

int TelnetLine::filter(unsigned char c) {
    switch (state_) {
    // The CR was delivered when it came, so CR LF "A" gives CR and "A". Any other byte falls
    // through as ordinary data, which lets a command start right after a CR.
    case State::after_cr:
        state_ = State::data;
        if (c == 0 || c == '\n') return -1;  // the rest of a line end already delivered
        [[fallthrough]];
    case State::data:
        if (c == iac) {
            state_ = State::command;
            return -1;
        }
        if (c == '\n') return '\r';
        if (c == '\r') state_ = State::after_cr;
        return c;
    case State::command:
        // A doubled 255 is one data byte of that value, the reverse of what write does.
        if (c == iac) {
            state_ = State::data;
            return iac;
        }
        if (c == do_ || c == dont || c == will || c == wont) {
            request_ = c;
            state_ = State::option;
        } else {
            // Commands without an option byte end here and are dropped.
            state_ = c == sb ? State::subnegotiation : State::data;
        }
        return -1;
    case State::option:
        state_ = State::data;
        answer(request_, c);
        return -1;
    case State::subnegotiation:
        if (c == iac) state_ = State::subnegotiation_command;
        return -1;
    // Only IAC SE ends a subnegotiation; after any other pair, a doubled 255 included, the
    // skipping goes on.
    case State::subnegotiation_command: state_ = c == se ? State::data : State::subnegotiation; return -1;
    }
    return -1;
}

}  // namespace orv::platform
