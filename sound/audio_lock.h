// The one lock shared by the main loop's update steps, every play and the
// audio device's refill.
#pragma once
#include <mutex>

extern std::mutex audioLock;
