#pragma once
// Failures of files, devices and the line, carried as the door's own error
// numbers (the numbers written to ERRORS.DOR).

#include <string>

namespace orv::platform {

namespace err {
inline constexpr int illegal_function_call = 5;
inline constexpr int overflow = 6;
inline constexpr int out_of_memory = 7;
inline constexpr int out_of_string_space = 14;
inline constexpr int bad_file_name_or_number = 52;
inline constexpr int file_not_found = 53;
inline constexpr int bad_file_mode = 54;
inline constexpr int device_io_error = 57;
inline constexpr int file_already_exists = 58;
inline constexpr int disk_full = 61;
inline constexpr int input_past_end = 62;
inline constexpr int bad_record_number = 63;
inline constexpr int bad_file_name = 64;
inline constexpr int too_many_files = 67;
inline constexpr int device_unavailable = 68;
inline constexpr int permission_denied = 70;
inline constexpr int disk_not_ready = 71;
inline constexpr int path_file_access_error = 75;
inline constexpr int path_not_found = 76;
}  // namespace err

struct DoorError {
    int number;
    // Where the system said so: the file or device behind it and its errno.
    std::string path = {};
    int system_error = 0;
    // What is wrong with a file that reads but is not what it must be.
    std::string problem = {};
};

// The one table from errno to the door's numbering.
int number_for_errno(int error_code);

[[noreturn]] void raise_errno(int error_code, const std::string& path = {});

// "path: the system's reason" or "path: what is wrong with it", what is
// known of it; empty when nothing is.
std::string failure_detail(const DoorError& failure);

}  // namespace orv::platform
