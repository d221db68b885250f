#include "league/member_list.hpp"

#include <cstdint>

#include "league/vocabulary.hpp"

namespace orv::league {
namespace {}  // namespace

const Board* MemberList::board(std::string_view code) const {
    for (const auto& b : boards)
        if (b.code == code) return &b;
    return nullptr;
}

Board* MemberList::board(std::string_view code) {
    for (auto& b : boards)
        if (b.code == code) return &b;
    return nullptr;
}

std::string member_list_text(const MemberList& list) {
    std::string text = header_text({PacketKind::members, list.coordinator, list.serial});
    text += "league " + escaped(list.league) + "\nseason " + list.season + "\n";
    if (!list.began.empty()) text += "began " + list.began + "\n";
    if (!list.echo_area.empty()) text += "echo " + list.echo_area + "\n";
    for (const auto& b : list.boards)
        text += "board " + b.code + " " + b.address + " " + escaped(b.name) + " " + b.public_key +
                (b.active ? " active\n" : " retired\n");
    return text + "end\n";
}

bool read_member_list(const Frame& frame, MemberList& list, std::string& problem) {
    std::vector<std::vector<std::string_view>> lines;
    if (frame.header.kind != PacketKind::members || !body_lines(frame.body, lines) || lines.size() < 3) {
        problem = "its body is not a member list";
        return false;
    }
    list = {};
    list.coordinator = frame.header.origin;
    list.serial = frame.header.number;
    if (lines[0].size() != 2 || lines[0][0] != "league" || !unescaped(lines[0][1], list.league) ||
        list.league.empty() || list.league.size() > league_name_limit || lines[1].size() != 2 ||
        lines[1][0] != "season" || !is_season_id(lines[1][1])) {
        problem = "its league or season line is malformed";
        return false;
    }
    list.season = std::string(lines[1][1]);
    if (lines.back().size() != 1 || lines.back()[0] != "end") {
        problem = "it does not end with its end line";
        return false;
    }
    std::size_t first_board = 2;
    if (lines[2].size() == 2 && lines[2][0] == "began") {
        if (!is_date(lines[2][1])) {
            problem = "its began line is no date";
            return false;
        }
        list.began = std::string(lines[2][1]);
        first_board = 3;
    }
    if (first_board + 1 < lines.size() && lines[first_board].size() == 2 && lines[first_board][0] == "echo") {
        if (!is_echo_area(lines[first_board][1])) {
            problem = "its echo line names no echo area";
            return false;
        }
        list.echo_area = std::string(lines[first_board][1]);
        ++first_board;
    }
    for (std::size_t i = first_board; i + 1 < lines.size(); ++i) {
        const auto& w = lines[i];
        Board b;
        if (w.size() != 6 || w[0] != "board" || !is_board_code(w[1]) || !is_ftn_address(w[2]) ||
            !unescaped(w[3], b.name) || b.name.empty() || b.name.size() > board_name_limit || !is_public_key(w[4]) ||
            (w[5] != "active" && w[5] != "retired")) {
            problem = "a board line is malformed";
            return false;
        }
        b.code = std::string(w[1]);
        b.address = std::string(w[2]);
        b.public_key = std::string(w[4]);
        b.active = w[5] == "active";
        if (list.board(b.code)) {
            problem = "two boards share the code " + b.code;
            return false;
        }
        list.boards.push_back(std::move(b));
    }
    if (!list.board(list.coordinator)) {
        problem = "its coordinator is not one of its boards";
        return false;
    }
    return true;
}

}  // namespace orv::league
