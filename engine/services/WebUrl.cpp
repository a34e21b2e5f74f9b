#include "engine/services/WebUrl.h"

#include <cctype>

namespace engine {

namespace {

bool startsWithNoCase(const std::string& text, const char* prefix, size_t& length) {
    size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    length = i;
    return true;
}

}  // namespace

bool isWebUrl(const std::string& url) {
    size_t rest = 0;
    if (!startsWithNoCase(url, "http://", rest) && !startsWithNoCase(url, "https://", rest)) return false;
    // "http:///etc/passwd" has no host; curl and browsers read such text in odd ways.
    if (rest >= url.size() || url[rest] == '/') return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

}  // namespace engine
