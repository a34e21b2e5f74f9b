/*
 * Builds the addresses of the score service's two requests and hands them to the shared HTTP
 * client. getScore and postScore read the player's stored values, an address function encodes them
 * into a query, and createRequest logs the masked address and sends the full one. Host and salt
 * are looked up afresh for every address, so an override takes effect from the next request on.
 * The free functions at the end are the hex and decoding counterparts of UrlEncode.
 */
#include "game/frontend/ScoreServiceClient.h"

#include <optional>

#include "engine/base/Log.h"
#include "engine/services/HttpClient.h"
#include "engine/services/HttpRequest.h"
#include "engine/services/KeyValueStore.h"
#include "game/gameplay/Ninja.h"
#include "game/shell/MD5.h"

#ifndef BRIGHTFALL_SCORE_HOST
// Used when the build sets no host. The ".invalid" domain is reserved and never resolves, so such
// a build reaches no server.
#define BRIGHTFALL_SCORE_HOST "scores.invalid"
#endif
#ifndef BRIGHTFALL_SCORE_SALT
#define BRIGHTFALL_SCORE_SALT "devsalt"
#endif

namespace {

struct Settings {
    std::string host;
    std::string salt;
};

// Empty means the build settings apply. Being a local static, it is constructed on first use,
// whatever the initialisation order of other files.
std::optional<Settings>& overridden() {
    static std::optional<Settings> s;
    return s;
}

// While an override is set, the reference points into it, so use it at once and don't keep it
// across overrideSettings or restoreBuildSettings.
const std::string& host() {
    static const std::string built = BRIGHTFALL_SCORE_HOST;
    return overridden() ? overridden()->host : built;
}

const std::string& salt() {
    static const std::string built = BRIGHTFALL_SCORE_SALT;
    return overridden() ? overridden()->salt : built;
}

std::string pair(const char* key, const std::string& value) { return std::string(key) + "=" + value; }

std::string storedString(const char* key) {
    return engine::KeyValueStore::instance().getStringForKey(key, "");
}

// Explicit ASCII ranges rather than <cctype>, whose answers follow the process locale: under
// a Latin-1 locale std::isalnum takes the bytes of "ệ" for letters and would send them raw.
bool isAsciiDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool isAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool isUnreserved(unsigned char c) {
    return isAsciiLetter(c) || isAsciiDigit(c) || c == '-' || c == '_' || c == '.' || c == '~';
}

// Needed beside FromHex, which also accepts letters past F ('G' gives 16) and so cannot tell
// whether a character is hexadecimal.
bool isHexDigit(unsigned char c) { return isAsciiDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

}  // namespace

std::string ScoreServiceClient::baseAddress() { return "http://" + host() + kPath; }

std::string ScoreServiceClient::token(int score) { return md5(salt() + std::to_string(score)); }

std::string ScoreServiceClient::tableAddress(const std::string& userId) {
    std::string url = baseAddress() + "?" + pair("cmd", "2") + "&" + pair("gid", "4") + "&" +
                      pair("uid", UrlEncode(userId));
    return ReplaceString(url, " ", "%20");
}

std::string ScoreServiceClient::postAddress(const std::string& userId, const std::string& userName, int score) {
    std::string url = baseAddress() + "?" + pair("cmd", "3") + "&" + pair("os", "2") + "&" + pair("gid", "4");
    if (!userId.empty()) url += "&" + pair("uid", UrlEncode(userId));
    url += "&" + pair("name", UrlEncode(userName)) + "&" + pair("sc", std::to_string(score)) + "&" +
           pair("tk", token(score));
    // Every value is encoded already, so only a blank in the configured host could be
    // left; the pass sends it as %20 rather than cut the address there.
    return ReplaceString(url, " ", "%20");
}

void ScoreServiceClient::getScore() {
    const std::string id = storedString("userIDKeyNew");
    engine::log("userid %s", id.c_str());
    createRequest("getScore", tableAddress(id));
}

void ScoreServiceClient::postScore() {
    // This hero is made without a physics world, just to ask for the rank score; it is not the one
    // in play.
    Ninja* hero = Ninja::createWithWorld(nullptr);
    if (!hero) {
        engine::log("postScore: no hero to read the rank score from; nothing sent");
        return;
    }
    const int score = hero->getRealRankScore();
    if (score <= 0) return;
    const std::string name = storedString("userNameKey");
    const std::string id = storedString("userIDKeyNew");
    engine::log("userid %s", id.c_str());
    // A missing id doesn't stop the post: it goes out with the name and score alone.
    if (id.empty()) engine::log("chua co id");
    const std::string url = postAddress(id, name, score);
    engine::log("url ========= %s", maskToken(url).c_str());
    createRequest("postScore", url);
}

void ScoreServiceClient::createRequest(const std::string& tag, const std::string& url) {
    engine::log("%s", maskToken(url).c_str());
    // The reference that comes with new belongs to this function until the release below; an early
    // return in between would leak the request.
    auto* request = new engine::HttpRequest();
    request->setTag(tag);
    request->setUrl(url);
    request->setMethod(engine::HttpRequest::Method::Get);
    engine::HttpClient::getInstance()->send(request);
    request->release();  // the client holds it until it is sent
}

std::string ScoreServiceClient::UrlEncode(const std::string& text) {
    std::string out;
    out.reserve(text.size() * 3);
    // Bytes are taken as unsigned so that the shift below gives 0 to 15 for those above 127 too.
    // The UTF-8 "é" is C3 A9 and becomes "%C3%A9".
    for (unsigned char c : text) {
        if (isUnreserved(c)) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            // A real plus sign is not in the unreserved set and becomes "%2B", so decoding can
            // tell the two apart.
            out += '+';
        } else {
            out += '%';
            out += ToHex(c >> 4);
            out += ToHex(c & 0x0F);
        }
    }
    return out;
}

