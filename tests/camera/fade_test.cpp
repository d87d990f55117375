// The renderer's side of the camera's fade: the Item the camera names is
// drawn with the opacity it gives, blended over what lies behind it, and not
// at all at 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "app/draw_frame.h"
#include "camera/camera.h"
#include "player/player_actor.h"
#include "tests/camera/camera_play.h"
#include "tests/camera/kit_levels.h"

namespace {

using namespace kitlevels;

// No step is played between the four draws, so the pictures differ only by the opacity and the
// hidden flag.
TEST(OwnerFade, TheNamedItemIsDrawnWithTheCamerasOpacity) {
    std::unique_ptr<World> w = playWorld(hall({2560, 0, 2560}, 0), true);
    ASSERT_TRUE(w);
    // Steps without input give the camera time to settle at its full distance, where the opacity
    // is 1.
    playHolds(*w, {{60, {}}}, [](int32_t, const Picture*) {});
    Item& player = w->level.items[static_cast<size_t>(w->player->itemIndex)];
    ASSERT_EQ(w->fadedItem, w->player->itemIndex) << "the camera names its owner";
    ASSERT_EQ(w->fadedOpacity, 1.0f) << "from 1280 away the owner is solid";

    auto draw = [&](float opacity, bool hidden) {
        w->fadedOpacity = opacity;
        uint16_t flags = player.flags;
        if (hidden) player.flags |= ItemFlagHidden;
        drawFrame(w.get(), PlayWidth, PlayHeight);
        // The flags go back after each draw, or the hidden one would leak into the next picture.
        player.flags = flags;
        return readPicture(PlayWidth, PlayHeight);
    };
    Picture solid = draw(1.0f, false), half = draw(0.5f, false), none = draw(0.0f, false),
            without = draw(1.0f, true);
    EXPECT_EQ(none.rgba, without.rgba) << "at 0 the owner is not drawn";
    ASSERT_NE(solid.rgba, without.rgba) << "the owner is in the picture";
    int32_t between = 0, changed = 0;
    for (size_t i = 0; i < solid.rgba.size(); ++i) {
        int a = solid.rgba[i], b = half.rgba[i], c = without.rgba[i];
        // Works on single colour bytes; those the owner does not change say nothing about
        // blending.
        if (a == c) continue;
        ++changed;
        // With 200 solid and 100 behind, a half value of 150 passes and 200 fails as unfaded. The
        // 2 allows for rounding.
        if (b >= std::min(a, c) - 2 && b <= std::max(a, c) + 2 && b != a) ++between;
    }
    EXPECT_GT(between, changed * 9 / 10) << "half way: the owner blended over the room behind it";
}

}  // namespace
