#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>

#include "core/frame_matrices.h"
#include "core/frustum.h"
#include "core/math.h"

namespace {

constexpr float NearPlane = 128.0f;
constexpr float FarPlane = 102400.0f;

float planeDistance(vec4 p, vec3 v) { return p.x * v.x + p.y * v.y + p.z * v.z + p.w; }

// The frame set-up the camera does: eye looking at target with y down, a 75
// degree vertical field of view and a 16:9 window.
void setView(Frustum& f, vec3 eye, vec3 target) {
    viewInvMatrix = lookAt(eye, target, {0, -1, 0});
    viewMatrix = inverse(viewInvMatrix);
    float fy = static_cast<float>(1.0 / std::tan(75.0 * 0.5 * std::numbers::pi / 180.0));
    projMatrix = identity();
    projMatrix[0] = fy / (1280.0f / 720.0f);
    projMatrix[5] = fy;
    projMatrix[10] = (NearPlane + FarPlane) / (NearPlane - FarPlane);
    projMatrix[11] = -1;
    projMatrix[14] = 2 * FarPlane * NearPlane / (NearPlane - FarPlane);
    projMatrix[15] = 0;
    viewProjMatrix = multiply(projMatrix, viewMatrix);
    f.eye = eye;
    f.setFromViewProj();
}

class FrustumTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetFrameMatrices();
        // Eye at the origin looking down +z.
        setView(view, {0, 0, 0}, {0, 0, 1000});
    }
    Frustum view;
};

// A 200-unit square at z = 1000, wound so that its side planes face inward.
struct Portal {
    vec3 corners[4];
    vec3 normal;
};
Portal squareAt(float cx, float cy, float z, float half) {
    return {{{cx + half, cy - half, z},
             {cx + half, cy + half, z},
             {cx - half, cy + half, z},
             {cx - half, cy - half, z}},
            {0, 0, -1}};
}

bool samePlanes(const Frustum& a, const Frustum& b) {
    return a.planeCount == b.planeCount && a.firstPlane == b.firstPlane &&
           std::memcmp(a.planes, b.planes, sizeof a.planes) == 0;
}

TEST_F(FrustumTest, ViewPlanesAreUnitLengthAndBoundTheView) {
    EXPECT_EQ(view.planeCount, 5);
    EXPECT_EQ(view.firstPlane, 0);
    for (int i = 0; i < 5; ++i) {
        vec4 p = view.planes[i];
        EXPECT_NEAR(length(vec3{p.x, p.y, p.z}), 1.0f, 1e-6f) << i;
        // Every plane holds the point straight ahead.
        EXPECT_GT(planeDistance(p, {0, 0, 5000}), 0.0f) << i;
    }
    // Slot 0 is the far plane, at 100 sectors.
    EXPECT_NEAR(planeDistance(view.planes[0], {0, 0, FarPlane}), 0.0f, 2.0f);
    EXPECT_LT(planeDistance(view.planes[0], {0, 0, FarPlane + 100}), 0.0f);
    // The side planes pass through the eye.
    for (int i = 1; i < 5; ++i) EXPECT_NEAR(view.planes[i].w, 0.0f, 1e-3f) << i;
}

TEST_F(FrustumTest, PortalFacingAwayIsRejectedBeforeClipping) {
    Portal p = squareAt(0, 0, 1000, 100);
    Frustum before = view;
    EXPECT_FALSE(view.clipPortal(p.corners, -p.normal));  // corners in view, but seen from behind
    EXPECT_TRUE(samePlanes(view, before));

    // Edge-on (distance exactly 0) is not "facing away": it goes on to clipping.
    Frustum edgeOn = view;
    vec3 sideways[4] = {{0, -100, 900}, {0, 100, 900}, {0, 100, 1100}, {0, -100, 1100}};
    edgeOn.clipPortal(sideways, {1, 0, 0});
    EXPECT_FALSE(samePlanes(edgeOn, before));
}

