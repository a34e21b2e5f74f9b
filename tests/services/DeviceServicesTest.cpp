// The device services: the quiet default, the recorder the game's tests use, and the
// desktop back end: its language code from the environment, its browser opener (a fake
// xdg-open first on PATH writes down the arguments it got, so the test sees exactly what
// a real one would, and whether a shell ever read the address), and its message box.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "engine/base/EventLog.h"
#include "engine/base/Log.h"
#include "engine/services/DesktopDeviceServices.h"
#include "engine/services/DeviceServices.h"
#include "engine/services/RecordingDeviceServices.h"
#include "support/TestEnvironment.h"

using namespace engine;

namespace {

// The whole log line for a refused address, so it serves both for comparing complete logs and for
// counting refusals.
const std::string kRefused = "not opening an address that is not http: or https:";

// Sets (or with null unsets) an environment variable until the end of the scope.
class ScopedEnv {
public:
    // The old value is copied into a string before setenv runs, because the pointer getenv
    // returned may not outlive the change. An empty old_ means the variable was unset, which is
    // kept apart from a variable set to "".
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    // Guards end in reverse order of their making, so nested ones on the same name unwind to the
    // first value.
    ~ScopedEnv() {
        if (old_) setenv(name_.c_str(), old_->c_str(), 1);
        else unsetenv(name_.c_str());
    }

private:
    std::string name_;
    std::optional<std::string> old_;
};

// A file that cannot be opened reads as "", the same as an empty one.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(DeviceServicesTest, TheQuietDefaultSpeaksEnglishAndOnlyLogsPagesAndBoxes) {
    // The rest of the test speaks to whatever current() returns, so it needs the default in place:
    // a device still installed by someone else would answer instead.
    ASSERT_TRUE(DeviceServices::isDefaultCurrent());
    LogCapture log;
    DeviceServices& device = DeviceServices::current();
    EXPECT_EQ(device.languageCode(), "en");
    // True here means that the address was accepted; no page opens. The %s and %n would be lost or
    // misread if the text were ever used as a format string, so the log must show them unchanged.
    EXPECT_TRUE(device.openURL("https://example.com/?q=%s%n"));
    EXPECT_FALSE(device.openURL("file:///etc/passwd"));
    device.messageBox("100% sure %s %n", "Failure");
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "no browser to open https://example.com/?q=%s%n",
                               kRefused,
                               "message box \"Failure\": 100% sure %s %n",
                           }));
}

TEST(DeviceServicesTest, TheRecorderAnswersWithItsCodeAndKeepsTheCallsInOrder) {
    // Declared outside the block so that it outlives the device and its events can still be
    // compared after the default is back.
    EventRecorder events;
    LogCapture log;
    {
        // Constructing the device makes it the current one and destroying it brings back the
        // default, which is why it lives in a block of its own.
        RecordingDeviceServices device;
        EXPECT_EQ(&DeviceServices::current(), &device);
        device.setLanguageCode("vi");
        EXPECT_EQ(DeviceServices::current().languageCode(), "vi");
        DeviceServices::current().openURL("https://play.example.com/store/apps/dev?id=1");
        // The refused address leaves a log line but no event and no opened URL: of the four calls
        // in this block, three show up as events.
        DeviceServices::current().openURL("javascript:alert(1)");
        DeviceServices::current().messageBox("You must enter your name", "");
        EXPECT_EQ(device.openedUrls(), std::vector<std::string>{"https://play.example.com/store/apps/dev?id=1"});
        EXPECT_EQ(device.events(), events.events());
    }
    EXPECT_TRUE(DeviceServices::isDefaultCurrent());
    EXPECT_EQ(events.events(), (std::vector<std::string>{
                                   "device languageCode vi",
                                   "device openURL https://play.example.com/store/apps/dev?id=1",
                                   "device messageBox |You must enter your name",
                               }));
    EXPECT_EQ(log.lines(), std::vector<std::string>{kRefused});
}

