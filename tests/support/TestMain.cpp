// The main of every test program: headless SDL drivers unless the caller chose others,
// then GoogleTest. (Environment set through ctest's discovered-test properties loses all
// but its first entry, so it is set here.) Objects a test left in the frame's release
// pool are released at the end, as the next frame would, so that the leak checker only
// reports what nothing would ever free.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/base/AutoreleasePool.h"

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    int status = RUN_ALL_TESTS();
    engine::AutoreleasePool::instance().drain();
    return status;
}
