#pragma once
// The built programs as the end-to-end tests run them.

#include <gtest/gtest.h>

#include "tests/support/door_process.hpp"

namespace orv::e2e {

using test::output_of;
using test::run_command;

inline const test::Installation installation{ROSTERINIT_PATH, SAMPLE_DATA};

// The door on a pseudo-terminal line; text that never arrives fails the test.
class DoorProcess : public test::DoorProcess {
public:
    DoorProcess(const std::string& folder, const std::vector<std::string>& arguments)
        : test::DoorProcess(ORVDOOR_PATH, folder, arguments) {
        on_missing = [](const std::string& text) { ADD_FAILURE() << "never received: " << text; };
    }
};

inline void prepare_remote_folder(const std::string& folder, const std::string& idle_minutes = "5",
                                  const std::string& time_limit = "60") {
    test::prepare_remote_folder(installation, folder, idle_minutes, time_limit);
}

}  // namespace orv::e2e