TEST(DesktopDeviceServicesTest, TheLanguageComesFromTheFirstLocaleVariableSet) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* code;
    };
    // Only the first non-empty variable is looked at, even if it gives no code: LC_ALL "C" yields
    // "en" although LANG says vi_VN. Within it, two letters must be followed by the end or a
    // separator, and are lowercased: "VI_vn" gives "vi", while "fil_PH.UTF-8" and "vi;rm -rf" fall
    // back to "en".
    const Case cases[] = {
        {nullptr, nullptr, "vi_VN.UTF-8", "vi"},
        {nullptr, nullptr, nullptr, "en"},
        {"ja_JP.UTF-8", "fr_FR", "vi_VN", "ja"},    // LC_ALL wins
        {"", "fr_FR.UTF-8", "vi_VN", "fr"},         // an empty one counts as unset
        {nullptr, nullptr, "", "en"},
        {"C", nullptr, "vi_VN.UTF-8", "en"},        // "C" names no language, and it decides
        {nullptr, "POSIX", "vi_VN", "en"},
        {nullptr, nullptr, "C.UTF-8", "en"},
        {nullptr, nullptr, "de", "de"},
        {nullptr, nullptr, "VI_vn", "vi"},
        {nullptr, nullptr, "sr@latin", "sr"},
        {nullptr, nullptr, "zh-TW", "zh"},
        {nullptr, nullptr, "fil_PH.UTF-8", "en"},  // three letters: not a two-letter code
        {nullptr, nullptr, "e", "en"},
        {nullptr, nullptr, "e1_X", "en"},
        {nullptr, nullptr, "vi;rm -rf", "en"},
    };
    for (const Case& c : cases) {
        const std::map<std::string, const char*> env{
            {"LC_ALL", c.lcAll}, {"LC_MESSAGES", c.lcMessages}, {"LANG", c.lang}};
        // Behaves like getenv: null for a name that is not there, and null too for a case that
        // leaves the variable unset.
        auto lookup = [&env](const char* name) -> const char* {
            auto it = env.find(name);
            return it == env.end() ? nullptr : it->second;
        };
        EXPECT_EQ(DesktopDeviceServices::languageFromEnvironment(lookup), c.code)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
            << (c.lang ? c.lang : "-");
    }
    // The real environment, as the desktop program sees it.
    ScopedEnv all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), lang("LANG", "vi_VN.UTF-8");
    // Made after the variables are set and destroyed before they are restored, so it sees vi_VN
    // for its whole life.
    DesktopDeviceServices device;
    EXPECT_EQ(DeviceServices::current().languageCode(), "vi");
}

TEST(DesktopDeviceServicesTest, AnAddressReachesXdgOpenAsOneArgumentAndNeverAShell) {
    const std::string dir = testenv::makeTempDir("fake-xdg-open");
    {
        // One file per run (the runs overlap): the number of arguments, then each on a line.
        std::ofstream script(dir + "/xdg-open");
        // $$ is the shell's process id, which gives each run its own file. The block closes the
        // stream, so the script is complete on disk before anything tries to run it.
        script << "#!/bin/sh\n"
               << "out='" << dir << "/argv.'$$\n"
               << "printf 'argc=%s\\n' \"$#\" > \"$out\"\n"
               << "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out\"; done\n";
    }
    // A file made by ofstream has no execute permission, and without it the fake could not be
    // started.
    chmod((dir + "/xdg-open").c_str(), 0755);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    // The old PATH stays behind the fake's folder so that touch can still be found: a shell that
    // read an address would then really leave the pwned file.
    ScopedEnv path("PATH", (dir + ":" + oldPath).c_str());

    // Each would run a command if a shell read it.
    const std::vector<std::string> urls{
        "https://example.com/a;touch${IFS}" + dir + "/pwned",
        "https://example.com/$(touch${IFS}" + dir + "/pwned)",
        "http://example.com/`touch${IFS}" + dir + "/pwned`|x&y>" + dir + "/pwned",
        "https://example.com/?q=%s%n'\"",
    };
    LogCapture log;
    DesktopDeviceServices device;
    // The addresses use ${IFS} where a shell command needs a space, because one holding a real
    // space is refused, as the last of the bad ones below shows.
    for (const auto& url : urls) EXPECT_TRUE(DeviceServices::current().openURL(url)) << url;
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "-h", "http://x/ ;touch /tmp/y"})
        EXPECT_FALSE(DeviceServices::current().openURL(bad)) << bad;
    // openURL returns while the scripts may still be writing, so their files can be read only
    // after this wait.
    device.waitForChildren();
    EXPECT_EQ(device.childCount(), 0u);

    std::vector<std::string> runs, expected;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().rfind("argv.", 0) == 0) runs.push_back(readFile(entry.path()));
    // For an address U the script writes "argc=1", then U on its own line. An address split at any
    // point would raise the count or add lines.
    for (const auto& url : urls) expected.push_back("argc=1\n" + url + "\n");
    // Neither the folder listing nor the process ids follow the order of the calls, so both sides
    // are sorted before they are compared.
    std::sort(runs.begin(), runs.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(runs, expected);
    EXPECT_FALSE(std::filesystem::exists(dir + "/pwned"));
    EXPECT_EQ(log.count(kRefused), 4);
    int opened = 0;
    for (const auto& line : log.lines()) opened += line.rfind("opening http", 0) == 0;
    EXPECT_EQ(opened, 4);
    EXPECT_TRUE(log.has("opening https://example.com/?q=%s%n'\""));
    std::filesystem::remove_all(dir);
}

