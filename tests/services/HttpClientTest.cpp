// The shared HTTP client against a real server on 127.0.0.1, driven by real frames: sends
// return at once and transfers end while frames go on, any status is a finished transfer
// with one status line, destroying the client mid-transfer is quick and the next use makes
// a new one, a closed port fails cleanly, and only web addresses are sent. Also the
// recording transport the game's tests use.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/base/EventLog.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/services/CurlHttpTransport.h"
#include "engine/services/HttpClient.h"
#include "engine/services/RecordingHttpTransport.h"
#include "engine/services/WebUrl.h"
#include "support/EngineFixture.h"
#include "support/LocalHttpServer.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

// A new request starts with one reference and the RefPtr adds a second, so the release brings the
// count to 1. The tests rely on that: a count of 1 means the client has let go, and 2 means it
// still holds the request.
RefPtr<HttpRequest> makeRequest(const std::string& tag, const std::string& url) {
    RefPtr<HttpRequest> request(new HttpRequest());
    request->release();  // the RefPtr holds the only reference
    request->setTag(tag);
    request->setUrl(url);
    request->setMethod(HttpRequest::Method::Get);
    return request;
}

// A fresh server and log for each test keep the exact comparisons of targets() and lines() free of
// what other tests did.
class HttpClientTest : public testenv::EngineTest {
protected:
    // The client goes first, while the engine, the server and the log still exist, so no transfer
    // or late answer can reach something already torn down.
    void TearDown() override {
        HttpClient::destroyInstance();
        EngineTest::TearDown();
    }

    // Runs frames (with a little real time between them) until done() or a few seconds
    // pass; the number of frames run.
    int framesUntil(const std::function<bool()>& done) {
        int n = 0;
        // The limit ends a wait whose condition never comes; the caller's own checks then report
        // the failure. The steady clock is not moved by changes to the system time.
        const auto limit = std::chrono::steady_clock::now() + 8s;
        while (!done() && std::chrono::steady_clock::now() < limit) {
            frames(1);
            ++n;
            // Without the pause the frames would spin through and take processor time from the
            // transfer.
            std::this_thread::sleep_for(2ms);
        }
        return n;
    }

    testenv::LocalHttpServer server;
    LogCapture log;
};

TEST_F(HttpClientTest, AGetEndsWhileFramesGoOnAndTheRequestIsReleasedAfterIt) {
    auto request = makeRequest("slowish", server.url("/delay/300"));
    HttpClient::getInstance()->send(request.get());
    // One reference belongs to the RefPtr here and one to the client.
    EXPECT_EQ(request->getReferenceCount(), 2u);  // the client keeps it until it is sent
    EXPECT_EQ(HttpClient::getInstance()->pendingCount(), 1u);

    // The server answers after 300 ms and a frame comes with at least 2 ms of sleep, so a send
    // that returns at once leaves room for many more than five frames. A blocking one would leave
    // almost none.
    const int ran = framesUntil([&] { return log.has("http: status 200"); });
    EXPECT_TRUE(log.has("http: status 200"));
    EXPECT_GE(ran, 5) << "the main loop waited for the transfer";
    EXPECT_EQ(server.targets(), std::vector<std::string>{"/delay/300"});
    EXPECT_EQ(request->getReferenceCount(), 1u);
    EXPECT_EQ(HttpClient::getInstance()->pendingCount(), 0u);
}

TEST_F(HttpClientTest, AnyStatusIsAFinishedTransferWithOneStatusLineAndCallBacksRunOnTheMainThread) {
    std::vector<HttpResponse> seen;
    std::vector<std::thread::id> threads;
    // The response is copied so it can be examined after the callback has returned. The vectors
    // need no lock as long as the callbacks run on this thread, which the stored ids confirm
    // below.
    auto record = [&](HttpRequest*, const HttpResponse& r) {
        seen.push_back(r);
        threads.push_back(std::this_thread::get_id());
    };
    auto ok = makeRequest("ok", server.url("/ok"));
    auto broken = makeRequest("broken", server.url("/status/500"));
    ok->setResponseCallback(record);
    broken->setResponseCallback(record);
    HttpClient::getInstance()->send(ok.get());
    HttpClient::getInstance()->send(broken.get());

    framesUntil([&] { return seen.size() == 2; });
    // The wait may have run out of time, and the lines below index both entries.
    ASSERT_EQ(seen.size(), 2u);
    // One transfer thread, first come first served.
    EXPECT_TRUE(seen[0].finished);
    EXPECT_EQ(seen[0].statusCode, 200);
    EXPECT_EQ(seen[0].body, "hello");
    EXPECT_TRUE(seen[1].finished);
    EXPECT_EQ(seen[1].statusCode, 500);
    // A 500 is still an answer from the server, so the error text stays empty; that text is for
    // transfers that did not finish.
    EXPECT_EQ(seen[1].error, "");
    for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"http: status 200", "http: status 500"}));
}

