/*
 * Holds the pause flag and two one-shot requests, a clock restart and a fresh picture, which the
 * take functions hand out and clear.
 */
#include "app/pause.h"

#include <cstdint>

#include "sound/fill_buffer.h"

namespace {

bool paused = false;
bool clockRestart = false;
bool pictureWanted = true;
uint32_t lastPausedPicture = 0;
constexpr uint32_t PausedPictureMs = 1000;  // a paused picture is drawn at least this often

}  // namespace

bool gamePaused() { return paused; }

void toggleGamePause() {
    paused = !paused;
    pictureWanted = true;
    pauseMixer(paused);
    if (!paused) clockRestart = true;
}

void resetGamePause() {
    paused = false;
    pictureWanted = true;
    clockRestart = false;
    pauseMixer(false);
}

void wantPausedPicture() { pictureWanted = true; }

bool takePausedPicture(uint32_t now) {
    // Unsigned subtraction stays right when the millisecond counter wraps: from 4294967000 to 704
    // is 1000.
    if (!pictureWanted && now - lastPausedPicture < PausedPictureMs) return false;
    pictureWanted = false;
    lastPausedPicture = now;
    return true;
}

bool takeClockRestart() {
    bool restart = clockRestart;
    clockRestart = false;
    return restart;
}