std::string ScoreServiceClient::ReplaceString(const std::string& text, const std::string& pattern,
                                              const std::string& replacement) {
    // find matches an empty pattern at every position, so the loop would not end.
    if (pattern.empty()) return text;
    std::string out = text;
    size_t at = 0;
    while ((at = out.find(pattern, at)) != std::string::npos) {
        out.replace(at, pattern.size(), replacement);
        // Stepping over the inserted text also guarantees an end when the replacement contains the
        // pattern, as in "a" to "aa".
        at += replacement.size();
    }
    return out;
}

std::string ScoreServiceClient::maskToken(const std::string& url) {
    // The leading separator keeps a longer key that merely ends in "tk" from matching. Both
    // patterns are four characters long, which the offset below relies on. "?sc=5&tk=ab12&x=1"
    // becomes "?sc=5&tk=***&x=1".
    for (const char* key : {"?tk=", "&tk="}) {
        size_t at = url.find(key);
        if (at == std::string::npos) continue;
        const size_t start = at + 4;
        const size_t end = url.find_first_of("&#", start);
        std::string out = url.substr(0, start) + "***";
        if (end != std::string::npos) out += url.substr(end);
        return out;
    }
    return url;
}

void ScoreServiceClient::overrideSettings(const std::string& host, const std::string& salt) {
    // Both values are replaced together, and an empty string still counts as an override.
    overridden() = Settings{host, salt};
}

void ScoreServiceClient::restoreBuildSettings() { overridden().reset(); }

char ToHex(unsigned char nibble) {
    nibble &= 0x0F;
    return static_cast<char>(nibble < 10 ? '0' + nibble : 'A' + (nibble - 10));
}

int FromHex(unsigned char digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'A' && digit <= 'Z') return digit - 'A' + 10;
    if (digit >= 'a' && digit <= 'z') return digit - 'a' + 10;
    return -1;
}

std::string UrlDecode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && isHexDigit(static_cast<unsigned char>(text[i + 1])) &&
                   isHexDigit(static_cast<unsigned char>(text[i + 2]))) {
            // "%41" gives 4 * 16 + 1 = 65, the letter A. The decoded byte goes straight to the
            // output, so the plus from "%2B" is not turned into a blank.
            out += static_cast<char>(FromHex(static_cast<unsigned char>(text[i + 1])) * 16 +
                                     FromHex(static_cast<unsigned char>(text[i + 2])));
            // The loop's own increment passes the third character of the escape.
            i += 2;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}
