// UTF-8 by code points. Text reaches labels as UTF-8 bytes; wrapping, measuring and
// prefixes walk it by code points so that a character is never cut in two. A code point
// starts at every byte that is not a continuation byte (10xxxxxx); damaged bytes are taken
// one at a time and never stop the walk. Line breaks and font runs go further and walk by
// characters as a reader sees them: a base with the marks that sit on it.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

/// Number of code points (bytes that are not continuation bytes).
size_t length(std::string_view text);
/// Byte index of the code point after the one starting at pos (text.size() at the end).
size_t next(std::string_view text, size_t pos);
/// The first n code points of text (all of it when it has n or fewer).
std::string prefix(std::string_view text, size_t n);
/// The code point starting at pos, or U+FFFD for a damaged sequence.
char32_t decodeAt(std::string_view text, size_t pos);
/// True for a code point that belongs to the character before it: combining marks (the
/// Vietnamese tones when written apart), the kana voicing marks, joiners and variation
/// selectors.
bool isExtending(char32_t cp);
/// Byte index of the character after the one starting at pos: its code point and every
/// extending code point after it (a grapheme cluster), so nothing splits a mark from its base.
size_t nextCluster(std::string_view text, size_t pos);

}  // namespace engine::utf8
