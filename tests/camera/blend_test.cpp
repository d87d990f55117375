// The eye's move around the point it looks at: it ends where it is asked
// to, turns the shorter way round, and never cuts in past the centre.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "camera/blend.h"

namespace {

const vec3 Centre{5120, -768, 5120};

float headingOf(vec3 v) { return std::atan2(v.x, v.z); }

TEST(BlendAround, EndsWhereAskedAndStaysOutsideTheNearerEnd) {
    struct Case {
        const char* name;
        vec3 from, to;  // relative to the centre
    } cases[] = {
        {"a quarter turn", {0, 0, -1280}, {1280, 0, 0}},
        {"a half turn, level", {0, -100, -1280}, {0, -100, 1280}},
        {"from below to above", {0, 400, -900}, {300, -1100, 700}},
        {"nearer and farther", {-200, 0, -300}, {900, -300, 900}},
        {"across the back", {-1200, 0, 10}, {-1200, 0, -10}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        vec3 from = Centre + k.from, to = Centre + k.to;
        EXPECT_LT(length(blendAround(Centre, from, to, 0.0f) - from), 0.01f);
        EXPECT_LT(length(blendAround(Centre, from, to, 1.0f) - to), 0.01f);
        float nearer = std::min(length(k.from), length(k.to));
        float turn = std::abs(std::remainder(headingOf(k.to) - headingOf(k.from), 2.0f * PI));
        float last = headingOf(k.from);
        for (int i = 1; i <= 20; ++i) {
            vec3 p = blendAround(Centre, from, to, float(i) / 20.0f) - Centre;
            EXPECT_GE(length(p), nearer - 0.01f) << "step " << i << " cut in toward the centre";
            float step = std::abs(std::remainder(headingOf(p) - last, 2.0f * PI));
            EXPECT_LE(step, turn / 20.0f + 1e-3f) << "step " << i << ": the shorter way, evenly";
            last = headingOf(p);
        }
    }
}

// Along one line from the centre the move is the straight blend, exactly.
TEST(BlendAround, AlongOneLineIsTheStraightBlend) {
    vec3 from = Centre + vec3{300, -200, -1200}, to = Centre + vec3{150, -100, -600};
    for (float f : {0.0f, 0.066f, 0.5f, 1.0f}) EXPECT_EQ(blendAround(Centre, from, to, f), lerp(from, to, f));
}

}  // namespace
