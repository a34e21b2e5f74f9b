/*
 * Runs the BridgeManager functions against a recording host and compares the exact events they
 * cause. A function that reaches the host looks up a static-style method by class, name and
 * signature, calls it, then releases the class. If the lookup fails, nothing follows it. The
 * recording host is current for as long as the object lives, so each case builds its own and the
 * null host is back afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/EventLog.h"
#include "engine/base/Log.h"
#include "engine/services/RecordingHostBridge.h"
#include "game/shell/BridgeManager.h"

namespace {

const std::string kHost = BRIGHTFALL_HOST_CLASS;
// Lookup goes by the exact string, so the odd spelling of the third name is part of the contract
// with the host and must match it letter for letter.
const std::vector<std::string> kHostMethods = {"showBanner", "hideBanner", "showInterstitital",
                                               "clickBackOnMenuScene"};

struct Facade {
    const char* name;
    void (*call)();
    const char* hostMethod;  // null: never reaches the host
};

// Pairs each function with the host method it must reach; the tests loop over this table, so a new
// function needs a row here to be covered.
const Facade kFacade[] = {
    {"createBanner", &BridgeManager::createBanner, "showBanner"},
    {"removeBanner", &BridgeManager::removeBanner, "hideBanner"},
    {"showInterstitial", &BridgeManager::showInterstitial, "showInterstitital"},
    {"alertClickBack", &BridgeManager::alertClickBack, "clickBackOnMenuScene"},
    {"createIntersitial", &BridgeManager::createIntersitial, nullptr},
    {"checkShowBanner", &BridgeManager::checkShowBanner, nullptr},
};

}  // namespace

TEST(BridgeManager, EachFunctionCallsExactlyItsHostMethodAndReleasesTheClass) {
    for (const auto& f : kFacade) {
        SCOPED_TRACE(f.name);
        engine::EventRecorder log;
        engine::LogCapture lines;
        engine::RecordingHostBridge host;
        host.addMethods(kHost, kHostMethods);
        f.call();
        // Stays empty for a function without a host method, which therefore must not even do a
        // lookup.
        std::vector<std::string> expected;
        if (f.hostMethod) {
            expected = {"host lookup " + kHost + " " + f.hostMethod + " ()V",
                        std::string("host call ") + f.hostMethod, "host release"};
        }
        EXPECT_EQ(host.events(), expected);
        // The shared event log must show the same sequence as the host's own list.
        EXPECT_EQ(log.events(), expected);
        EXPECT_EQ(host.openClassRefs(), 0);
        EXPECT_EQ(host.misuseCount(), 0);
        EXPECT_TRUE(lines.lines().empty());
    }
}

// A host that lacks the class, lacks the method, has it only under another signature, or
// spells it the way it "should" be spelt.
TEST(BridgeManager, FailedLookupMeansNoCallNoReleaseAndNoLogLine) {
    struct HostCase {
        const char* what;
        void (*prepare)(engine::RecordingHostBridge&);
    };
    const HostCase hosts[] = {
        {"knows nothing", [](engine::RecordingHostBridge&) {}},
        {"other class", [](engine::RecordingHostBridge& h) { h.addMethods("org/other/Activity", kHostMethods); }},
        {"other signature",
         [](engine::RecordingHostBridge& h) {
             // The names are right, but the lookup asks for ()V, so a method taking an int must
             // not match.
             for (const auto& m : kHostMethods) h.addMethod(kHost, m, "(I)V");
         }},
        {"near-miss names",
         [](engine::RecordingHostBridge& h) {
             h.addMethods(kHost, {"ShowBanner", "hidebanner", "showInterstitial", "alertOnClickBack", "alertClickBack"});
         }},
    };
    for (const auto& hc : hosts) {
        for (const auto& f : kFacade) {
            // These functions make no lookup, so they have none that could fail.
            if (!f.hostMethod) continue;
            SCOPED_TRACE(std::string(hc.what) + " / " + f.name);
            engine::LogCapture lines;
            engine::RecordingHostBridge host;
            hc.prepare(host);
            f.call();
            // Only the lookup is recorded. A failed one hands out no class reference, so a release
            // here would be one too many.
            EXPECT_EQ(host.events(),
                      std::vector<std::string>{"host lookup " + kHost + " " + f.hostMethod + " ()V"});
            EXPECT_EQ(host.openClassRefs(), 0);
            EXPECT_TRUE(lines.lines().empty());
        }
    }
}

TEST(BridgeManager, WithoutAnyHostEveryFunctionIsASilentNoOp) {
    // Fails at once if a recording host from an earlier test is still installed, since the checks
    // below would then prove nothing.
    ASSERT_TRUE(engine::HostBridge::isNullHostCurrent());
    engine::LogCapture lines;
    engine::EventRecorder log;
    engine::resetWarningCounts();
    for (const auto& f : kFacade) f.call();
    EXPECT_TRUE(lines.lines().empty());
    EXPECT_TRUE(log.events().empty());
    EXPECT_EQ(engine::warningCountTotal(), 0);
}

// The banner's life over a run is the host's state; the game only sends the calls in order.
TEST(BridgeManager, CallsReachTheHostInTheOrderMade) {
    engine::RecordingHostBridge host;
    host.addMethods(kHost, kHostMethods);
    BridgeManager::createBanner();
    // Sits between two real calls and must leave no trace: six calls are made here, five arrive.
    BridgeManager::createIntersitial();
    BridgeManager::removeBanner();
    BridgeManager::createBanner();
    BridgeManager::showInterstitial();
    BridgeManager::alertClickBack();
    std::vector<std::string> calls;
    // The prefix "host call " is 10 characters long, so "host call showBanner" yields
    // "showBanner"; lookups and releases are skipped.
    for (const auto& e : host.events())
        if (e.rfind("host call ", 0) == 0) calls.push_back(e.substr(10));
    EXPECT_EQ(calls, (std::vector<std::string>{"showBanner", "hideBanner", "showBanner", "showInterstitital",
                                               "clickBackOnMenuScene"}));
    EXPECT_EQ(host.openClassRefs(), 0);
}
