/*
 * Pins the edge results of the core maths: angles at half a turn, blend factors outside 0 to 1,
 * the zero vector and the place of each sine in a matrix. Tolerances appear where rounding enters;
 * elsewhere the comparison is exact. The random generator keeps its state between calls, so its
 * test resets it both before and after drawing.
 */
#include <gtest/gtest.h>

#include "core/math.h"

namespace {

TEST(Angles, WrapAdjustsOnce) {
    EXPECT_EQ(wrapAngle(PI), -PI);
    EXPECT_EQ(wrapAngle(-PI), -PI);
    // A single turn is taken off, so 3.5 PI becomes 1.5 PI and is still outside the range -PI to
    // PI.
    EXPECT_FLOAT_EQ(wrapAngle(3.5f * PI), 1.5f * PI);
    EXPECT_EQ(wrapAngle(1.0f), 1.0f);
}

// The difference is wrapped: -3 - 3 = -6, and a full turn added gives 0.283. An exact half turn
// comes out as -PI in both directions.
TEST(Angles, DeltaTakesTheShortWay) {
    struct Case {
        float from, to, want;
    } cases[] = {
        {3.0f, -3.0f, 0.2831855f},
        {-3.0f, 3.0f, -0.2831855f},
        {0.0f, PI, -PI},
        {PI, 0.0f, -PI},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(angleDelta(c.from, c.to), c.want) << c.from << " " << c.to;
    EXPECT_EQ(angleDelta(0.0f, PI), -PI);
}

TEST(Vectors, NormalizeAndLerpEdges) {
    EXPECT_EQ(normalize(vec3{0, 0, 0}), (vec3{0, 0, 0}));
    vec3 n = normalize(vec3{3, 0, 4});
    EXPECT_FLOAT_EQ(n.x, 0.6f);
    EXPECT_FLOAT_EQ(n.z, 0.8f);
    vec3 a{1, 2, 3}, b{5, 6, 7};
    // The blend factor is clamped, so -0.5 gives the first end and 1.5 the second.
    EXPECT_EQ(lerp(a, b, -0.5f), a);
    EXPECT_EQ(lerp(a, b, 1.5f), b);
    EXPECT_EQ(lerp(a, b, 0.5f), (vec3{3, 4, 5}));
}

TEST(Quaternions, SlerpEdgesAndOpposite) {
    Quat q{0.0f, 0.38268343f, 0.0f, 0.9238795f};
    Quat p{0.0f, 0.0f, 0.0f, 1.0f};
    Quat lo = slerp(q, p, -0.5f), hi = slerp(q, p, 1.5f);
    EXPECT_EQ(lo.y, q.y);
    EXPECT_EQ(hi.w, p.w);
    // q and -q are the same rotation: the negated end is taken, and the blend is q.
    Quat r = slerp(q, Quat{-q.x, -q.y, -q.z, -q.w}, 0.5f);
    EXPECT_FLOAT_EQ(r.y, q.y);
    EXPECT_FLOAT_EQ(r.w, q.w);
}

TEST(Matrices, IdentityQuaternionAndInverse) {
    Quat q = quatFromMatrix(identity());
    EXPECT_EQ(q.x, 0.0f);
    EXPECT_EQ(q.y, 0.0f);
    EXPECT_EQ(q.z, 0.0f);
    EXPECT_EQ(q.w, 1.0f);

    mat4 m;
    m.translate({10, 20, 30});
    m.rotateY(0.5f);
    m.rotateX(0.25f);
    mat4 p = multiply(m, inverse(m));
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(p[i], identity()[i], 1e-5f) << i;
}

TEST(Matrices, RotationsPlaceSineWhereTheLayoutSays) {
    mat4 y;
    y.rotateY(PI / 2);
    vec3 p = transformPoint(y, {1, 0, 0});  // a quarter turn maps +x to -z
    EXPECT_NEAR(p.x, 0.0f, 1e-6f);
    EXPECT_NEAR(p.z, -1.0f, 1e-6f);
    mat4 z;
    z.rotateZ(0.3f);
    EXPECT_EQ(z[1], sinFloat(0.3f));
    EXPECT_EQ(z[4], -sinFloat(0.3f));
    mat4 x;
    x.rotateX(0.3f);
    EXPECT_EQ(x[6], sinFloat(0.3f));
    EXPECT_EQ(x[9], -sinFloat(0.3f));
}

TEST(Matrices, LookAtBuildsCameraToWorld) {
    mat4 m = lookAt({0, 0, 10}, {0, 0, 0}, {0, -1, 0});
    EXPECT_EQ(m[8], 0.0f);
    EXPECT_EQ(m[10], 1.0f);  // column 2 points from the target to the eye
    // The eye's own position stands in the last column; a world-to-camera matrix would hold -10
    // here.
    EXPECT_EQ(m[14], 10.0f);
    EXPECT_EQ(m[15], 1.0f);
}

TEST(Boxes, QuarterTurns) {
    struct Case {
        int k;
        vec3 min, max;
    } cases[] = {
        {1, {3, 2, -4}, {6, 5, -1}}, {2, {-4, 2, -6}, {-1, 5, -3}}, {3, {-6, 2, 1}, {-3, 5, 4}},
        {0, {1, 2, 3}, {4, 5, 6}},   {7, {1, 2, 3}, {4, 5, 6}},
    };
    // One turn maps (x, z) to (z, -x): x from 1 to 4 becomes z from -4 to -1, so the ends swap and
    // must be put back in order. A count of 7 is not reduced to 3 but leaves the box alone.
    for (const auto& c : cases) {
        BoundingBox b{{1, 2, 3}, {4, 5, 6}};
        rotateQuarterTurns(b, c.k);
        EXPECT_EQ(b.min, c.min) << c.k;
        EXPECT_EQ(b.max, c.max) << c.k;
    }
}

TEST(Random, FirstValuesAfterStart) {
    resetRandom();
    int want[] = {16838, 5758, 10113, 17515, 31051};
    for (int w : want) EXPECT_EQ(randomNumber(), w);
    resetRandom();
}

}  // namespace
