// The game's pause, which the pause menu holds while it is open (app/menu.h):
// while paused the loop runs no update steps and the mixer holds every
// sound; the picture stays. The headless runner never pauses: its input does
// not pass through the controls that open the menu.
#pragma once

bool gamePaused();

// Pauses or resumes; a resume also restarts the loop's clock, so the time
// spent paused is not played afterwards.
void toggleGamePause();

// Not paused, the sound going (between tests).
void resetGamePause();

// The loop's side of a resume: true once after each resume, when the next
// turn is to measure from its own clock reading.
bool takeClockRestart();
