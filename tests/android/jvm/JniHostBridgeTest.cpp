/*
 * Tests the JNI bridge directly: look up a static void method, call it, release its class
 * reference, then read the counters on the Java side. A failed lookup has to come back empty, with
 * no exception of its own left pending and nothing logged or printed. The fixture creates a bridge
 * without making it the current host; the last test installs one globally and removes it again.
 */
#include <gtest/gtest.h>

#include <thread>

#include "Jvm.h"
#include "engine/base/Log.h"
#include "platform/android/JniHostBridge.h"

namespace {

class JniHostBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Counters, captured output and warning counts all live as long as the process, so each
        // test starts by clearing what earlier ones left.
        jvm::resetHost();
        jvm::takeOutput();
        engine::resetWarningCounts();
    }
    void TearDown() override {
        // A pending exception would spoil the JNI calls of the next test, so it is reported
        // against the test that left it.
        EXPECT_FALSE(jvm::env()->ExceptionCheck());
        EXPECT_EQ(jvm::takeOutput(), "") << "the JVM complained";
    }
    engine::JniHostBridge host{jvm::vm()};
};

}  // namespace

TEST_F(JniHostBridgeTest, FindsCallsAndReleasesAStaticVoidMethod) {
    auto method = host.lookupStaticMethod(jvm::hostClass().c_str(), "showBanner", "()V");
    ASSERT_TRUE(method.has_value());
    // The handle carries the environment it was found in, and a JNIEnv is valid only on its own
    // thread.
    EXPECT_EQ(method->env, jvm::env());
    host.callStaticVoidMethod(*method);
    // One lookup serves several calls; the class reference is released once, after the last of
    // them.
    host.callStaticVoidMethod(*method);
    host.deleteLocalClassRef(*method);
    EXPECT_EQ(jvm::staticInt(jvm::hostClass(), "showBannerCalls"), 2);
    EXPECT_EQ(jvm::staticInt(jvm::hostClass(), "otherCalls"), 0);
}

TEST_F(JniHostBridgeTest, UnreachableMethodsFailWithNothingPendingHeldOrSaid) {
    struct Case {
        const char* what;
        std::string classPath;
        const char* method;
        const char* signature;
    };
    // This class holds the three method names as an instance method, one with a result and one
    // with an argument, so a match by name alone is not enough.
    const std::string without = jvm::hostSibling("WithoutMethods");
    const Case cases[] = {
        {"missing class", "org/nowhere/NoSuchActivity", "showBanner", "()V"},
        {"class path with dots", "org.brightfall.Nothing", "showBanner", "()V"},
        {"missing method", jvm::hostClass(), "noSuchMethod", "()V"},
        {"wrong signature", jvm::hostClass(), "hideBanner", "(I)V"},
        {"malformed signature", jvm::hostClass(), "hideBanner", "V"},
        {"instance method", without, "showBanner", "()V"},
        {"method with a result", without, "hideBanner", "()V"},
        {"method with an argument", without, "showInterstitital", "()V"},
        {"class whose initialiser throws", jvm::hostSibling("BrokenInit"), "showBanner", "()V"},
        {"empty names", "", "", ""},
    };
    engine::LogCapture lines;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(host.lookupStaticMethod(c.classPath.c_str(), c.method, c.signature).has_value());
        EXPECT_FALSE(jvm::env()->ExceptionCheck());
    }
    // Kept out of the table because Case stores the class path in a std::string, which cannot be
    // built from a null pointer.
    EXPECT_FALSE(host.lookupStaticMethod(nullptr, "showBanner", "()V").has_value());
    EXPECT_TRUE(lines.lines().empty());
    // A lookup must only search: 0 shows that no near match was run on the way.
    EXPECT_EQ(jvm::staticInt(without, "calls"), 0);
}

TEST_F(JniHostBridgeTest, AMethodThatThrowsHasItsExceptionClearedWithOneWarning) {
    engine::LogCapture lines;
    auto method = host.lookupStaticMethod(jvm::hostClass().c_str(), "failingMethod", "()V");
    ASSERT_TRUE(method.has_value());
    // The exception has to be cleared inside this call, since the release that follows and the
    // next lookup both need a clean environment.
    host.callStaticVoidMethod(*method);
    host.deleteLocalClassRef(*method);
    EXPECT_FALSE(jvm::env()->ExceptionCheck());
    EXPECT_EQ(lines.lines(), std::vector<std::string>{"[engine] host method failingMethod threw; the exception was cleared"});
    // The next call goes through as if nothing had happened.
    auto next = host.lookupStaticMethod(jvm::hostClass().c_str(), "hideBanner", "()V");
    ASSERT_TRUE(next.has_value());
    host.callStaticVoidMethod(*next);
    host.deleteLocalClassRef(*next);
    EXPECT_EQ(jvm::staticInt(jvm::hostClass(), "hideBannerCalls"), 1);
}

TEST_F(JniHostBridgeTest, AnExceptionAlreadyPendingIsLeftAloneAndTheLookupFails) {
    jclass error = jvm::env()->FindClass("java/lang/IllegalStateException");
    ASSERT_NE(error, nullptr);
    // Leaves the exception pending in the caller's name. The lookup has to notice it before making
    // JNI calls that are not allowed in that state, which -Xcheck:jni would report and TearDown
    // would then fail on.
    jvm::env()->ThrowNew(error, "the caller's own");
    EXPECT_FALSE(host.lookupStaticMethod(jvm::hostClass().c_str(), "showBanner", "()V").has_value());
    EXPECT_TRUE(jvm::env()->ExceptionCheck());
    // Cleared by the test that threw it; staticInt below calls FindClass, which must not run with
    // an exception pending.
    jvm::env()->ExceptionClear();
    jvm::env()->DeleteLocalRef(error);
    EXPECT_EQ(jvm::staticInt(jvm::hostClass(), "showBannerCalls"), 0);
}

TEST_F(JniHostBridgeTest, LookupFailsOnAThreadTheJvmDoesNotKnow) {
    // Starts as true, so that the false expected below can only come from the lookup. A plain
    // std::thread is not attached to the JVM and has no JNIEnv.
    bool found = true;
    std::thread other([&] { found = host.lookupStaticMethod(jvm::hostClass().c_str(), "showBanner", "()V").has_value(); });
    other.join();
    EXPECT_FALSE(found);
}

TEST_F(JniHostBridgeTest, InstalledBridgeBecomesTheCurrentHost) {
    engine::installJniHostBridge(jvm::vm());
    engine::HostBridge& current = engine::HostBridge::current();
    EXPECT_FALSE(engine::HostBridge::isNullHostCurrent());
    auto method = current.lookupStaticMethod(jvm::hostClass().c_str(), "clickBackOnMenuScene", "()V");
    ASSERT_TRUE(method.has_value());
    current.callStaticVoidMethod(*method);
    current.deleteLocalClassRef(*method);
    EXPECT_EQ(jvm::staticInt(jvm::hostClass(), "clickBackOnMenuSceneCalls"), 1);
    // Puts the null host back, which the NativeEntry test demands at its start.
    engine::HostBridge::setCurrent(nullptr);
}
