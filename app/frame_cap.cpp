#include "app/frame_cap.h"

#include <algorithm>

#include "app/settings.h"

namespace {

// Pictures faster than this share of the display's period mean the swap did
// not wait for it.
constexpr double NotWaiting = 0.75;
constexpr int32_t Settle = 8;      // pictures measured before auto decides
constexpr double Smoothing = 0.1;  // weight of the newest turn in the average

}  // namespace

FramePacer::FramePacer(double displayHz) { setDisplayRate(displayHz); }

void FramePacer::setDisplayRate(double hz) { displayPeriod = 1.0 / (hz >= 20.0 && hz <= 1000.0 ? hz : 60.0); }

double FramePacer::pictureShown(double now, int32_t frameCap) {
    if (lastEnd >= 0.0) {
        double turn = std::max(0.0, now - lastEnd);
        busy = measured == 0 ? turn : busy + (turn - busy) * Smoothing;
        ++measured;
    }
    double period = 0.0;
    if (frameCap > 0)
        period = 1.0 / frameCap;
    else if (frameCap == FrameCapAuto && measured >= Settle && busy < NotWaiting * displayPeriod)
        period = displayPeriod;
    // The next picture is due one period after the last one was let go; a
    // turn that came late lets this one go at once and counts from it, so
    // the pictures never race to catch up.
    double due = lastDue + period;
    double wait = period > 0.0 && lastDue >= 0.0 && now < due ? due - now : 0.0;
    lastDue = now + wait;
    lastEnd = lastDue;
    return wait;
}