TEST_F(FrustumTest, PortalInsideTheViewKeepsItsFourCorners) {
    Portal p = squareAt(50, -30, 1000, 100);
    vec4 far = view.planes[0];
    ASSERT_TRUE(view.clipPortal(p.corners, p.normal));
    EXPECT_EQ(view.planeCount, 5);
    EXPECT_EQ(std::memcmp(&view.planes[0], &far, sizeof far), 0);
    for (int i = 1; i <= 4; ++i) {
        vec4 plane = view.planes[i];
        EXPECT_NEAR(planeDistance(plane, view.eye), 0.0f, 1e-3f) << i;
        EXPECT_NEAR(planeDistance(plane, p.corners[i - 1]), 0.0f, 0.05f) << i;
        EXPECT_NEAR(planeDistance(plane, p.corners[i % 4]), 0.0f, 0.05f) << i;
        EXPECT_GT(planeDistance(plane, {50, -30, 1000}), 0.0f) << i;
    }
    // Seen through the opening: something behind it is visible, something
    // beside it (but inside the full view) is not.
    EXPECT_TRUE(view.isBoxVisible({40, -40, 3000}, {60, -20, 3100}));
    EXPECT_FALSE(view.isBoxVisible({500, -40, 3000}, {520, -20, 3100}));
}

TEST_F(FrustumTest, PortalCutByTheViewEdgeIsNarrowedToTheVisiblePart) {
    // Straddles the right edge of the view (x = w): the opening becomes the
    // half inside it. Twice as far away, it spans x from 2 * edge - 400 to
    // 2 * edge; beside it, still inside the full view, nothing is seen.
    float edge = 1000.0f / view.planes[2].x * -view.planes[2].z;  // x where slot 2 meets z = 1000
    Portal p = squareAt(edge, 0, 1000, 200);
    ASSERT_TRUE(view.clipPortal(p.corners, p.normal));
    EXPECT_EQ(view.planeCount, 5);
    EXPECT_TRUE(view.isBoxVisible({2 * edge - 60, -10, 2000}, {2 * edge - 50, 10, 2010}));
    EXPECT_FALSE(view.isBoxVisible({2 * edge - 600, -10, 2000}, {2 * edge - 590, 10, 2010}));
}

TEST_F(FrustumTest, PortalOutsideTheViewIsClippedAway) {
    Portal p = squareAt(5000, 0, 1000, 100);
    EXPECT_FALSE(view.clipPortal(p.corners, p.normal));
    EXPECT_EQ(view.planeCount, 1);
    EXPECT_FALSE(view.isBoxVisible({-10, -10, 2000}, {10, 10, 2010}));
}

TEST_F(FrustumTest, SliverOfTwoVerticesGivesNoOpening) {
    // Sutherland-Hodgman turns a quadrilateral into 0 or at least 3 vertices,
    // so a two-vertex sliver only reaches narrowing from outside the clip.
    Frustum before = view;
    ClipPolygon sliver;
    sliver.count = 2;
    sliver.vertices[0] = {0, 0, 1000};
    sliver.vertices[1] = {10, 0, 1000};
    view.narrowToPolygon(sliver);
    EXPECT_EQ(view.planeCount, 3);
    EXPECT_EQ(std::memcmp(view.planes, before.planes, sizeof view.planes), 0);
    EXPECT_FALSE(view.isBoxVisible({-10, -10, 2000}, {10, 10, 2010}));
}

