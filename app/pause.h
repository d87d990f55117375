// The game's pause, which the pause menu holds while it is open (app/menu.h):
// while paused the loop runs no update steps and the mixer holds every
// sound; the picture stays. The headless runner never pauses: its input does
// not pass through the controls that open the menu.
#pragma once
#include <cstdint>

bool gamePaused();

// Pauses or resumes; a resume also restarts the loop's clock, so the time
// spent paused is not played afterwards.
void toggleGamePause();

// Not paused, the sound going (between tests).
void resetGamePause();

// The loop's side of a resume: true once after each resume, when the next
// turn is to measure from its own clock reading.
bool takeClockRestart();

// While paused the picture changes only when something happens: a window
// message (a key, the pointer, a new size, an expose) or a pad's press in the
// menu marks it as wanted again; otherwise it is drawn once a second, so a
// paused game idles instead of drawing the same picture over and over.
void wantPausedPicture();
// At `now` (the loop's milliseconds): whether a paused picture is due, and
// if so it is taken.
bool takePausedPicture(uint32_t now);
