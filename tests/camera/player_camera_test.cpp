// The camera as the World binds it: following the real player's view point.
#include <gtest/gtest.h>

#include "camera/camera.h"
#include "core/frame_state.h"
#include "core/input_state.h"
#include "tests/player/player_fixture.h"

namespace {

TEST(CameraWithPlayer, FollowsThePlayersViewPointAsItRuns) {
    PlayerLevel p;
    p.kit.addRoom(makeRoom(0, 0, 5, 16, 0, -16));
    p.addItem(TypePlayer, 0, 2560, 0, 3072);
    PlayerScenario s(p);
    ASSERT_TRUE(s.world);
    World& w = *s.world;
    ASSERT_NE(w.camera, nullptr);
    Camera& c = *worldCamera(w);
    ASSERT_EQ(c.owner, &s.player()) << "bound to the World's player";
    ASSERT_EQ(w.activeCamera, &c);

    auto turn = [&](bool forward) {
        resetInputState();
        InputState.down[KeyW] = forward;
        frameStep = 1.0f / 30.0f;
        w.updateActors();  // the player, then the camera
        vec3 pivot;
        s.player().getViewPivot(pivot);
        EXPECT_EQ(c.target, s.player().position + pivot);
        EXPECT_LT(pivot.y, 0.0f) << "the view point is above the feet";
    };
    for (int i = 0; i < 40; ++i) turn(true);
    EXPECT_GT(s.player().position.z, 3072.0f + 500.0f) << "the player ran";
    EXPECT_LT(c.position.z, s.player().position.z) << "the eye trails behind";
    for (int i = 0; i < 150; ++i) turn(false);

    // Standing again: the eye has settled 1280 behind the view point.
    vec3 behind = c.target - vec3{0, 0, 1280};
    EXPECT_LT(length(c.position - behind), 1.0f);
    EXPECT_EQ(c.getRoom(), 0);
    resetInputState();
}

}  // namespace
