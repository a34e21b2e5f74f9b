// The text helpers on arbitrary bytes: percent-encoding and decoding as the score client
// uses them, the UTF-8 walk that labels and prefixes rely on, and an edit box with a
// character limit typed into through the keyboard service, as the name entry is.
//
// Input: byte 0 is the edit box's limit (0 = none), then the ops, one byte each with
// its argument as the text up to the next part marker.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/input/TextInput.h"
#include "engine/text/Utf8.h"
#include "engine/ui/EditBox.h"
#include "game/frontend/ScoreServiceClient.h"

namespace {

// Strict UTF-8: shortest forms, no surrogates, nothing past U+10FFFF.
bool strictUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        size_t n;
        char32_t cp, least;
        if (b < 0x80) { ++i; continue; }
        // n is the number of continuation bytes, cp starts with the lead byte's payload, and least
        // is the smallest code point that needs this length.
        if ((b & 0xE0) == 0xC0) { n = 1; cp = b & 0x1F; least = 0x80; }
        else if ((b & 0xF0) == 0xE0) { n = 2; cp = b & 0x0F; least = 0x800; }
        else if ((b & 0xF8) == 0xF0) { n = 3; cp = b & 0x07; least = 0x10000; }
        else return false;
        // The last continuation byte sits at i + n, so a two-byte text that starts with E2 (n = 2)
        // is refused as cut short.
        if (i + n >= s.size()) return false;
        for (size_t k = 1; k <= n; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            cp = cp << 6 | (c & 0x3F);
        }
        // C0 80 yields 0, below its least of 0x80, and is refused as overlong; ED A0 80 yields
        // 0xD800, a surrogate.
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n + 1;
    }
    return true;
}

void checkUrl(const std::string& text) {
    using C = ScoreServiceClient;
    const std::string encoded = C::UrlEncode(text);
    for (char c : encoded) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.' || c == '~' || c == '+' || c == '%';
        fuzz::check(plain, "percent-encoding leaves only safe characters");
    }
    // The text is the raw input, so the round trip has to hold for zero bytes and broken UTF-8
    // too.
    fuzz::check(UrlDecode(encoded) == text, "decoding undoes encoding");
    (void)UrlDecode(text);
    (void)C::maskToken(text);
    const size_t half = text.size() / 2;
    // The pattern is 0 to 3 bytes long and also begins the replacement, so a replacer that scanned
    // its own output again would never finish. Ten bytes give a half of 5: a one-byte pattern,
    // replaced in the last five bytes by the first five.
    const std::string pattern = text.substr(0, half % 4);
    const std::string replaced = C::ReplaceString(text.substr(half), pattern, text.substr(0, half));
    if (pattern.empty()) fuzz::check(replaced == text.substr(half), "an empty pattern changes nothing");
}

void checkUtf8(const std::string& text) {
    namespace u = engine::utf8;
    // Stray continuation bytes at the start belong to the first character.
    size_t start = 0;
    while (start < text.size() && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) ++start;
    // Counts from the first byte that is not a continuation; length must agree although it gets
    // the whole text.
    size_t points = 0;
    for (size_t pos = start; pos < text.size(); ++points) {
        const size_t after = u::next(text, pos);
        fuzz::check(after > pos && after <= text.size(), "the walk moves forward and stays inside");
        const char32_t cp = u::decodeAt(text, pos);
        fuzz::check(cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF), "a decoded code point is a real one");
        pos = after;
    }
    fuzz::check(points == u::length(text), "length counts the steps of the walk");
    // Tries no characters, one, half, all and one more than there are; the last must give the
    // whole count, not more.
    for (size_t n : {size_t(0), size_t(1), points / 2, points, points + 1}) {
        const std::string p = u::prefix(text, n);
        fuzz::check(text.compare(0, p.size(), p) == 0, "a prefix is the start of the text");
        fuzz::check(u::length(p) == (n < points ? n : points), "a prefix has the characters asked for");
        // Broken input may give a broken prefix, so this is asked only when the whole text is
        // valid.
        if (strictUtf8(text)) fuzz::check(strictUtf8(p), "a prefix never cuts a character");
    }
}

void checkEditBox(int limit, const std::vector<std::string>& ops) {
    engine::RefPtr<engine::EditBox> box(engine::EditBox::create(engine::Size(300, 60), nullptr));
    box->setMaxLength(limit);
    box->beginEditing();
    auto& keyboard = engine::TextInput::instance();
    // Turns false for good once setText is given broken UTF-8. Broken text typed through
    // insertText does not clear it, so the box itself must keep such bytes out.
    bool onlyGoodText = true;
    for (const auto& op : ops) {
        if (op.empty()) continue;
        const std::string arg = op.substr(1);
        switch (static_cast<unsigned char>(op[0]) % 5) {
            case 0: keyboard.insertText(arg); break;
            case 1: keyboard.deleteBackward(); break;
            case 2:
                onlyGoodText = onlyGoodText && strictUtf8(arg);
                box->setText(arg);
                break;
            case 3: keyboard.returnKey(); break;
            case 4: box->beginEditing(); break;
        }
        // Checked after each op, so a failure stops at the op that caused it.
        const std::string& text = box->getText();
        if (limit > 0) fuzz::check(engine::utf8::length(text) <= size_t(limit), "the text keeps to the limit");
        if (onlyGoodText) fuzz::check(strictUtf8(text), "typing and deleting never leave broken UTF-8");
    }
    box->endEditing();
    // The keyboard is one shared instance, so it is reset to keep this input's state from reaching
    // the next.
    keyboard.reset();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzz::silenceLog(), true);
    (void)ready;
    if (size == 0) return 0;
    const std::string all(reinterpret_cast<const char*>(data), size);
    checkUrl(all);
    checkUtf8(all);
    // The remainder keeps the limit within 0 to 32: a byte of 40 gives 7, and 33 gives 0, no
    // limit.
    const int limit = data[0] % 33;
    // A one-byte input leaves a single empty part, which the op loop skips. At most 64 ops run,
    // and the last may hold further markers as plain text.
    checkEditBox(limit, fuzz::splitParts(data + 1, size - 1, 64));
    // Drained once per input, so that autoreleased objects do not pile up over a long run.
    engine::AutoreleasePool::instance().drain();
    return 0;
}