TEST(ClipByPlane, SquareAcrossAPlaneGainsTwoPointsAndKeepsNearCorners) {
    const vec4 xPositive{1, 0, 0, 0};
    struct Case {
        const char* name;
        int inCount;
        vec3 in[4];
        int outCount;
        vec3 out[6];
    } cases[] = {
        {"square across x = 0",
         4,
         {{10, 0, 0}, {10, 10, 0}, {-10, 10, 0}, {-10, 0, 0}},
         4,
         {{10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}}},
        {"corner half a unit behind stays",
         4,
         {{10, 0, 0}, {10, 10, 0}, {-0.5f, 10, 0}, {-0.5f, 0, 0}},
         4,
         {{10, 0, 0}, {10, 10, 0}, {-0.5f, 10, 0}, {-0.5f, 0, 0}}},
        {"corner a whole unit behind goes",
         4,
         {{10, 0, 0}, {10, 10, 0}, {-1, 10, 0}, {-1, 0, 0}},
         4,
         {{10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}}},
        {"wholly inside",
         4,
         {{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}},
         4,
         {{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}}},
        {"wholly outside", 4, {{-5, 0, 0}, {-2, 0, 0}, {-2, 1, 0}, {-5, 1, 0}}, 0, {}},
        {"one corner in",
         4,
         {{8, 0, 0}, {-8, 8, 0}, {-8, 0, 0}, {-8, -8, 0}},
         3,
         {{8, 0, 0}, {0, 4, 0}, {0, -4, 0}}},
        // The last edge's crossing lies beyond the kept corner, outside the
        // square; the corner stands for it.
        {"corner kept behind, next far behind",
         4,
         {{10, 0, 0}, {10, 10, 0}, {-0.5f, 10, 0}, {-20, 0, 0}},
         4,
         {{10, 0, 0}, {10, 10, 0}, {-0.5f, 10, 0}, {0, 0, 0}}},
        {"empty stays empty", 0, {}, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClipPolygon in, out;
        out.count = 99;
        in.count = c.inCount;
        for (int i = 0; i < c.inCount; ++i) in.vertices[i] = c.in[i];
        clipByPlane(in, out, xPositive);
        ASSERT_EQ(out.count, c.outCount);
        for (int i = 0; i < c.outCount; ++i) {
            EXPECT_EQ(out.vertices[i], c.out[i])
                << i << ": " << out.vertices[i].x << ", " << out.vertices[i].y;
        }
    }
}

TEST_F(FrustumTest, BoxesAgainstTheView) {
    struct Case {
        const char* name;
        vec3 min, max;
        bool visible;
    } cases[] = {
        {"ahead", {-100, -100, 1000}, {100, 100, 1200}, true},
        {"around the eye", {-10, -10, -10}, {10, 10, 10}, true},
        // No near plane: behind the eye the side planes cross over, and a box
        // wider than that mirrored cone has corners inside every one of them.
        {"behind the eye, across the axis", {-500, -500, -300}, {500, 500, -200}, true},
        {"behind the eye, off to the side", {2000, -100, -300}, {2100, 100, -200}, false},
        {"left of the view", {-5000, -10, 1000}, {-4000, 10, 1010}, false},
        {"above the view", {-10, -5000, 1000}, {10, -4000, 1010}, false},
        {"beyond the far plane", {-10, -10, FarPlane + 10}, {10, 10, FarPlane + 20}, false},
        {"touching the right plane", {0, 0, 0}, {0, 0, 0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(view.isBoxVisible(c.min, c.max), c.visible);
        modelMatrix = identity();
        EXPECT_EQ(view.isModelBoxVisible(c.min, c.max), c.visible);
        EXPECT_EQ(view.firstPlane, 0);
        EXPECT_EQ(view.planeCount, 5);
    }
}

TEST_F(FrustumTest, ModelBoxIsMovedByTheModelMatrix) {
    // A unit box along the model's +x axis; the model is turned a quarter
    // to the right and placed at (0, 0, 3000), so the box ends up at z < 3000
    // or z > 3000 depending on the turn, and off to the left when moved aside.
    vec3 lo{400, -50, -50}, hi{600, 50, 50};
    struct Case {
        const char* name;
        vec3 at;
        float turn;
    } cases[] = {
        {"ahead, unturned", {0, 0, 3000}, 0},          {"ahead, quarter turn", {0, 0, 3000}, PI / 2},
        {"far to the left", {-9000, 0, 3000}, PI / 2}, {"behind, off to the side", {3000, 0, -2000}, -PI / 2},
        {"near the right edge", {1800, 0, 1200}, PI},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        modelMatrix = identity();
        modelMatrix.translate(c.at);
        modelMatrix.rotateY(c.turn);
        // The world box of a quarter-turned box is the box of its moved corners.
        vec3 a = transformPoint(modelMatrix, lo), b = transformPoint(modelMatrix, hi);
        vec3 wmin{std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
        vec3 wmax{std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
        bool want = view.isBoxVisible(wmin, wmax);
        EXPECT_EQ(view.isModelBoxVisible(lo, hi), want);
        EXPECT_EQ(view.firstPlane, 0);
    }
}

// A frustum narrowed to a regular polygon with as many edges as the store
// holds, looking down +z from the origin.
std::unique_ptr<Frustum> fullFrustum() {
    auto f = std::make_unique<Frustum>();
    f->eye = {0, 0, 0};
    f->planes[0] = {0, 0, -1, FarPlane};
    f->planeCount = 1;
    ClipPolygon ring;
    ring.count = FrustumMaxPlanes - 1;
    for (int i = 0; i < ring.count; ++i) {
        double a = 2 * std::numbers::pi * i / ring.count;
        ring.vertices[i] = {static_cast<float>(500 * std::cos(a)), static_cast<float>(500 * std::sin(a)),
                            1000};
    }
    f->narrowToPolygon(ring);
    return f;
}

TEST(FrustumLimits, WorstCaseClipStaysInsideTheStores) {
    // The frustum lives on the heap at its exact size, so a write past its
    // plane store is caught by the address sanitizer.
    std::unique_ptr<Frustum> f = fullFrustum();
    ASSERT_EQ(f->planeCount, FrustumMaxPlanes);

    // A square slightly smaller than the ring, turned so that its four edges
    // and all the ring's edges bound the opening: the most vertices a clip of
    // a quadrilateral can give.
    vec3 corners[4];
    for (int i = 0; i < 4; ++i) {
        double a = std::numbers::pi / 4 + std::numbers::pi / 2 * i + 0.05;
        corners[i] = {static_cast<float>(690 * std::cos(a)), static_cast<float>(690 * std::sin(a)), 1000};
    }
    ClipPolygon polys[2];
    polys[0].count = 4;
    for (int i = 0; i < 4; ++i) polys[0].vertices[i] = corners[i];
    int cur = 0;
    for (int slot = 1; slot < f->planeCount; ++slot, cur = 1 - cur) {
        clipByPlane(polys[cur], polys[1 - cur], f->planes[slot]);
    }
    EXPECT_GT(polys[cur].count, FrustumMaxPlanes - 1);
    EXPECT_LE(polys[cur].count, ClipPolygonMaxVertices);

    // Too many edges to hold: the opening keeps the frustum it was cut from.
    Frustum before = *f;
    EXPECT_TRUE(f->clipPortal(corners, {0, 0, -1}));
    EXPECT_TRUE(samePlanes(*f, before));

    // The model-box test writes a second copy of all twenty planes.
    modelMatrix = identity();
    modelMatrix.translate({0, 0, 2000});
    EXPECT_TRUE(f->isModelBoxVisible({-10, -10, -10}, {10, 10, 10}));
    EXPECT_FALSE(f->isModelBoxVisible({4000, -10, -10}, {4010, 10, 10}));
    EXPECT_EQ(f->firstPlane, 0);
}

TEST(FrustumLimits, ClipOfAFullPolygonIsBounded) {
    // A zig-zag across the plane, already at capacity: every edge changes
    // side, which would need far more room than the store has.
    ClipPolygon in, out;
    in.count = ClipPolygonMaxVertices;
    for (int i = 0; i < in.count; ++i) in.vertices[i] = {(i % 2) ? -10.0f : 10.0f, float(i), 0};
    clipByPlane(in, out, {1, 0, 0, 0});
    EXPECT_EQ(out.count, ClipPolygonMaxVertices);
    EXPECT_EQ(out.vertices[0], in.vertices[0]);
}

}  // namespace
