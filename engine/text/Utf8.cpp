#include "engine/text/Utf8.h"

namespace engine::utf8 {

namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

size_t length(std::string_view text) {
    size_t n = 0;
    for (unsigned char c : text)
        if (!isContinuation(c)) ++n;
    return n;
}

// Moves at least one byte while pos is inside the text, so loops built on it end even on damaged
// input.
size_t next(std::string_view text, size_t pos) {
    if (pos >= text.size()) return text.size();
    ++pos;
    while (pos < text.size() && isContinuation(static_cast<unsigned char>(text[pos]))) ++pos;
    return pos;
}

std::string prefix(std::string_view text, size_t n) {
    size_t pos = 0;
    // A text starting with stray continuation bytes keeps them with its first character.
    while (pos < text.size() && isContinuation(static_cast<unsigned char>(text[pos]))) ++pos;
    for (size_t i = 0; i < n && pos < text.size(); ++i) pos = next(text, pos);
    return std::string(text.substr(0, pos));
}

char32_t decodeAt(std::string_view text, size_t pos) {
    if (pos >= text.size()) return 0;
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos);
    int extra;
    char32_t cp;
    if (lead < 0x80) return lead;
    if ((lead & 0xE0) == 0xC0) { extra = 1; cp = lead & 0x1F; }
    else if ((lead & 0xF0) == 0xE0) { extra = 2; cp = lead & 0x0F; }
    else if ((lead & 0xF8) == 0xF0) { extra = 3; cp = lead & 0x07; }
    else return 0xFFFD;
    if (pos + extra >= text.size()) return 0xFFFD;
    for (int i = 1; i <= extra; ++i) {
        unsigned char c = byte(pos + i);
        if (!isContinuation(c)) return 0xFFFD;
        cp = (cp << 6) | (c & 0x3F);
    }
    // An over-long form, a surrogate or a value past U+10FFFF is as damaged as a cut one.
    static const char32_t kLeast[4] = {0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    return cp;
}

bool isExtending(char32_t cp) {
    return (cp >= 0x0300 && cp <= 0x036F)      // combining diacritical marks
           || (cp >= 0x1AB0 && cp <= 0x1AFF)   // their extension
           || (cp >= 0x1DC0 && cp <= 0x1DFF)   // their supplement
           || (cp >= 0x20D0 && cp <= 0x20FF)   // marks for symbols
           || (cp >= 0xFE20 && cp <= 0xFE2F)   // half marks
           || cp == 0x200C || cp == 0x200D     // zero-width non-joiner and joiner
           || (cp >= 0xFE00 && cp <= 0xFE0F)   // variation selectors
           || (cp >= 0xE0100 && cp <= 0xE01EF) // their supplement
           || cp == 0x3099 || cp == 0x309A     // combining kana voicing marks
           || cp == 0xFF9E || cp == 0xFF9F;    // half-width voicing marks
}

size_t nextCluster(std::string_view text, size_t pos) {
    pos = next(text, pos);
    while (pos < text.size() && isExtending(decodeAt(text, pos))) pos = next(text, pos);
    return pos;
}

}  // namespace engine::utf8
