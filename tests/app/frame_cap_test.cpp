// The frame cap: pictures that come much faster than the display are held
// to its rate; a swap that waits itself is left alone; a cap in pictures a
// second always holds; off never waits.
#include "app/frame_cap.h"

#include <gtest/gtest.h>

#include "app/settings.h"

namespace {

constexpr double Display = 60.0;

// Shows `pictures` pictures, each taking `work` seconds of the turn itself,
// waiting as the pacer says; the pictures a second that result.
double run(FramePacer& pacer, int32_t cap, double work, int32_t pictures = 120) {
    double now = 10.0, first = 0.0;
    for (int32_t i = 0; i < pictures; ++i) {
        now += work;
        if (i == 20) first = now;
        now += pacer.pictureShown(now, cap);
    }
    return (pictures - 21) / (now - first);
}

TEST(FrameCap, HoldsPicturesToTheRateAsked) {
    struct Case {
        const char* label;
        int32_t cap;
        double work;  // a turn's own time, the swap included
        double lowest, highest;
    } cases[] = {
        {"auto, a swap that does not wait", FrameCapAuto, 0.002, 59.0, 61.0},
        {"auto, a swap that waits for the display", FrameCapAuto, 1.0 / 60.0, 59.0, 61.0},
        {"auto, a slow machine", FrameCapAuto, 0.05, 19.0, 21.0},
        {"a cap of 30", 30, 0.002, 29.5, 30.5},
        {"a cap above what the machine does", 240, 0.01, 99.0, 101.0},
        {"off", FrameCapOff, 0.002, 499.0, 501.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        FramePacer pacer(Display);
        double rate = run(pacer, c.cap, c.work);
        EXPECT_GE(rate, c.lowest);
        EXPECT_LE(rate, c.highest);
    }
}

TEST(FrameCap, AutoWaitsOnlyForASwapThatDoesNot) {
    FramePacer pacer(Display);
    double now = 0.0, waited = 0.0;
    // A swap that waits: every turn takes the display's period itself.
    for (int32_t i = 0; i < 50; ++i) waited += pacer.pictureShown(now += 1.0 / 60.0, FrameCapAuto);
    EXPECT_EQ(waited, 0.0);
    // The driver stops waiting: within a few pictures the pacer does.
    for (int32_t i = 0; i < 30; ++i) waited = pacer.pictureShown(now += 0.001, FrameCapAuto);
    EXPECT_GT(waited, 0.01);
    EXPECT_LT(pacer.averageBusy(), 0.005) << "its own waits are not counted as the turn's time";
}

TEST(FrameCap, ALateTurnDoesNotMakeThePicturesRace) {
    FramePacer pacer(Display);
    double now = 0.0;
    for (int32_t i = 0; i < 5; ++i) now += 0.001 + pacer.pictureShown(now + 0.001, 60);
    now += 0.5;  // one turn took half a second
    EXPECT_EQ(pacer.pictureShown(now, 60), 0.0) << "the late picture goes at once";
    now += 0.001;
    EXPECT_NEAR(pacer.pictureShown(now, 60), 1.0 / 60.0 - 0.001, 1e-9) << "and the next a period after it";
}

TEST(FrameCap, AnUnlikelyDisplayRateIsTakenAsSixty) {
    for (double hz : {0.0, -5.0, 5000.0}) {
        FramePacer pacer(hz);
        EXPECT_NEAR(run(pacer, FrameCapAuto, 0.001), 60.0, 1.0) << hz;
    }
}

}  // namespace
