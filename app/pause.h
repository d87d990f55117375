// The game's pause, which Esc and a pad's Start button toggle: while paused
// the loop runs no update steps and the mixer holds every sound; the picture
// stays. The headless runner never pauses: its input does not pass through
// the controls that toggle it.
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

// A button that toggles the pause on each press: the state it had when it was
// first seen is not a press.
class PauseButton {
public:
    void set(bool held);
    void forget() { seen = false; }

private:
    bool seen = false;
    bool wasHeld = false;
};
