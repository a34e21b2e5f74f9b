// The desktop program: starts the game in a window, or headless on a fixed 1/60 s clock.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/base/Log.h"
#include "platform/desktop/DesktopProgram.h"

namespace {

void usage(FILE* out) {
    std::fprintf(out,
                 "usage: brightfall [options]\n"
                 "  --headless          no window and no sound device; fixed 1/60 s frames\n"
                 "  --frames N          stop after N frames\n"
                 "  --screenshot FILE   write the last frame as PNG\n"
                 "  --data-dir DIR      read the game's assets from DIR\n"
                 "  --save-dir DIR      keep the saved game in DIR\n"
                 "  --verbose           also print the game's trace lines (as BRIGHTFALL_LOG=trace)\n"
                 "  --start SCREEN      open SCREEN after the first loading screen instead of the\n"
                 "                      menu: shop, map, highscore, help or game:N (map N, 1..7)\n"
                 "  --help              this text\n"
                 "  --version           the program's version\n");
}

// Returns 0 to go on, or an exit status + 1.
int parse(int argc, char** argv, DesktopOptions& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "brightfall: %s needs a value\n", a.c_str());
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help") {
            usage(stdout);
            return 1;
        } else if (a == "--version") {
            std::printf("brightfall %s\n", BRIGHTFALL_VERSION);
            return 1;
        } else if (a == "--verbose") {
            engine::setTerminalLogLevel(engine::LogLevel::Trace);
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            if (!value(v)) return 3;
            char* end = nullptr;
            long n = std::strtol(v.c_str(), &end, 10);
            if (!end || *end || n < 0) {
                std::fprintf(stderr, "brightfall: --frames needs a whole number, not '%s'\n", v.c_str());
                return 3;
            }
            o.frames = n;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return 3;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return 3;
        } else if (a == "--save-dir") {
            if (!value(o.saveDir)) return 3;
        } else if (a == "--start") {
            if (!value(o.start)) return 3;
            if (!isStartScreen(o.start)) {
                std::fprintf(stderr, "brightfall: --start needs menu, shop, map, highscore, help or game:N, not '%s'\n",
                             o.start.c_str());
                return 3;
            }
        } else {
            std::fprintf(stderr, "brightfall: unknown option '%s'\n", a.c_str());
            usage(stderr);
            return 3;
        }
    }
    return 0;
}

// The game's data: $BRIGHTFALL_DATA_DIR; else "assets" beside the program (the build
// tree); else the installed data, found from the program (<prefix>/share/brightfall for
// <prefix>/bin/brightfall), so an installed game runs from wherever it was installed; else
// the pack of the tree the program was built in.
std::string defaultDataDir() {
    if (const char* env = std::getenv("BRIGHTFALL_DATA_DIR")) return env;
    std::error_code ec;
    auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (!ec) {
        for (const auto& candidate : {exe.parent_path() / "assets", exe.parent_path() / BRIGHTFALL_INSTALLED_DATA_DIR}) {
            if (std::filesystem::is_directory(candidate, ec)) return candidate.lexically_normal().string();
        }
    }
    return BRIGHTFALL_DEFAULT_ASSET_DIR;
}

}  // namespace

int main(int argc, char** argv) {
    // The terminal shows warnings and errors only, unless asked for the trace too.
    engine::setTerminalLogLevel(engine::logLevelFromName(std::getenv("BRIGHTFALL_LOG"), engine::LogLevel::Warning));
    DesktopOptions options;
    if (int r = parse(argc, argv, options)) return r - 1;
    if (options.dataDir.empty()) options.dataDir = defaultDataDir();
    engine::log("game data from %s", options.dataDir.c_str());
    return runDesktop(options);
}
