/*
 * Exercises the property list parser on text held in memory and on files found through the search
 * paths. Good input becomes a tree of typed values without a log line, while a malformed document
 * gives a null value and one warning that names its source. Nesting depth is checked on both sides
 * of the limit, and the file test sets up a temporary resource root that it takes down again.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/io/AssetLocator.h"
#include "engine/io/PropertyList.h"
#include "support/SheetWriter.h"
#include "support/TestEnvironment.h"

using namespace engine;

namespace {

// One sample with the supported element types, including the awkward ones: an escaped ampersand, a
// string of spaces alone, an empty element and an integer too large for 32 bits.
const char* kEveryType = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>name</key><string>Tên &amp; "x"</string>
    <key>space</key><string>  </string>
    <key>empty</key><string/>
    <key>count</key><integer>-42</integer>
    <key>big</key><integer>9000000000</integer>
    <key>ratio</key><real>0.25</real>
    <key>exp</key><real>1e3</real>
    <key>on</key><true/>
    <key>off</key><false/>
    <key>when</key><date>2014-05-01T10:00:00Z</date>
    <key>blob</key><data>AAEC</data>
    <key>list</key>
    <array>
        <integer>1</integer>
        <dict><key>inner</key><string>deep</string></dict>
        <array/>
    </array>
</dict>
</plist>
)";

TEST(PropertyList, ReadsEveryType) {
    LogCapture capture;
    Value v = parsePropertyList(kEveryType, "every.plist");
    ASSERT_EQ(v.getType(), Value::Type::Map);
    const ValueMap& m = v.asValueMap();
    EXPECT_EQ(valueAt(m, "name").asString(), "Tên & \"x\"");
    EXPECT_EQ(valueAt(m, "space").asString(), "  ");
    // An empty string element is still a string and not null, so callers can tell it from a key
    // that has no text value.
    EXPECT_EQ(valueAt(m, "empty").getType(), Value::Type::String);
    EXPECT_EQ(valueAt(m, "empty").asString(), "");
    EXPECT_EQ(valueAt(m, "count").getType(), Value::Type::Integer);
    EXPECT_EQ(valueAt(m, "count").asInt(), -42);
    // Nine billion does not fit a 32-bit integer, so it is read as a double, which holds it
    // exactly.
    EXPECT_DOUBLE_EQ(valueAt(m, "big").asDouble(), 9e9);
    EXPECT_DOUBLE_EQ(valueAt(m, "ratio").asDouble(), 0.25);
    EXPECT_DOUBLE_EQ(valueAt(m, "exp").asDouble(), 1000.0);
    EXPECT_EQ(valueAt(m, "on").getType(), Value::Type::Boolean);
    EXPECT_TRUE(valueAt(m, "on").asBool());
    EXPECT_FALSE(valueAt(m, "off").asBool());
    // Dates and data come back as their source text. "AAEC" is left in its base64 form, and
    // decoding it is up to the caller.
    EXPECT_EQ(valueAt(m, "when").asString(), "2014-05-01T10:00:00Z");
    EXPECT_EQ(valueAt(m, "blob").asString(), "AAEC");
    const ValueVector& list = valueAt(m, "list").asValueVector();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].asInt(), 1);
    EXPECT_EQ(valueAt(list[1].asValueMap(), "inner").asString(), "deep");
    EXPECT_EQ(list[2].getType(), Value::Type::Vector);
    EXPECT_TRUE(capture.lines().empty());
}

TEST(PropertyList, MalformedGivesNullAndOneWarning) {
    std::string tooDeep = "<plist>";
    // One level over the limit. The arrays are closed again below, so depth is the one thing wrong
    // with this document.
    for (int i = 0; i < kMaxPropertyListDepth + 1; ++i) tooDeep += "<array>";
    for (int i = 0; i < kMaxPropertyListDepth + 1; ++i) tooDeep += "</array>";
    tooDeep += "</plist>";
    const char* external = R"(<?xml version="1.0"?>
<!DOCTYPE plist [ <!ENTITY secret SYSTEM "file:///etc/passwd"> ]>
<plist><dict><key>a</key><string>&secret;</string></dict></plist>)";
    struct Case {
        const char* what;
        std::string xml;
    } cases[] = {
        {"not xml", "this is not xml"},
        {"empty", ""},
        {"unclosed", "<plist><dict><key>a</key><string>x</string>"},
        {"no value", "<plist></plist>"},
        {"key without value", "<plist><dict><key>a</key></dict></plist>"},
        {"value without key", "<plist><dict><string>x</string></dict></plist>"},
        {"bad integer", "<plist><integer>12abc</integer></plist>"},
        {"empty integer", "<plist><integer></integer></plist>"},
        {"bad real", "<plist><real>one</real></plist>"},
        {"unknown element", "<plist><dict><key>a</key><colour>red</colour></dict></plist>"},
        {"too deep", tooDeep},
    };
    for (const Case& c : cases) {
        // Adds the row's label to any failure inside the loop, since the rows share the same
        // checks.
        SCOPED_TRACE(c.what);
        // A fresh capture for each row, so that its line count covers this parse alone.
        LogCapture capture;
        resetWarningCounts();
        Value v = parsePropertyList(c.xml, "broken.plist");
        EXPECT_TRUE(v.isNull());
        ASSERT_EQ(capture.lines().size(), 1u);
        // The second argument of the parser is used in the message, so a reader of the log can
        // tell which document was broken.
        EXPECT_NE(capture.lines()[0].find("broken.plist"), std::string::npos) << capture.lines()[0];
        EXPECT_EQ(warningCount(WarningKind::MalformedAsset), 1);
    }
    // An entity is never fetched: its reference stays literal text.
    Value v = parsePropertyList(external, "entity.plist");
    EXPECT_EQ(valueAt(v.asValueMap(), "a").asString(), "&secret;");
    // Deep but within the limit is fine.
    std::string deepEnough = "<plist>";
    // Exactly kMaxPropertyListDepth arrays, which shows that the limit itself is still accepted
    // and the refusal starts one level later.
    for (int i = 0; i < kMaxPropertyListDepth; ++i) deepEnough += "<array>";
    for (int i = 0; i < kMaxPropertyListDepth; ++i) deepEnough += "</array>";
    EXPECT_FALSE(parsePropertyList(deepEnough + "</plist>", "deep.plist").isNull());
}

TEST(PropertyList, ReadsThroughTheSearchPaths) {
    std::string dir = testenv::makeTempDir("plist");
    AssetLocator::instance().reset();
    AssetLocator::instance().setRoot(dir);
    AssetLocator::instance().addSearchPath("Resources");
    testenv::writeText(dir + "/Resources/p.plist", "<plist><dict><key>k</key><integer>7</integer></dict></plist>");
    testenv::writeText(dir + "/Resources/bad.plist", "<plist><dict>");
    // The bare name is joined to the root and the search path, giving Resources/p.plist under the
    // temporary folder.
    EXPECT_EQ(valueAt(readPropertyList("p.plist").asValueMap(), "k").asInt(), 7);
    LogCapture capture;
    EXPECT_TRUE(readPropertyList("bad.plist").isNull());
    EXPECT_TRUE(readPropertyList("absent.plist").isNull());
    // A broken file and an absent one log one line apiece, in the order they were read.
    ASSERT_EQ(capture.lines().size(), 2u);
    EXPECT_NE(capture.lines()[0].find("bad.plist"), std::string::npos);
    EXPECT_NE(capture.lines()[1].find("absent.plist"), std::string::npos);
    // The locator outlives the test, so it must forget the folder that is deleted next.
    AssetLocator::instance().reset();
    std::filesystem::remove_all(dir);
}

}  // namespace
