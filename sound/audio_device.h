// The audio output device: each platform backend plays the mixer's output
// at 44100 Hz stereo 16-bit in buffers of framesPerBuffer frames, refilling
// each one with fillBuffer under audioLock from its own thread.
#pragma once
#include <atomic>

// Opens the default output device and starts the buffers circulating. A
// missing or refusing device leaves deviceOpen false: the game runs silent.
void openAudio();

// Stops the device and waits until no refill runs any more; nothing when the
// device is not open. Call before the World and the channels are destroyed.
void closeAudio();

// The device is open and buffers circulate. Cleared first thing in
// closeAudio, so a refill that arrives during shutdown returns at once.
extern std::atomic<bool> deviceOpen;