TEST(DesktopDeviceServicesTest, WithoutXdgOpenThePageIsOneLogLineAndTheGameGoesOn) {
    const std::string dir = testenv::makeTempDir("no-xdg-open");
    // PATH holds just this empty folder, so there is no xdg-open to find. openURL still returns
    // true, since the address itself was fine, and no child is left to wait for.
    ScopedEnv path("PATH", dir.c_str());
    LogCapture log;
    DesktopDeviceServices device;
    EXPECT_TRUE(DeviceServices::current().openURL("https://example.com/"));
    EXPECT_EQ(device.childCount(), 0u);
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"cannot start xdg-open to open a web page (No such file or directory)"});
    std::filesystem::remove_all(dir);
}

TEST(DesktopDeviceServicesTest, APageXdgOpenCannotOpenIsOneWarningAndItsOwnOutputStaysOffTheTerminal) {
    const std::string dir = testenv::makeTempDir("failing-xdg-open");
    {
        std::ofstream script(dir + "/xdg-open");
        // Writes one line to each output stream and then fails with 3, so a leak through either
        // stream would show in the terminal file.
        script << "#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\necho noise\nexit 3\n";
    }
    chmod((dir + "/xdg-open").c_str(), 0755);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    ScopedEnv path("PATH", (dir + ":" + oldPath).c_str());
    // The terminal, as the program's own output and error streams.
    const std::string terminal = dir + "/terminal.txt";
    // Text still in the buffer would otherwise be written after the switch and land in the
    // terminal file, which must end up empty.
    std::fflush(stdout);
    // Copies of the real streams, needed to put them back. Until then the test's own output goes
    // to the file as well.
    const int savedOut = dup(1), savedErr = dup(2);
    const int file = ::open(terminal.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(file, 1);
    dup2(file, 2);
    LogCapture log;
    {
        DesktopDeviceServices device;
        EXPECT_TRUE(DeviceServices::current().openURL("https://example.com/rate"));
        // The exit status is known once the child has ended, so the warning is certain to be in
        // the log only after this.
        device.waitForChildren();
    }
    // Flushed before the streams are put back, so that anything the program itself printed
    // meanwhile is counted against the empty file.
    std::fflush(stdout);
    dup2(savedOut, 1);
    dup2(savedErr, 2);
    close(savedOut);
    close(savedErr);
    close(file);
    EXPECT_EQ(log.count("cannot open https://example.com/rate: xdg-open ended with status 3"), 1) << log.lines().back();
    EXPECT_EQ(readFile(terminal), "");
    std::filesystem::remove_all(dir);
}

TEST(DesktopDeviceServicesTest, AHeadlessBoxIsLoggedAndABlockingOneSkipsTheWaitForTheNextFrame) {
    LogCapture log;
    DesktopDeviceServices device;
    int closed = 0;
    // With no box shower set, a message box is just a log line and this handler is not called.
    // Once a shower is set, the handler runs after the shower returns, taking closed from 0 to 1.
    device.setBoxClosedHandler([&closed] { ++closed; });
    DeviceServices::current().messageBox("Cannot request data, please try again", "Failure");
    EXPECT_EQ(log.lines(), std::vector<std::string>{"message box \"Failure\": Cannot request data, please try again"});
    EXPECT_EQ(closed, 0);  // nothing blocked the loop

    std::vector<std::string> shown;
    device.setBoxShower([&](const std::string& text, const std::string& title) {
        shown.push_back(title + "|" + text);
        EXPECT_EQ(closed, 0);  // the handler runs once the box has closed
    });
    DeviceServices::current().messageBox("You must enter your name", "");
    EXPECT_EQ(shown, std::vector<std::string>{"|You must enter your name"});
    EXPECT_EQ(closed, 1);
}

}  // namespace
