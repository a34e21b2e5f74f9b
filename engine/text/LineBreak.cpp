#include "engine/text/LineBreak.h"

#include <algorithm>
#include <iterator>

namespace engine::linebreak {

namespace {

// Sorted, so that a lookup is a binary search.
constexpr char32_t kNoLineStart[] = {
    U'!', U')', U',', U'.', U':', U';', U'?', U']', U'}',
    0x2010,  // hyphen
    0x2013,  // en dash
    0x2019,  // right single quotation mark
    0x201D,  // right double quotation mark
    0x2025, 0x2026,  // two- and three-dot leaders
    0x203C, 0x2047, 0x2048, 0x2049,  // double exclamation and question marks
    0x3001, 0x3002, 0x3003, 0x3005,  // 、。〃々
    0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x3015, 0x3017, 0x3019, 0x301B,  // 〉》」』】〕〗〙〛
    0x301C, 0x301E, 0x301F, 0x303B,  // 〜〞〟〻
    0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087, 0x308E, 0x3095, 0x3096,  // ぁぃぅぇぉっゃゅょゎゕゖ
    0x309B, 0x309C, 0x309D, 0x309E,  // ゛゜ゝゞ
    0x30A0,  // ゠
    0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6,  // ァィゥェォッャュョヮヵヶ
    0x30FB, 0x30FC, 0x30FD, 0x30FE,  // ・ーヽヾ
    0xFF01, 0xFF09, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF3D, 0xFF5D, 0xFF5E,  // ！），．：；？］｝～
    0xFF60, 0xFF61, 0xFF63, 0xFF64, 0xFF65,  // ｠｡｣､･
    0xFF67, 0xFF68, 0xFF69, 0xFF6A, 0xFF6B, 0xFF6C, 0xFF6D, 0xFF6E, 0xFF6F, 0xFF70,  // ｧｨｩｪｫｬｭｮｯｰ
};

constexpr char32_t kNoLineEnd[] = {
    U'(', U'[', U'{',
    0x2018,  // left single quotation mark
    0x201C,  // left double quotation mark
    0x3008, 0x300A, 0x300C, 0x300E, 0x3010, 0x3014, 0x3016, 0x3018, 0x301A, 0x301D,  // 〈《「『【〔〖〘〚〝
    0xFF08, 0xFF3B, 0xFF5B, 0xFF5F, 0xFF62,  // （［｛｟｢
};

static_assert(std::is_sorted(std::begin(kNoLineStart), std::end(kNoLineStart)));
static_assert(std::is_sorted(std::begin(kNoLineEnd), std::end(kNoLineEnd)));

template <size_t N>
bool contains(const char32_t (&sorted)[N], char32_t cp) {
    return std::binary_search(std::begin(sorted), std::end(sorted), cp);
}

}  // namespace

bool forbidsLineStart(char32_t cp) {
    return contains(kNoLineStart, cp) || (cp >= 0x31F0 && cp <= 0x31FF);  // small katakana for Ainu
}

bool forbidsLineEnd(char32_t cp) { return contains(kNoLineEnd, cp); }

bool isCjk(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x11FF)      // Hangul jamo
           || (cp >= 0x2E80 && cp <= 0x9FFF)   // radicals, CJK punctuation, kana, CJK ideographs
           || (cp >= 0xA960 && cp <= 0xA97F)   // Hangul jamo extended
           || (cp >= 0xAC00 && cp <= 0xD7AF)   // Hangul syllables
           || (cp >= 0xF900 && cp <= 0xFAFF)   // compatibility ideographs
           || (cp >= 0xFE30 && cp <= 0xFE4F)   // compatibility forms
           || (cp >= 0xFF00 && cp <= 0xFFEF)   // full-width and half-width forms
           || (cp >= 0x20000 && cp <= 0x3FFFF);  // supplementary ideographs
}

bool mayBreakBetween(char32_t before, char32_t after) {
    return isCjk(before) && isCjk(after) && mayBreakAtSpaces(before, after);
}

bool mayBreakAtSpaces(char32_t before, char32_t after) { return !forbidsLineEnd(before) && !forbidsLineStart(after); }

}  // namespace engine::linebreak
