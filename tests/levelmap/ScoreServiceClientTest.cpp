/*
 * Checks the score requests by reading back the addresses recorded on the HTTP side and comparing
 * them with expected strings, so the order of the query pairs matters as well as their values.
 * Tests that send a request first put a name, an id or a rank score into the store or the hero's
 * profile, then call the client and look at what was recorded and logged. The ScoreClientText
 * tests need no fixture and call the encoding, decoding, replacing and masking helpers directly.
 * Each expected token belongs to one salt and one score, so changing either means working it out
 * again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "engine/base/Log.h"
#include "engine/services/HttpClient.h"
#include "engine/services/KeyValueStore.h"
#include "game/frontend/HighScoreScene.h"
#include "game/frontend/LevelScene.h"
#include "game/frontend/ScoreServiceClient.h"
#include "game/gameplay/Ninja.h"
#include "game/shell/PlistManager.h"

using namespace engine;

namespace {

const std::string kBase = "http://scores.test/gscore/api/HiScore_Brightfall.jsp";
// md5 of the test salt "abcdefg" followed by the score, worked out apart from the game.
const std::string kToken120 = "76e0bfda91415b79fe3531ae349ad1c0";
const std::string kToken50 = "52102e236aec2baaedc7ff0e80f11cbc";

class ScoreClientTest : public screentest::ScreenTest {
protected:
    // Sets the stored rank score through the profile (a fresh profile reads 50).
    static void setRankScore(int score) {
        Ninja* hero = Ninja::createWithWorld(nullptr);
        // The profile's setter takes a change, not a total: from a fresh 50, asking for 120 passes
        // 70 and asking for 0 passes -50.
        hero->setRankScore(score - hero->getRealRankScore());
        // A fatal assertion in a helper leaves only the helper; the calling test is marked failed
        // but still runs on.
        ASSERT_EQ(hero->getRealRankScore(), score);
    }
    static void store(const char* key, const std::string& value) {
        KeyValueStore::instance().setStringForKey(key, value);
    }
    // Keeps the order of sending, which lets callers compare by position.
    std::vector<std::string> urls(const char* tag) const {
        std::vector<std::string> out;
        for (const auto& r : http->requests())
            if (r.tag == tag) out.push_back(r.url);
        return out;
    }
};

}  // namespace

TEST_F(ScoreClientTest, TheTableRequestAlwaysEndsWithTheEncodedId) {
    const struct {
        const char* id;
        // An empty id still sends "uid=" with nothing after it, unlike the post, which drops the
        // whole pair.
        const char* sent;
    } cases[] = {
        {"", ""},
        {"user-42_a.b~c", "user-42_a.b~c"},
        {"ab c", "ab+c"},
        {"a&gid=9#x", "a%26gid%3D9%23x"},
    };
    for (const auto& c : cases) {
        // Earlier rounds' requests must go, since the checks below expect exactly one and read
        // index 0.
        http->clear();
        store("userIDKeyNew", c.id);
        LogCapture log;
        ScoreServiceClient::getScore();
        ASSERT_EQ(http->requests().size(), 1u);
        EXPECT_EQ(http->requests()[0],
                  (RecordedHttpRequest{"getScore", "GET", kBase + "?cmd=2&gid=4&uid=" + c.sent}));
        EXPECT_TRUE(log.has(std::string("userid ") + c.id));
        EXPECT_TRUE(log.has(kBase + "?cmd=2&gid=4&uid=" + c.sent));
    }
}

TEST_F(ScoreClientTest, ThePostCarriesTheEncodedNameTheScoreAndTheToken) {
    // One score serves all the names: the token is made from salt and score, so it stays the same
    // whatever the name is.
    setRankScore(120);
    const struct {
        const char* name;
        const char* sent;
    } cases[] = {
        {"Ann Lee", "Ann+Lee"},
        {"Việt", "Vi%E1%BB%87t"},
        {"a&sc=999&tk=0#x", "a%26sc%3D999%26tk%3D0%23x"},  // cannot add or cut a pair
        {"-_.~", "-_.~"},
        {"50% off/ok?", "50%25+off%2Fok%3F"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        http->clear();
        store("userNameKey", c.name);
        // Two posts per name: with an empty id the uid pair is absent, with "id 7" it stands
        // between gid and name.
        store("userIDKeyNew", "");
        ScoreServiceClient::postScore();
        store("userIDKeyNew", "id 7");
        ScoreServiceClient::postScore();
        const std::string tail = std::string("&name=") + c.sent + "&sc=120&tk=" + kToken120;
        EXPECT_EQ(urls("postScore"), (std::vector<std::string>{kBase + "?cmd=3&os=2&gid=4" + tail,
                                                               kBase + "?cmd=3&os=2&gid=4&uid=id+7" + tail}));
    }
}

TEST_F(ScoreClientTest, ThePostLogsItsAddressWithoutTheTokenAndNeverTheSalt) {
    setRankScore(120);
    store("userNameKey", "Ann Lee");
    LogCapture log;
    ScoreServiceClient::postScore();
    const std::string masked = kBase + "?cmd=3&os=2&gid=4&name=Ann+Lee&sc=120&tk=***";
    // In this order, among the hero's own lines.
    const std::vector<std::string> expected = {"userid ", "chua co id", "url ========= " + masked, masked};
    auto at = log.lines().begin();
    for (const std::string& line : expected) {
        // Each search starts at the previous match, so the lines must appear in this order; all
        // four texts differ, so one entry cannot serve for two of them.
        at = std::find(at, log.lines().end(), line);
        ASSERT_NE(at, log.lines().end()) << line;
    }
    EXPECT_EQ(log.countContaining("abcdefg"), 0);
    EXPECT_EQ(log.countContaining(kToken120), 0);
    ASSERT_EQ(http->requests().size(), 1u);
    EXPECT_NE(http->requests()[0].url.find("&tk=" + kToken120), std::string::npos);  // the wire keeps it
}

TEST_F(ScoreClientTest, NoPostWithoutARankScoreAndADamagedOneIsPostedAsFifty) {
    setRankScore(0);
    {
        LogCapture log;
        ScoreServiceClient::postScore();
        EXPECT_TRUE(http->requests().empty());
        // Not even the id is logged, so the score is tested before any of the address is put
        // together.
        EXPECT_EQ(log.countContaining("userid"), 0);
        EXPECT_EQ(log.countContaining("url"), 0);
    }
    // Written straight to the store, past the profile's setter, so only the number changes.
    // Reading it then gives 50, and both the sc pair and the token below follow from that 50.
    KeyValueStore::instance().setIntegerForKey("NinjaScore", 5000);  // edited by hand: the digest no longer fits
    ScoreServiceClient::postScore();
    ASSERT_EQ(urls("postScore").size(), 1u);
    EXPECT_EQ(urls("postScore")[0], kBase + "?cmd=3&os=2&gid=4&name=&sc=50&tk=" + kToken50);
}

TEST_F(ScoreClientTest, BothScreensPostTheSameWayAsTheClient) {
    setRankScore(120);
    store("userNameKey", "Ann Lee");
    // Both tables are loaded before the screens are created; the missing-frame count at the end
    // covers that creation too.
    PlistManager::getInstance()->loadDataMap();
    PlistManager::getInstance()->loadDataHighScore();
    ScoreServiceClient::postScore();
    LevelScene::create()->postScore();
    HighScoreScene::create()->postScore();
    const auto posts = urls("postScore");
    ASSERT_EQ(posts.size(), 3u);
    EXPECT_EQ(posts[1], posts[0]);
    EXPECT_EQ(posts[2], posts[0]);
    EXPECT_EQ(warningCount(WarningKind::MissingFrame), 0);
}

TEST_F(ScoreClientTest, TheBuildSettingsGiveAPlainHttpAddressOnTheServicePath) {
    // Leaves the test's address and salt behind, so from here only the form can be checked:
    // prefix, closing path and the 32 hex digits of an md5.
    ScoreServiceClient::restoreBuildSettings();
    const std::string base = ScoreServiceClient::baseAddress();
    EXPECT_EQ(base.rfind("http://", 0), 0u);
    EXPECT_EQ(base.substr(base.size() - std::string(ScoreServiceClient::kPath).size()), ScoreServiceClient::kPath);
    EXPECT_EQ(ScoreServiceClient::token(7).size(), 32u);
}

TEST(ScoreClientText, EncodingKeepsOnlyTheUnreservedBytesAndDecodesBack) {
    EXPECT_EQ(ScoreServiceClient::UrlEncode("Az09-_.~ !*'()"), "Az09-_.~+%21%2A%27%28%29");
    std::string everyByte;
    // The counter is an int because an unsigned char would wrap to 0 before reaching 256. The
    // bytes include '+', which must come out escaped, as the decoder turns a bare '+' into a
    // space.
    for (int b = 1; b < 256; ++b) everyByte += static_cast<char>(b);
    const std::string encoded = ScoreServiceClient::UrlEncode(everyByte);
    for (char c : encoded) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || std::string("-_.~+%").find(c) != std::string::npos);
    EXPECT_EQ(UrlDecode(encoded), everyByte);
    // The decoder takes lower-case hex digits too, though the encoder writes upper-case ones.
    EXPECT_EQ(UrlDecode("Vi%e1%bb%87t+x"), "Việt x");
}

// Under a Latin-1 locale <cctype> takes the bytes of "ệ" for letters; the encoding keeps to
// the unreserved ASCII characters all the same.
TEST(ScoreClientText, EncodingDoesNotFollowTheProcessLocale) {
#ifndef BRIGHTFALL_TEST_LOCALE_DIR
    GTEST_SKIP() << "localedef was not found at configure time: no Latin-1 locale to test under";
#else
    const char* path = std::getenv("LOCPATH");
    // Copied now, because the setenv below may invalidate the pointer getenv returned; after that,
    // path is only tested for null.
    const std::string savedPath = path ? path : "";
    const std::string savedLocale = std::setlocale(LC_ALL, nullptr);
    // Must come before setlocale, which looks in LOCPATH for the locale's files.
    setenv("LOCPATH", BRIGHTFALL_TEST_LOCALE_DIR, 1);
    const bool latin1 = std::setlocale(LC_ALL, "en_US.ISO-8859-1") != nullptr;
    if (latin1) {
        // Proves the locale really changes isalnum; without this the encoding checks could pass
        // without testing anything.
        EXPECT_TRUE(std::isalnum(0xE1)) << "the locale takes the byte 0xE1 for a letter";
        EXPECT_EQ(ScoreServiceClient::UrlEncode("Việt"), "Vi%E1%BB%87t");
        EXPECT_EQ(ScoreServiceClient::UrlEncode("\xC0\xE9\xFF a"), "%C0%E9%FF+a");
        std::string high;
        for (int b = 0x80; b < 256; ++b) high += static_cast<char>(b);
        // 128 bytes, each turned into a percent sign and two digits, make 384 characters.
        EXPECT_EQ(ScoreServiceClient::UrlEncode(high).size(), 3 * high.size()) << "every byte above 0x7F escaped";
    }
    std::setlocale(LC_ALL, savedLocale.c_str());
    // A variable that was unset is removed again rather than left as an empty string.
    if (path) setenv("LOCPATH", savedPath.c_str(), 1);
    else unsetenv("LOCPATH");
    // Asserted only after locale and environment are restored, since a fatal failure returns at
    // once and would leave them changed for later tests.
    ASSERT_TRUE(latin1) << "the Latin-1 test locale is missing from " << BRIGHTFALL_TEST_LOCALE_DIR
                        << " (is the locales package installed?)";
#endif
}

TEST(ScoreClientText, MalformedEscapesAreKeptAsTheyStand) {
    const struct {
        const char* in;
        // In "%%41" the first percent is followed by "%4", which is no hex pair, so it is kept
        // alone; decoding goes on at the next character, where "%41" gives 'A'.
        const char* out;
    } cases[] = {{"100%", "100%"}, {"%4", "%4"}, {"%zz1", "%zz1"}, {"%%41", "%A"}, {"a%2", "a%2"}};
    for (const auto& c : cases) EXPECT_EQ(UrlDecode(c.in), c.out) << c.in;
    EXPECT_EQ(ToHex(0), '0');
    EXPECT_EQ(ToHex(9), '9');
    EXPECT_EQ(ToHex(10), 'A');
    EXPECT_EQ(ToHex(15), 'F');
    EXPECT_EQ(FromHex('7'), 7);
    EXPECT_EQ(FromHex('b'), 11);
    // Letters past F still get a value, here 25 places after 'A' plus 10, so a result other than
    // -1 does not prove a hex digit.
    EXPECT_EQ(FromHex('Z'), 35);
    EXPECT_EQ(FromHex('%'), -1);
    EXPECT_EQ(ToHex1(12), 'C');
    EXPECT_EQ(FromHex1('c'), 12);
}

TEST(ScoreClientText, ReplacingNeverRescansWhatItInserted) {
    const struct {
        const char *text, *pattern, *replacement, *out;
    } cases[] = {
        {"a b  c", " ", "%20", "a%20b%20%20c"},
        {"aa", "a", "aa", "aaaa"},
        {"xyx", "x", "", "y"},
        {"abc", "", "z", "abc"},
        {"", " ", "%20", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScoreServiceClient::ReplaceString(c.text, c.pattern, c.replacement), c.out) << c.text;
}

TEST(ScoreClientText, OnlyTheTokenIsMaskedInALoggedAddress) {
    EXPECT_EQ(ScoreServiceClient::maskToken("http://h/p?sc=1&tk=abc"), "http://h/p?sc=1&tk=***");
    EXPECT_EQ(ScoreServiceClient::maskToken("http://h/p?tk=abc&x=1"), "http://h/p?tk=***&x=1");
    // The name's escaped "&tk=" is not a real pair, so nothing is masked; in the line above,
    // masking stops at the next '&' and keeps x=1.
    EXPECT_EQ(ScoreServiceClient::maskToken("http://h/p?name=a%26tk%3D1"), "http://h/p?name=a%26tk%3D1");
}
