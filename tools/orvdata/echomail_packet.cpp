#include "tools/orvdata/echomail_packet.hpp"

#include <cstdio>

namespace orv::orvdata {
namespace {

void word(std::string& out, int value) {
    out += static_cast<char>(value & 0xff);
    out += static_cast<char>((value >> 8) & 0xff);
}

// A text field of a packed message: cut to what the field holds, no NUL
// inside it, and one ending it.
void field(std::string& out, const std::string& text, std::size_t most) {
    std::string cut = text.substr(0, most);
    for (char& c : cut)
        if (c == '\0') c = ' ';
    out += cut;
    out += '\0';
}

bool number(std::string_view text, int& value) {
    if (text.empty() || text.size() > 5) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value <= 65535;
}

std::string two(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n % 100);
    return text;
}

std::string address_text(const FtnAddress& a) {
    std::string text = std::to_string(a.zone) + ":" + std::to_string(a.net) + "/" + std::to_string(a.node);
    if (a.point) {
        text += '.';
        text += std::to_string(a.point);
    }
    return text;
}

}  // namespace

bool read_ftn_address(std::string_view text, FtnAddress& a) {
    text = text.substr(0, text.find('@'));
    auto colon = text.find(':'), slash = text.find('/');
    if (colon == std::string_view::npos || slash == std::string_view::npos || slash < colon) return false;
    std::string_view node = text.substr(slash + 1);
    auto dot = node.find('.');
    a.point = 0;
    return number(text.substr(0, colon), a.zone) && number(text.substr(colon + 1, slash - colon - 1), a.net) &&
           number(node.substr(0, dot), a.node) &&
           (dot == std::string_view::npos || number(node.substr(dot + 1), a.point));
}

std::string packet_name(unsigned long serial) {
    char text[16];
    std::snprintf(text, sizeof text, "%08lx.pkt", serial & 0xffffffffUL);
    return text;
}

std::string echomail_packet(const EchoMessage& m) {
    const auto& t = m.written;
    std::string out;
    // The header: origin and destination, the time, type 2.
    word(out, m.from.node);
    word(out, m.to.node);
    word(out, t.year);
    word(out, t.month - 1);
    word(out, t.day);
    word(out, t.hour);
    word(out, t.minute);
    word(out, t.second);
    word(out, 0);  // baud
    word(out, 2);
    word(out, m.from.net);
    word(out, m.to.net);
    out += static_cast<char>(0xfe);  // product code: none registered
    out += static_cast<char>(1);     // its major revision
    out += std::string(8, '\0');     // no packet password
    word(out, m.from.zone);
    word(out, m.to.zone);
    word(out, 0);       // aux net: the origin is no point of another net
    word(out, 0x0100);  // the capability word, byte-swapped, to validate it
    out += '\0';        // product code, high byte
    out += '\0';        // minor revision
    word(out, 0x0001);  // capability word: type 2+
    word(out, m.from.zone);
    word(out, m.to.zone);
    word(out, m.from.point);
    word(out, m.to.point);
    out += std::string(4, '\0');

    // The packed message.
    word(out, 2);
    word(out, m.from.node);
    word(out, m.to.node);
    word(out, m.from.net);
    word(out, m.to.net);
    word(out, 0);  // attributes
    word(out, 0);  // cost
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::string when = two(t.day) + " " + months[(t.month + 11) % 12] + " " + two(t.year) + "  " + two(t.hour) + ":" +
                       two(t.minute) + ":" + two(t.second);
    field(out, when, 19);
    field(out, m.to_name, 35);
    field(out, m.from_name, 35);
    field(out, m.subject, 71);

    char msgid[16];
    std::snprintf(msgid, sizeof msgid, "%08lx", m.serial & 0xffffffffUL);
    std::string body = "AREA:" + m.area + "\r\x01MSGID: " + address_text(m.from) + " " + msgid +
                       "\r\x01"
                       "CHRS: CP437 2\r\x01TZUTC: 0000\r";
    for (std::size_t at = 0; at < m.text.size();) {
        std::size_t end = m.text.find('\n', at);
        std::string line = m.text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        body += line + "\r";
        at = end == std::string::npos ? m.text.size() : end + 1;
    }
    body += "\r--- Orvanth\r * Origin: " + m.origin.substr(0, 50) + " (" + address_text(m.from) + ")\r";
    body += "SEEN-BY: " + std::to_string(m.from.net) + "/" + std::to_string(m.from.node) + "\r";
    body += "\x01PATH: " + std::to_string(m.from.net) + "/" + std::to_string(m.from.node) + "\r";
    for (char& c : body)
        if (c == '\0') c = ' ';
    out += body;
    out += '\0';
    word(out, 0);  // the packet's end
    return out;
}

}  // namespace orv::orvdata