TEST_F(HttpClientTest, DestroyingTheClientMidTransferIsQuickDropsTheQueueAndTheNextUseMakesANewOne) {
    bool answered = false;
    auto hang = makeRequest("hang", server.url("/hang"));
    auto queued = makeRequest("queued", server.url("/ok?queued"));
    hang->setResponseCallback([&](HttpRequest*, const HttpResponse&) { answered = true; });
    queued->setResponseCallback([&](HttpRequest*, const HttpResponse&) { answered = true; });
    HttpClient::getInstance()->send(hang.get());
    HttpClient::getInstance()->send(queued.get());
    // Destroying the client before the server has the request would test a queued request and not
    // a running transfer.
    ASSERT_TRUE(server.waitForRequests(1, 5s));  // the hanging transfer is running

    const auto before = std::chrono::steady_clock::now();
    HttpClient::destroyInstance();
    const auto took = std::chrono::steady_clock::now() - before;
    // The transfer would otherwise end at the 10 s timeout; a correctness bound, not a benchmark.
    EXPECT_LT(took, 2s);
    EXPECT_FALSE(HttpClient::hasInstance());
    // Both the running and the queued request must be given back, or they would leak with the
    // client.
    EXPECT_EQ(hang->getReferenceCount(), 1u);
    EXPECT_EQ(queued->getReferenceCount(), 1u);

    // These frames give a leftover answer the chance to arrive; if one did, answered would be true
    // at the end.
    frames(3);
    auto again = makeRequest("again", server.url("/ok?again"));
    HttpClient::getInstance()->send(again.get());
    EXPECT_TRUE(HttpClient::hasInstance());
    framesUntil([&] { return log.has("http: status 200"); });
    EXPECT_FALSE(answered);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"http: status 200"});
    // "/ok?queued" is missing here, which shows the queued request never left, neither during the
    // shutdown nor through the new client.
    EXPECT_EQ(server.targets(), (std::vector<std::string>{"/hang", "/ok?again"}));
}

TEST_F(HttpClientTest, AClosedPortFailsCleanly) {
    HttpResponse response;
    bool answered = false;
    auto request =
        makeRequest("closed", "http://127.0.0.1:" + std::to_string(testenv::LocalHttpServer::closedPort()) + "/");
    request->setResponseCallback([&](HttpRequest*, const HttpResponse& r) {
        response = r;
        answered = true;
    });
    HttpClient::getInstance()->send(request.get());
    framesUntil([&] { return answered; });
    ASSERT_TRUE(answered);
    // A failure still calls back, but with finished false and status 0, unlike the 500 above,
    // which is finished.
    EXPECT_FALSE(response.finished);
    EXPECT_EQ(response.statusCode, 0);
    // The text after the colon is libcurl's own wording, so a different release of the library may
    // change it.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"http: transfer failed: Couldn't connect to server"});
    EXPECT_EQ(request->getReferenceCount(), 1u);
}

TEST_F(HttpClientTest, PercentSignsInAnAddressGoOutAndAreRecordedLiterally) {
    // "%25" must not be decoded to "%", nor "%s" and "%n" be taken as format directives; the
    // server has to see exactly these bytes.
    const std::string target = "/ok?name=%s%n%x&sc=100%25";
    auto request = makeRequest("percent %s", server.url(target));
    HttpClient::getInstance()->send(request.get());
    framesUntil([&] { return log.has("http: status 200"); });
    EXPECT_EQ(server.targets(), std::vector<std::string>{target});
    EXPECT_EQ(log.lines(), std::vector<std::string>{"http: status 200"});

    // The recorder takes over sending as soon as it exists, even for the client made earlier in
    // this test. Its event is the method, the tag and the address, so the "%s" in the tag has to
    // survive as well.
    RecordingHttpTransport recorder;
    HttpClient::getInstance()->send(request.get());
    EXPECT_EQ(recorder.events(), std::vector<std::string>{"http GET percent %s " + server.url(target)});
}

