// The desktop frame clock: the dt of each frame from a monotonic clock, capped at 0.25 s
// so that a stall (a dragged window, a slow disk) never steps the world by seconds.
// The first frame has dt = 0, and so has the frame after a skip(): the program skips
// after anything that blocked the loop on purpose, such as a message box.
#pragma once

class FrameClock {
public:
    /// Longest dt handed out, in seconds.
    static constexpr double kMaxStep = 0.25;

    /// The dt of a frame that starts at now (seconds of a monotonic clock).
    float tick(double now);
    /// Makes the next tick return 0, whatever time has passed.
    void skip() { skipNext_ = true; }

private:
    bool started_ = false;
    bool skipNext_ = false;
    double last_ = 0;
};
