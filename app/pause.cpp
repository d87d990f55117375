#include "app/pause.h"

#include "sound/fill_buffer.h"

namespace {

bool paused = false;
bool clockRestart = false;

}  // namespace

bool gamePaused() { return paused; }

void toggleGamePause() {
    paused = !paused;
    pauseMixer(paused);
    if (!paused) clockRestart = true;
}

void resetGamePause() {
    paused = false;
    clockRestart = false;
    pauseMixer(false);
}

bool takeClockRestart() {
    bool restart = clockRestart;
    clockRestart = false;
    return restart;
}
