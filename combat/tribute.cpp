#include "combat/tribute.hpp"

#include <cmath>
#include <iterator>

#include "player/numbers.hpp"

namespace orv::combat {
namespace {

using player::PlayerState;
using player::store16;

// A share of a value, rounded down on its own: a unit can vanish between the
// two sides, and that is intended. Nothing is taken from a value below zero,
// which only a damaged file holds, so no meeting pays out of a debt.
double share(double value, double rate) { return value > 0 ? std::floor(value * rate) : 0; }
// What stays after a share is taken.
double kept(double value, double rate) { return value > 0 ? std::floor(value * rate) : value; }

// Tribute, whichever side pays: a fifth of the purse and a tenth of the bank
// go into the other's purse, a tenth of the experience into his experience;
// the payer keeps what is left of each, rounded down on its own.
struct TributeShare {
    std::int16_t PlayerState::*from;
    double share, kept;
    std::int16_t PlayerState::*to;
};

constexpr TributeShare tribute[] = {
    {&PlayerState::gold, 0.2, 0.8, &PlayerState::gold},
    {&PlayerState::bank_gold, 0.1, 0.9, &PlayerState::gold},
    {&PlayerState::experience, 0.1, 0.9, &PlayerState::experience},
};

}  // namespace

// The shares are all taken before any is kept back. None is below zero, so
// storing each as it is added gives what storing their sum would.
double pay_over(PlayerState& payer, PlayerState& payee) {
    double gained[std::size(tribute)];
    for (std::size_t i = 0; i < std::size(tribute); ++i) gained[i] = share(payer.*tribute[i].from, tribute[i].share);
    double gold = 0;
    for (std::size_t i = 0; i < std::size(tribute); ++i) {
        const auto& part = tribute[i];
        payer.*part.from = store16(kept(payer.*part.from, part.kept));
        payee.*part.to = store16(payee.*part.to + gained[i]);
        if (part.to == &PlayerState::gold) gold += gained[i];
    }
    return gold;
}

}  // namespace orv::combat
