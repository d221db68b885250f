#include <exception>
#include <new>

#include "combat/call.hpp"
#include "door/exits.hpp"
#include "door/startup.hpp"
#include "game/command_loop.hpp"
#include "game/run_call.hpp"
#include "platform/error.hpp"
#include "world/champions_on_map.hpp"

namespace orv::game {

door::ExitStatus run_call(combat::Call& call) {
    call.champion_slayer = [&call] { return world::champion_who_slew(call); };
    try {
        door::start_door(call);
        play(call);
    } catch (const door::CallEnded& ended) {
        call.close_all();
        return ended.status;
    } catch (const platform::DoorError& failure) {
        return door::handle_error(call, failure);
    } catch (const std::bad_alloc&) {
        return door::handle_error(call, platform::err::out_of_memory);
    } catch (const std::exception&) {
        // Anything else is a fault of the door itself; it still ends the call
        // through the handler, so the line is closed with DTR up and it is logged.
        return door::handle_error(call, platform::err::illegal_function_call);
    }
}

}  // namespace orv::game
