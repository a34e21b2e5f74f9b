// The built brightfall program, run as a player or a script would run it: a headless run
// writes the loading screen as PNG; with no display and no --headless it says so in one
// line and runs headless; under SDL's dummy driver it opens its window and quits after the
// frames asked for, or when told to quit (as closing the window does), going through its
// whole shutdown; a wrong option exits 2. By default it prints warnings only; --verbose or
// BRIGHTFALL_LOG=trace adds the game's trace lines.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "RenderSupport.h"
#include "support/TestEnvironment.h"

namespace {

struct ProgramRun {
    int status = -1;
    std::string out;
    int count(const std::string& part) const {
        int n = 0;
        for (size_t at = out.find(part); at != std::string::npos; at = out.find(part, at + 1)) ++n;
        return n;
    }
};

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testenv::makeTempDir("program");
        rendertest::writeLoadingSheet(dir + "/data");
    }
    // Runs the program with args under env (assignments for env(1), "-u NAME" to unset).
    ProgramRun run(const std::string& env, const std::string& args) {
        const std::string out = dir + "/out.txt";
        const std::string cmd = "env " + env + " " + std::string(BRIGHTFALL_BINARY_DIR) + "/brightfall --data-dir " +
                                dir + "/data --save-dir " + dir + "/save " + args + " >" + out + " 2>&1";
        ProgramRun r;
        int raw = std::system(cmd.c_str());
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        std::ifstream in(out);
        std::stringstream s;
        s << in.rdbuf();
        r.out = s.str();
        return r;
    }
    // Starts the program in the background, waits for its loading screen, sends it a
    // SIGTERM (which SDL turns into the same quit event as closing the window).
    ProgramRun runAndStop(const std::string& env, const std::string& args) {
        const std::string out = dir + "/out.txt", status = dir + "/status.txt";
        const std::string cmd = "sh -c 'env " + env + " " + std::string(BRIGHTFALL_BINARY_DIR) +
                                "/brightfall --verbose --data-dir " + dir + "/data --save-dir " + dir + "/save " + args +
                                " >" + out + " 2>&1 & pid=$!; "
                                "for i in $(seq 200); do grep -q \"Man loading scene\" " + out +
                                " && break; sleep 0.05; done; sleep 0.2; kill -TERM $pid; wait $pid; echo $? >" +
                                status + "'";
        ProgramRun r;
        std::system(cmd.c_str());
        std::ifstream st(status);
        st >> r.status;
        std::ifstream in(out);
        std::stringstream s;
        s << in.rdbuf();
        r.out = s.str();
        return r;
    }
    std::string dir;
};

}  // namespace

TEST_F(ProgramTest, AHeadlessRunWritesTheLoadingScreen) {
    ProgramRun r = run("", "--verbose --headless --frames 47 --screenshot " + dir + "/shot.png");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.count("screenshot written to"), 1) << r.out;
    engine::Image shot = engine::decodeImage(dir + "/shot.png");
    ASSERT_EQ(shot.width, 960);
    ASSERT_EQ(shot.height, 640);
    // Half of the bar is filled after the switch and 45 steps.
    EXPECT_LE(rendertest::distance(rendertest::pixel(shot, 300, 390), rendertest::kBarFill), 0);
    EXPECT_GT(rendertest::distance(rendertest::pixel(shot, 600, 390), rendertest::kBarFill), 100);
}

TEST_F(ProgramTest, WithoutADisplayItSaysSoOnceAndRunsHeadless) {
    ProgramRun r = run("-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "--frames 3");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.count("no display"), 1) << r.out;
    EXPECT_EQ(r.count("window:"), 0) << r.out;
    EXPECT_EQ(r.count("XDG_RUNTIME_DIR"), 0) << r.out;
}

TEST_F(ProgramTest, UnderTheDummyDriverItOpensItsWindowAndStopsAfterTheFrames) {
    ProgramRun r = run("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy", "--verbose --frames 5 --screenshot " + dir + "/w.png");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.count("window: 960x640, software renderer, dummy video"), 1) << r.out;
    EXPECT_EQ(r.count("screenshot written to"), 1) << r.out;
}

TEST_F(ProgramTest, ToldToQuitItShutsDownCleanlyInAWindowAndHeadless) {
    for (const char* mode : {"", "--headless"}) {
        SCOPED_TRACE(*mode ? mode : "window");
        const std::string shot = dir + "/quit" + mode + ".png";
        ProgramRun r = runAndStop("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy", std::string(mode) + " --screenshot " + shot);
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(r.count("window: 960x640"), *mode ? 0 : 1) << r.out;
        // The screenshot is written after the loop, just before the shutdown.
        EXPECT_EQ(r.count("screenshot written to"), 1) << r.out;
        EXPECT_EQ(engine::decodeImage(shot).width, 960);
    }
}

TEST_F(ProgramTest, ADefaultRunPrintsNoTraceLineAndVerboseOrTheVariablePrintsThem) {
    struct Case {
        const char *env, *args;
        bool trace;
    };
    const Case cases[] = {
        {"-u BRIGHTFALL_LOG", "", false},
        {"-u BRIGHTFALL_LOG", "--verbose", true},
        {"BRIGHTFALL_LOG=trace", "", true},
        {"BRIGHTFALL_LOG=warning", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.env) + " " + c.args);
        // The whole pack, through the loading screen into the menu.
        ProgramRun r = run(c.env, std::string(c.args) + " --headless --frames 200 --data-dir " +
                                      std::string(BRIGHTFALL_TEST_ASSET_DIR));
        EXPECT_EQ(r.status, 0) << r.out;
        if (c.trace) {
            EXPECT_EQ(r.count("Bat dau game\n"), 1) << r.out;
            EXPECT_EQ(r.count("Tao menu scene\n"), 1) << r.out;
        } else {
            EXPECT_EQ(r.out, "");
        }
    }
}

TEST_F(ProgramTest, AnUnknownOptionExitsWithTwo) {
    ProgramRun r = run("", "--no-such-option");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.count("unknown option '--no-such-option'"), 1) << r.out;
}
