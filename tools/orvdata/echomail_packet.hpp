#pragma once
// One echomail message in a FidoNet packet of type 2+ (FTS-0001 with the
// capability word of FSC-0039), as a tosser takes it from its inbound.

#include <string>
#include <string_view>

#include "platform/clock.hpp"

namespace orv::orvdata {

struct FtnAddress {
    int zone = 0, net = 0, node = 0, point = 0;
};

// "2:5020/101", "2:5020/101.3", "2:5020/101@fidonet"; false for text that is
// none, or a number past what a packet holds.
bool read_ftn_address(std::string_view text, FtnAddress& address);

struct EchoMessage {
    FtnAddress from, to;
    std::string area;                // the echo's tag
    std::string from_name, to_name;  // at most 35 bytes each
    std::string subject;             // at most 71
    std::string text;                // lines ended by CR LF or LF, CP437
    std::string origin;              // the board's name for the Origin line
    platform::LocalTime written;     // UTC
    unsigned long serial = 0;        // the MSGID's number, unique to the day
};

std::string echomail_packet(const EchoMessage& message);
// The packet's file name: eight hex digits of the serial, ".pkt".
std::string packet_name(unsigned long serial);

}  // namespace orv::orvdata
