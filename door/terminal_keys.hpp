#pragma once
// The keys today's terminals send as escape sequences, as the game reads
// them: on a remote line the arrows, Home, End, PgUp, PgDn and the keypad
// (xterm, VT100 in either cursor mode, SyncTERM) become the keypad digits
// the game moves by, and any other escape sequence is dropped whole. Chat
// reads the line's bytes as they come, so ESC still ends it there.

#include <string>
#include <string_view>

namespace orv::door {

// What `bytes` (after `held`, the unfinished sequence of the last block)
// reads as: the sequences decoded or dropped, the rest as it came. A
// sequence cut off at the end waits in `held` for the next block.
std::string decode_terminal_keys(std::string& held, std::string_view bytes);

}  // namespace orv::door
