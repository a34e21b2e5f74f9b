/*
 * Checks how the current host bridge is swapped and what a recorder notes about its use.
 * Constructing a recorder makes it current and leaving its scope gives the previous host back, so
 * recorders must nest. A lookup hands out a handle with a class reference, which is passed to
 * calls and must be released once on the same recorder. Lookups, calls and releases go into the
 * log that recordEvent writes to, so their order can be checked as one list.
 */
#include <gtest/gtest.h>

#include "engine/base/EventLog.h"
#include "engine/services/RecordingHostBridge.h"

using namespace engine;

TEST(HostBridge, NullHostFindsNothingAndIsRestoredBySetCurrentNull) {
    ASSERT_TRUE(HostBridge::isNullHostCurrent());
    EXPECT_FALSE(HostBridge::current().lookupStaticMethod("a/B", "m", "()V").has_value());
    {
        RecordingHostBridge host;
        EXPECT_EQ(&HostBridge::current(), &host);
        EXPECT_FALSE(HostBridge::isNullHostCurrent());
    }
    EXPECT_TRUE(HostBridge::isNullHostCurrent());
    RecordingHostBridge host;
    // Null selects the null host rather than leaving no host, so current() still has something to
    // refer to.
    HostBridge::setCurrent(nullptr);
    EXPECT_TRUE(HostBridge::isNullHostCurrent());
    // Puts the recorder back before it leaves scope, so that it is destroyed while current, as in
    // the other tests.
    HostBridge::setCurrent(&host);
}

TEST(HostBridge, NestedRecordersGiveTheHostBackInOrder) {
    RecordingHostBridge outer;
    {
        RecordingHostBridge inner;
        EXPECT_EQ(&HostBridge::current(), &inner);
    }
    EXPECT_EQ(&HostBridge::current(), &outer);
}

TEST(RecordingHostBridge, WritesLookupsCallsAndReleasesIntoTheSharedEventLog) {
    EventRecorder log;
    RecordingHostBridge host;
    host.addMethod("a/Host", "ping");
    recordEvent("scene replace");
    auto found = host.lookupStaticMethod("a/Host", "ping", "()V");
    ASSERT_TRUE(found.has_value());
    host.callStaticVoidMethod(*found);
    host.deleteLocalClassRef(*found);
    EXPECT_FALSE(host.lookupStaticMethod("a/Host", "pong", "()V").has_value());
    recordEvent("scene replace");
    // The failed lookup of pong is logged too but yields no handle, so a single release is enough
    // to bring openClassRefs back to 0.
    EXPECT_EQ(log.events(), (std::vector<std::string>{"scene replace", "host lookup a/Host ping ()V",
                                                      "host call ping", "host release",
                                                      "host lookup a/Host pong ()V", "scene replace"}));
    EXPECT_EQ(host.callCount("ping"), 1);
    EXPECT_EQ(host.openClassRefs(), 0);
    EXPECT_EQ(host.misuseCount(), 0);
}

TEST(RecordingHostBridge, CountsLeakedReferencesAndStaleOrDoubleUse) {
    RecordingHostBridge host;
    host.addMethod("a/Host", "ping");
    auto a = host.lookupStaticMethod("a/Host", "ping", "()V");
    auto b = host.lookupStaticMethod("a/Host", "ping", "()V");
    ASSERT_TRUE(a && b);
    // Two lookups of one method give separate references, and both have to be released.
    EXPECT_NE(a->classRef, b->classRef);
    EXPECT_EQ(host.openClassRefs(), 2);
    host.deleteLocalClassRef(*a);
    // The second release is misuse 1 and the call through the released handle is misuse 2. Neither
    // counts as a call, and b alone stays open.
    host.deleteLocalClassRef(*a);
    host.callStaticVoidMethod(*a);
    EXPECT_EQ(host.misuseCount(), 2);
    EXPECT_EQ(host.callCount("ping"), 0);
    EXPECT_EQ(host.openClassRefs(), 1);

    RecordingHostBridge other;
    // b is still open, but in the recorder that issued it; to another recorder it is a misuse.
    other.callStaticVoidMethod(*b);
    EXPECT_EQ(other.misuseCount(), 1);
}

TEST(RecordingHostBridge, ForgottenMethodsFailLaterLookupsButOpenHandlesStayValid) {
    RecordingHostBridge host;
    host.addMethod("a/Host", "ping");
    auto open = host.lookupStaticMethod("a/Host", "ping", "()V");
    ASSERT_TRUE(open.has_value());
    host.forgetMethods();
    EXPECT_FALSE(host.lookupStaticMethod("a/Host", "ping", "()V").has_value());
    // A handle does not depend on the method table once it is issued, so this call counts and its
    // release is no misuse.
    host.callStaticVoidMethod(*open);
    host.deleteLocalClassRef(*open);
    EXPECT_EQ(host.callCount("ping"), 1);
    EXPECT_EQ(host.misuseCount(), 0);
}
