#pragma once
// The character set of the caller's terminal. The game's bytes are the DOS
// character set (code page 437); a UTF-8 terminal gets each byte above 127
// as its CP437 character, an ASCII one a look-alike. Bytes below 128 pass
// unchanged in every set, so a CP437 call is byte for byte what it was.

#include <optional>
#include <string>
#include <string_view>

namespace orv::door {

enum class Charset { cp437, utf8, ascii };

// The set an IANA name (IBM437, CP437, UTF-8, US-ASCII and their usual
// spellings) or the door's own word (cp437, utf-8, ascii) names; none for
// any other.
std::optional<Charset> charset_named(std::string_view name);

// The game's bytes as the terminal shows them.
std::string to_terminal(Charset charset, std::string_view bytes);

// What the terminal typed, as the game's bytes: a UTF-8 character with a
// CP437 byte becomes that byte, any other is dropped, and one cut off at the
// end waits in `held` for the next block. An ASCII terminal's bytes above
// 127 are dropped; CP437 passes as it came.
std::string from_terminal(Charset charset, std::string& held, std::string_view bytes);

}  // namespace orv::door
