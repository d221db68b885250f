#include "league/proof.hpp"

#include <vector>

#include "league/vocabulary.hpp"

namespace orv::league {

std::string proof_text(const std::string& witness, std::uint64_t number, const Proof& proof) {
    return header_text({PacketKind::proof, witness, number}) + "accused " + proof.accused + "\n" +
           claim_line(proof.first) + "\n" + claim_line(proof.second) + "\nend\n";
}

bool read_proof(const Frame& frame, Proof& proof, std::string& problem) {
    std::vector<std::vector<std::string_view>> lines;
    proof = {};
    if (frame.header.kind != PacketKind::proof || !body_lines(frame.body, lines) || lines.size() != 4 ||
        lines[0].size() != 2 || lines[0][0] != "accused" || !is_board_code(lines[0][1]) || lines[3].size() != 1 ||
        lines[3][0] != "end" || !read_claim(lines[1], proof.first) || !read_claim(lines[2], proof.second)) {
        problem = "its body is not a proof of two claims";
        return false;
    }
    proof.accused = std::string(lines[0][1]);
    if (proof.first.signature.empty() || proof.second.signature.empty() || proof.first.number != proof.second.number ||
        same_claim(proof.first, proof.second)) {
        problem = "its two claims are not two signed versions of one number";
        return false;
    }
    return true;
}

}  // namespace orv::league
