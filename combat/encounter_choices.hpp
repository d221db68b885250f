#pragma once
// The choices of the wandering-monster menu besides Attack and Status; each
// says where the encounter goes next.

namespace orv::combat {

struct Call;

enum class Next { menu, fight, over };

Next offer_bribe(Call& call);
Next cast_spell(Call& call);
Next try_to_flee(Call& call);

}  // namespace orv::combat
