// The client of the online score service: the table request and the score post, both
// plain HTTP GETs handed to the shared HTTP client with a tag. No reply is ever read.
// The high-score screen and the level map both carry these operations under their own
// names; this one implementation serves them all.
//
// The service's host and the salt of the post token are build settings
// (BRIGHTFALL_SCORE_HOST, BRIGHTFALL_SCORE_SALT). The salt goes only into the token's
// digest: it is never sent or logged, and logged addresses show the token as "tk=***"
// because a short salt could be recovered from a logged token and its score.
#pragma once
#include <string>

class ScoreServiceClient {
public:
    /// The path of the service on its host.
    static constexpr const char* kPath = "/gscore/api/HiScore_Brightfall.jsp";

    /// "http://" + host + the service path.
    static std::string baseAddress();
    /// The token of a score post: md5 of the salt immediately followed by score in decimal.
    static std::string token(int score);
    /// The table request's address for the stored player id (an empty id sends "uid=").
    static std::string tableAddress(const std::string& userId);
    /// The score post's address; the "uid" pair is left out when userId is empty.
    static std::string postAddress(const std::string& userId, const std::string& userName, int score);

    /// Builds and sends the table request (tag "getScore") for the stored "userIDKeyNew".
    static void getScore();
    /// Sends the rank score with the stored name (tag "postScore"); nothing when it is 0 or less.
    static void postScore();
    /// Logs url (token masked) and hands a GET request with tag to the shared client.
    static void createRequest(const std::string& tag, const std::string& url);

    /// Percent-encoding byte by byte: letters, digits and "-_.~" kept, a blank as "+",
    /// every other byte as "%" and two uppercase hex digits.
    static std::string UrlEncode(const std::string& text);
    /// text with every pattern replaced, left to right; inserted text is never rescanned.
    /// An empty pattern changes nothing.
    static std::string ReplaceString(const std::string& text, const std::string& pattern,
                                     const std::string& replacement);
    /// url with the value of its "tk" pair replaced by "***" (for the log).
    static std::string maskToken(const std::string& url);

    /// Uses host and salt instead of the build settings (tests).
    static void overrideSettings(const std::string& host, const std::string& salt);
    /// Goes back to the build settings.
    static void restoreBuildSettings();
};

/// The hex digit of a nibble: 0..9 give '0'..'9', 10..15 give 'A'..'F'.
char ToHex(unsigned char nibble);
/// The value of a digit: '0'..'9' give 0..9, letters 'A'..'Z' and 'a'..'z' count from 10;
/// -1 for any other character.
int FromHex(unsigned char digit);
/// The reverse of UrlEncode: "+" is a blank and "%XY" the byte of hex digits X and Y. A
/// "%" not followed by two hexadecimal digits is not an escape and is kept as it stands.
std::string UrlDecode(const std::string& text);
