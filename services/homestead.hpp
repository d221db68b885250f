#pragma once

namespace orv::world {
struct Call;
}

namespace orv::services {

// The character's own fortress: Meditate, Camp (which ends the call) or Leave.
void visit_homestead(world::Call& call);

}  // namespace orv::services
