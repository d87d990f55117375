#include <gtest/gtest.h>

#include "app/draw_frame.h"
#include "camera/camera.h"
#include "core/frame_state.h"
#include "render/draw.h"
#include "tests/render/fixtures.h"
#include "tests/render/gl_context.h"
#include "tests/render/scene.h"

namespace {

// The whole picture as the main loop makes it: clear, viewport and blending,
// then the camera's view and the room walk from the camera's room. A level
// without a player has the camera look along +z from the middle of room 0,
// so its floor fills the lower part of the picture.
TEST(DrawFrame, DrawsFromTheCamera) {
    LevelData l = baseLevel();
    l.rooms[0] = emptyRoom(0, 0, 4, 8, 0, 2048);
    addFloor(l.rooms[0], 0, 0);
    auto w = gpuWorld(l);
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->camera);
    drawFrame(w.get(), TestWidth, TestHeight);
    Picture p = readPicture(TestWidth, TestHeight);
    keep(p, "frame");
    EXPECT_GT(average(p, TestWidth / 2, TestHeight - 10).r, 200);
    EXPECT_LT(average(p, TestWidth / 2, 10).r, 5);
    EXPECT_TRUE(w->level.rooms[0].flags & RoomFlagDrawn);
}

}  // namespace
