/*
 * Turns a system errno into the door's own error number, throws it with the path and the errno,
 * and later builds readable text from what was thrown. Several errnos share one number, so the
 * original travels along in DoorError for failure_detail to name the exact cause.
 */
#include "platform/error.hpp"

#include <cerrno>
#include <cstring>

namespace orv::platform {

int number_for_errno(int error_code) {
    switch (error_code) {
    case ENOENT: return err::file_not_found;
    case EIO: return err::device_io_error;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return err::disk_full;
    case EACCES:
    case EPERM:
    case EROFS: return err::permission_denied;
    case ENOTDIR:
    case ELOOP: return err::path_not_found;
    case EMFILE:
    case ENFILE: return err::too_many_files;
    case ENAMETOOLONG: return err::bad_file_name;
    case EISDIR: return err::path_file_access_error;
    case ENXIO:
    case ENODEV:
    case EBUSY: return err::device_unavailable;
    case ENOMEM: return err::out_of_memory;
    case EEXIST: return err::file_already_exists;
    case EBADF: return err::bad_file_name_or_number;
    // An errno not listed above still gets a number, so raise_errno can throw for whatever value
    // it is given.
    default: return err::path_file_access_error;
    }
}

void raise_errno(int error_code, const std::string& path) {
    throw DoorError{number_for_errno(error_code), path, error_code};
}

std::string failure_detail(const DoorError& failure) {
    std::string detail = failure.path;
    // The separator goes in only after earlier text, so a missing path leaves no leading colon.
    if (failure.system_error != 0)
        detail += (detail.empty() ? "" : ": ") + std::string(std::strerror(failure.system_error));
    if (!failure.problem.empty()) detail += (detail.empty() ? "" : ": ") + failure.problem;
    return detail;
}

}  // namespace orv::platform
