#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Jvm.h"
#include "engine/base/Log.h"
#include "engine/services/RecordingHostBridge.h"
#include "game/shell/BridgeManager.h"
#include "platform/android/JniHostBridge.h"
#include "platform/android/NativeEntry.h"

namespace {

// These must match the Java field names letter for letter, odd spelling included, because
// staticInt records a failure and returns -1 for a field it cannot find.
const char* const kCounters[] = {"showBannerCalls", "hideBannerCalls", "showInterstititalCalls",
                                 "clickBackOnMenuSceneCalls", "otherCalls"};

// Takes a snapshot of all the counters, so that comparing two maps catches a call that reached the
// wrong method as well as one that reached none.
std::map<std::string, int> hostCounters() {
    std::map<std::string, int> out;
    for (const char* c : kCounters) out[c] = jvm::staticInt(jvm::hostClass(), c);
    return out;
}

// Sends every lookup to another class, so that the game's own calls meet a missing class
// or a class without the methods, in the one JVM the process can have.
class RedirectedHost : public engine::HostBridge {
public:
    // The inner bridge is held by reference and must outlive this object.
    RedirectedHost(engine::HostBridge& inner, std::string classPath) : inner_(inner), classPath_(std::move(classPath)) {}
    std::optional<engine::HostMethod> lookupStaticMethod(const char*, const char* name, const char* sig) override {
        // Counted before the result is known, so failed lookups count too. The class the caller
        // asked for is dropped; method name and signature pass through unchanged.
        ++lookups;
        return inner_.lookupStaticMethod(classPath_.c_str(), name, sig);
    }
    void callStaticVoidMethod(const engine::HostMethod& m) override {
        ++calls;
        inner_.callStaticVoidMethod(m);
    }
    void deleteLocalClassRef(const engine::HostMethod& m) override {
        ++releases;
        inner_.deleteLocalClassRef(m);
    }
    // With a target that cannot be used only lookups may rise: a failed lookup yields no method to
    // call and no class reference to release.
    int lookups = 0, calls = 0, releases = 0;

private:
    engine::HostBridge& inner_;
    std::string classPath_;
};

struct Facade {
    const char* name;
    void (*call)();
    const char* counter;  // null: reaches nothing
};

// Four entries name a counter and two do not. The tests lean on that split: the four make one
// lookup each, the other two make none.
const Facade kFacade[] = {
    {"createBanner", &BridgeManager::createBanner, "showBannerCalls"},
    {"removeBanner", &BridgeManager::removeBanner, "hideBannerCalls"},
    {"showInterstitial", &BridgeManager::showInterstitial, "showInterstititalCalls"},
    {"alertClickBack", &BridgeManager::alertClickBack, "clickBackOnMenuSceneCalls"},
    {"createIntersitial", &BridgeManager::createIntersitial, nullptr},
    {"checkShowBanner", &BridgeManager::checkShowBanner, nullptr},
};

class BridgeManagerOnJvm : public ::testing::Test {
protected:
    void SetUp() override {
        jvm::resetHost();
        // Throws away output left from before, so that TearDown judges only what this test made
        // the JVM print.
        jvm::takeOutput();
        engine::HostBridge::setCurrent(&host);
    }
    void TearDown() override {
        // The host member dies with the fixture, so the global pointer to it has to go first.
        engine::HostBridge::setCurrent(nullptr);
        EXPECT_FALSE(jvm::env()->ExceptionCheck());
        EXPECT_EQ(jvm::takeOutput(), "") << "the JVM complained";
    }
    engine::JniHostBridge host{jvm::vm()};
};

// Shared by every test in the program, so a test that checks it sets it to 0 beforehand.
int callCount = 0;
void countDelegate() { ++callCount; }

}  // namespace

TEST_F(BridgeManagerOnJvm, EachFunctionReachesExactlyItsHostMethod) {
    engine::LogCapture lines;
    for (const auto& f : kFacade) {
        SCOPED_TRACE(f.name);
        // The counters run on through the loop, so each pass starts from a fresh snapshot:
        // createBanner takes showBannerCalls from 0 to 1, and the next pass expects that 1 to stay
        // while hideBannerCalls goes up. For an entry with a null counter the two snapshots must
        // be equal.
        auto expected = hostCounters();
        if (f.counter) ++expected[f.counter];
        f.call();
        EXPECT_EQ(hostCounters(), expected);
    }
    EXPECT_TRUE(lines.lines().empty());
}

