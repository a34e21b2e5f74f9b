// The desktop program. For now it only starts and reports its version; the frame loop
// and the window arrive with the engine's core.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("brightfall %s\n", BRIGHTFALL_VERSION);
            return 0;
        }
    }
    std::printf("brightfall %s\n", BRIGHTFALL_VERSION);
    return 0;
}
