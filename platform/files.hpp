#pragma once
// DOS-style file access on POSIX files: text by fields and by lines, appended
// text, whole files and fixed-length records. Every failure is raised as a
// DoorError with the door's error number; device I/O errors are retried first.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv::platform {

// Longest text a field or a line may hold; longer raises "out of string space".
inline constexpr std::size_t max_text_length = 32767;

// Reads `count` fields separated by commas or line ends. Leading blanks are
// skipped, trailing blanks kept; a field that opens with a double quote runs to
// the next one. Fewer fields raise "input past end of file".
std::vector<std::string> read_fields(const std::string& path, std::size_t count);

// Reads `count` whole lines (CR LF, LF or CR ends a line). Fewer lines raise
// "input past end of file".
std::vector<std::string> read_lines(const std::string& path, std::size_t count);

// Appends one line ended by CR LF, creating the file when it is missing.
void append_line(const std::string& path, const std::string& text);

// Reads at most `limit` bytes from the start of a file.
std::string read_prefix(const std::string& path, std::size_t limit);
// Reads the start of a file a piece at a time, up to `limit`, until `enough`
// says what is read so far is: it is asked as that doubles from 64 KB. The
// caller looks at what is returned once more when the file ended first.
std::string read_prefix_until(const std::string& path, std::size_t limit,
                              const std::function<bool(std::string_view)>& enough);
// Hands a file's whole lines (LF-ended) to `take` a run at a time, each run
// the lines a 64 KB piece ended, the line a piece cut first; up to `limit`
// bytes. A last line without its LF is never handed. Memory stays a piece's.
// A failing read is raised at once, not tried again over the lines handed.
void read_whole_lines(const std::string& path, std::size_t limit,
                      const std::function<void(std::string_view lines)>& take);
// Reads at most the last `limit` bytes of a file; `offset` gets where they begin.
std::string read_suffix(const std::string& path, std::size_t limit, long long& offset);

// Adds bytes at the end of a file, making it when it is missing, and makes
// them durable. A failure after they reached the file (a network file system
// reports at close) is raised, not tried again into a second copy.
void append_bytes(const std::string& path, const std::string& bytes);
// Up to `limit` bytes of standard input, to its end (a pipe, a redirection).
std::string read_standard_input(std::size_t limit);

// Record `number` (from 1) of a file of fixed-length records; shorter, or
// empty, where the file ends early.
std::string read_record(const std::string& path, long number, std::size_t length);

// Replaces the first head.size() bytes of a file, keeping every byte after
// them, so that a crash leaves the old or the new file whole: a temporary
// file made exclusively beside it (never following a link), flushed, given
// the old file's mode and, where permitted, its group, and renamed over it.
// A file the process may not write itself is error 70. The folder is not
// synced here: see sync_folder_of. What killed replacements left behind is
// not swept here: a caller holding a lock sweeps before it takes it.
void replace_file_head(const std::string& path, const std::string& head);

// Replaces a whole file the same way, or makes it, sweeping leftovers first.
void replace_file(const std::string& path, const std::string& bytes);

// Removes the temporary files that replacements of `target` killed before
// their rename left behind; one being written now is left alone.
void remove_leftover_temporaries(const std::string& target);

// Makes the last rename in a file's folder durable.
void sync_folder_of(const std::string& path);
// The folder a path is in ("." for a bare name).
std::string folder_of(const std::string& path);

// The file a path names, through any links; the path itself when it names
// nothing yet.
std::string resolved_path(const std::string& path);

bool file_exists(const std::string& path);

// The path from the root: relative ones taken from the current folder.
std::string absolute_path(const std::string& path);

// The path itself when it names a file; otherwise a file of its folder whose
// name differs only in letter case, as DOS would have found it; otherwise the
// path as given.
std::string find_any_case(const std::string& path);

// The names in a folder, "." and ".." left out, in no set order; none when
// the path is no folder that can be read.
std::vector<std::string> folder_entries(const std::string& folder);

}  // namespace orv::platform
