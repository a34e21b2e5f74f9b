// Repeat: an action run a fixed number of times. Each restart takes fresh start values
// and carries the time left over; the whole is done after exactly times x duration.
#pragma once
#include "engine/actions/Action.h"

namespace engine {

class Repeat : public FiniteTimeAction {
public:
    /// action repeated times times (autoreleased).
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    ~Repeat() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void advanceTo(double elapsed) override;

protected:
    void update(float) override {}

private:
    Repeat(FiniteTimeAction* action, unsigned int times);
    FiniteTimeAction* inner_;
    unsigned int times_;
    unsigned int done_ = 0;
    bool innerStarted_ = false;
};

}  // namespace engine