TEST_F(BridgeManagerOnJvm, MissingClassOrMethodsMakeEveryFunctionASilentNoOp) {
    // Three ways to be unreachable: no such class, a class without usable methods, and a class
    // whose static initialiser throws.
    const std::string targets[] = {"org/nowhere/NoSuchActivity", jvm::hostSibling("WithoutMethods"),
                                   jvm::hostSibling("BrokenInit")};
    engine::LogCapture lines;
    engine::resetWarningCounts();
    for (const auto& target : targets) {
        SCOPED_TRACE(target);
        // A new wrapper for each target starts its counts at 0, so the numbers below hold for a
        // single pass over kFacade.
        RedirectedHost redirected(host, target);
        engine::HostBridge::setCurrent(&redirected);
        for (const auto& f : kFacade) f.call();
        EXPECT_EQ(redirected.lookups, 4);
        EXPECT_EQ(redirected.calls, 0);
        EXPECT_EQ(redirected.releases, 0);
        EXPECT_FALSE(jvm::env()->ExceptionCheck());
        // Must happen before redirected goes out of scope, or the current host would point at a
        // dead object.
        engine::HostBridge::setCurrent(&host);
    }
    // The class has methods of the right names but the wrong form, so 0 shows that none of them
    // was run by mistake.
    EXPECT_EQ(jvm::staticInt(jvm::hostSibling("WithoutMethods"), "calls"), 0);
    EXPECT_EQ(hostCounters(), (std::map<std::string, int>{{"showBannerCalls", 0}, {"hideBannerCalls", 0},
                                                          {"showInterstititalCalls", 0},
                                                          {"clickBackOnMenuSceneCalls", 0}, {"otherCalls", 0}}));
    EXPECT_TRUE(lines.lines().empty());
    EXPECT_EQ(engine::warningCountTotal(), 0);
}

// The main thread of the engine never returns to Java between frames, so a class
// reference left behind by any call would pile up for the whole run.
TEST_F(BridgeManagerOnJvm, RepeatedCallsLeaveNoLocalReferenceBehind) {
    JNIEnv* env = jvm::env();
    // Room for 4 references against 50 rounds with 4 successful lookups each: if the calls kept
    // their class references, 200 would pile up and overrun the frame.
    ASSERT_EQ(env->PushLocalFrame(4), JNI_OK);
    RedirectedHost missing(host, "org/nowhere/NoSuchActivity");
    for (int i = 0; i < 50; ++i) {
        for (const auto& f : kFacade) f.call();
        engine::HostBridge::setCurrent(&missing);
        BridgeManager::createBanner();
        engine::HostBridge::setCurrent(&host);
    }
    // -Xcheck:jni reports a frame that outgrew its capacity when the frame is left.
    env->PopLocalFrame(nullptr);
    // One banner per round through the real host; the redirected createBanner adds nothing,
    // otherwise this would be 100.
    EXPECT_EQ(jvm::staticInt(jvm::hostClass(), "showBannerCalls"), 50);
}

TEST(NativeEntry, LogsItsNameInstallsTheJniHostAndCreatesTheDelegateOnce) {
    jvm::resetHost();
    // Without the null host at the start, the later check could not show that the entry point
    // installed one.
    ASSERT_TRUE(engine::HostBridge::isNullHostCurrent());
    callCount = 0;
    setApplicationDelegateFactory(&countDelegate);
    engine::LogCapture lines;
    jclass activityClass = jvm::env()->FindClass(jvm::hostClass().c_str());
    ASSERT_NE(activityClass, nullptr);
    // AllocObject creates the instance without running a constructor, so no activity code runs
    // here.
    jobject activity = jvm::env()->AllocObject(activityClass);

    brightfall_native_entry(jvm::env(), activity);

    EXPECT_EQ(lines.lines(), std::vector<std::string>{"D/main: brightfall_native_entry"});
    EXPECT_EQ(callCount, 1);
    EXPECT_FALSE(engine::HostBridge::isNullHostCurrent());
    BridgeManager::createBanner();  // the launch's first host call
    EXPECT_EQ(jvm::staticInt(jvm::hostClass(), "showBannerCalls"), 1);

    // Native code on the main thread never returns to Java here, so local references stay until
    // they are deleted by hand. The factory and the host are global and are cleared for the tests
    // that follow.
    jvm::env()->DeleteLocalRef(activity);
    jvm::env()->DeleteLocalRef(activityClass);
    setApplicationDelegateFactory(nullptr);
    engine::HostBridge::setCurrent(nullptr);
}

TEST(NativeEntry, KeepsAHostAlreadyInstalled) {
    // The recorder is not passed to setCurrent: the test relies on its construction making it the
    // current host, and the entry point must leave it there.
    engine::RecordingHostBridge recorder;
    setApplicationDelegateFactory(&countDelegate);
    engine::LogCapture lines;
    brightfall_native_entry(jvm::env(), nullptr);
    EXPECT_EQ(&engine::HostBridge::current(), &recorder);
    setApplicationDelegateFactory(nullptr);
}