TEST(WebUrlTest, OnlyHttpAndHttpsAddressesWithAHostPass) {
    struct Case {
        const char* url;
        bool web;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/gscore/api?cmd=2", true},
        {"https://example.com", true},
        {"HTTPS://Example.com/Path", true},
        {"http://h/%s%n", true},
        {"", false},
        {"http", false},
        {"http://", false},
        {"http:///etc/passwd", false},
        {"http:example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/", false},
        {"market://details?id=x", false},
        {" http://example.com", false},
        {"http://example.com/a b", false},
        {"http://example.com/\n", false},
        {"http://example.com/\x7f", false},
        {"httpx://example.com", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isWebUrl(c.url), c.web) << c.url;
}

TEST_F(HttpClientTest, AnAddressThatIsNotWebIsRefusedWithOneLineAndNotKept) {
    // The recorder would list an address that slipped through, without anything going out.
    RecordingHttpTransport recorder;
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "gopher://h/", ""}) {
        // Clearing the log lets each pass compare the whole log with a single line.
        log.clear();
        auto request = makeRequest("score", url);
        HttpClient::getInstance()->send(request.get());
        EXPECT_EQ(log.lines(), std::vector<std::string>{
                                   "http: request \"score\" refused: only http: and https: addresses are sent"})
            << url;
        EXPECT_EQ(request->getReferenceCount(), 1u);
    }
    // A null request is ignored: nothing is queued and nothing reaches the transport.
    HttpClient::getInstance()->send(nullptr);
    EXPECT_EQ(HttpClient::getInstance()->pendingCount(), 0u);
    EXPECT_TRUE(recorder.requests().empty());
}

TEST_F(HttpClientTest, TheRecordingTransportKeepsOrderAcrossClientsAndAnswersAtTheFrameEnd) {
    EventRecorder events;
    RecordingHttpTransport recorder;
    int answers = 0;
    auto table = makeRequest("getScore", "http://scores.invalid/api?cmd=2&gid=4&uid=");
    auto post = makeRequest("postScore", "http://scores.invalid/api?cmd=3&os=2&gid=4&name=Ann+Lee&sc=120");
    // The status codes are added up, so an answer delivered twice would show as 400 and not 200.
    table->setResponseCallback([&](HttpRequest*, const HttpResponse& r) { answers += int(r.statusCode); });
    HttpClient::getInstance()->send(table.get());
    HttpClient::getInstance()->send(post.get());
    // This only prepares the answers; the callback runs when the next frame ends.
    recorder.answerAll(200);
    EXPECT_EQ(answers, 0);  // not before the frame ends
    frames(1);
    EXPECT_EQ(answers, 200);
    // The second line belongs to the post request, which has no callback: the status is logged
    // either way.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"http: status 200", "http: status 200"}));

    HttpClient::getInstance()->send(table.get());
    HttpClient::destroyInstance();  // the table request is dropped unanswered
    // The destroyed client left nothing to answer, so the sum stays at 200 after the next frame.
    recorder.answerAll(200);
    frames(1);
    HttpClient::getInstance()->send(post.get());

    // The list keeps the dropped request too. It records what was sent, not what was answered, and
    // it carries on when a new client replaces the old.
    const std::vector<RecordedHttpRequest> expected{
        {"getScore", "GET", table->getUrl()},
        {"postScore", "GET", post->getUrl()},
        {"getScore", "GET", table->getUrl()},
        {"postScore", "GET", post->getUrl()},
    };
    EXPECT_EQ(recorder.requests(), expected);
    // The abort appears as an event of its own, between the dropped request and the first one of
    // the new client.
    EXPECT_EQ(events.events(), (std::vector<std::string>{
                                   "http GET getScore " + table->getUrl(),
                                   "http GET postScore " + post->getUrl(),
                                   "http GET getScore " + table->getUrl(),
                                   "http abort",
                                   "http GET postScore " + post->getUrl(),
                               }));
    EXPECT_EQ(answers, 200);
    EXPECT_EQ(table->getReferenceCount(), 1u);
}

TEST_F(HttpClientTest, ACallBackMayDestroyTheClient) {
    RecordingHttpTransport recorder;
    auto first = makeRequest("first", "http://h.invalid/1");
    auto second = makeRequest("second", "http://h.invalid/2");
    int calls = 0;
    // The client is destroyed while it is still delivering an answer, so its delivery must not
    // touch itself or its queue after the callback returns.
    auto destroy = [&](HttpRequest*, const HttpResponse&) {
        ++calls;
        HttpClient::destroyInstance();
    };
    first->setResponseCallback(destroy);
    second->setResponseCallback(destroy);
    HttpClient::getInstance()->send(first.get());
    HttpClient::getInstance()->send(second.get());
    recorder.answerAll(204);
    // The second frame gives the other answer a chance to arrive by mistake.
    frames(2);
    // Both requests had an answer waiting, but the first callback drops the second one, so the
    // count is 1 and not 2.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(HttpClient::hasInstance());
    EXPECT_EQ(first->getReferenceCount(), 1u);
    EXPECT_EQ(second->getReferenceCount(), 1u);
}

}  // namespace
