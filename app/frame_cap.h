// The frame cap: where the swap does not wait for the display (a driver that
// ignores vsync, software GL), the loop would draw as fast as it can and burn
// a core or more for pictures nobody sees. The backend tells the pacer when
// each picture was shown and waits as long as it says before the next turn;
// the update steps are untouched (they are cut from the time that passed,
// however long the turn took).
//
// The setting (app/settings.h) chooses: auto waits to the display's rate
// once the pictures come much faster than it (measured over the last ones,
// the time of the pacer's own waits left out, so a swap that does wait keeps
// the pacer out of it); a number waits to that many pictures a second
// always; off never waits.
#pragma once
#include <cstdint>

class FramePacer {
public:
    // The display's refresh rate (60 when the backend cannot tell).
    explicit FramePacer(double displayHz = 60.0);
    void setDisplayRate(double hz);

    // A picture was shown at `now` (seconds on any steady clock) under this
    // cap (app/settings.h's frameCap); returns the seconds to wait before the
    // next turn, 0 for none.
    double pictureShown(double now, int32_t frameCap);

    // How long a turn took on average, the pacer's waits left out.
    double averageBusy() const { return busy; }

private:
    double displayPeriod;
    double lastEnd = -1.0;  // when the last wait was to end; -1 before the first picture
    double lastDue = -1.0;  // when the last picture was let go
    double busy = 0.0;
    int32_t measured = 0;
};
