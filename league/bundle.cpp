#include "league/bundle.hpp"

#include "league/vocabulary.hpp"

namespace orv::league {

std::string bundle_header() { return std::string(packet_magic) + "\nkind bundle\n"; }

std::string bundle_text(const std::string& sender, std::uint64_t number, const std::vector<std::string>& packets) {
    std::string text = header_text({PacketKind::bundle, sender, number});
    for (const auto& packet : packets) text += "packet " + std::to_string(packet.size()) + "\n" + packet;
    return text + "end\n";
}

bool read_bundle(const Frame& frame, std::vector<std::string_view>& packets, std::string& problem) {
    packets.clear();
    const std::string_view body = frame.body;
    std::size_t at = 0;
    std::string_view line;
    std::vector<std::string_view> words;
    problem = "its body is not a bundle of packets";
    if (frame.header.kind != PacketKind::bundle) return false;
    while (next_line(body, at, line)) {
        if (line == "end") {
            if (at != body.size() || packets.empty()) return false;
            problem.clear();
            return true;
        }
        std::uint64_t length = 0;
        if (!line_words(line, words) || words.size() != 2 || words[0] != "packet" || !read_unsigned(words[1], length) ||
            length == 0 || length > packet_limit || length > body.size() - at)
            return false;
        std::string_view packet = body.substr(at, length);
        if (packet.back() != '\n') return false;
        packets.push_back(packet);
        at += length;
    }
    return false;
}

}  // namespace orv::league
