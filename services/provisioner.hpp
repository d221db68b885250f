#pragma once

namespace orv::world {
struct Call;
}

namespace orv::services {

// Food and water for gold, up to what the character's strength can carry.
void visit_provisioner(world::Call& call);

}  // namespace orv::services
