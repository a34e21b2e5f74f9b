// Where a wrapped line may end. Words written with spaces break at the spaces; Japanese
// (and the other scripts written without spaces) may break between any two of its
// characters, except that no line starts with closing punctuation, a small kana or the
// prolonged sound mark (、。！？）」』ー っ ャ...), and no line ends with an opening bracket
// (「『（...). The same two rules hold at spaces, so "Hello !" and "( x" never part.
#pragma once

namespace engine::linebreak {

/// True for a character no line may start with: closing brackets and punctuation, small
/// kana, iteration and prolonged sound marks.
bool forbidsLineStart(char32_t cp);
/// True for a character no line may end with: opening brackets and quotes.
bool forbidsLineEnd(char32_t cp);
/// True for the characters of scripts written without spaces (kana, kanji, Hangul, CJK
/// and full-width punctuation): a line may break between two of them.
bool isCjk(char32_t cp);
/// True when a line may break between before and after, written with nothing between them.
bool mayBreakBetween(char32_t before, char32_t after);
/// True when a line may break at the spaces between before and after.
bool mayBreakAtSpaces(char32_t before, char32_t after);

}  // namespace engine::linebreak
