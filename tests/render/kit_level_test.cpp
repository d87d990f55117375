#include <gtest/gtest.h>

#include "tests/render/gl_context.h"
#include "tests/render/scene.h"
#include "tools/levelkit/builder.h"
#include "tools/levelkit/texture.h"

namespace {

// Two box rooms of the level kit side by side, joined where they touch,
// seen from inside the first towards the second: every pixel shows a wall,
// floor or ceiling (the kit winds its faces to be seen from inside), and the
// walk goes through the opening into the second room.
TEST(KitLevel, ClosedRoomsShowEveryPixel) {
    LevelBuilder kit;
    kit.setPalette(kitPalette());
    kit.addTile(materialTile({Material::Stone, Material::Brick, Material::Wood, Material::Metal}));
    for (int cell = 0; cell < 4; ++cell) kit.addObjectTexture(cellTexture(0, cell));
    RoomGrid a = boxGrid(0, 0, 5, 5, 0, -8);
    a.floorTexture = 0;
    a.ceilingTexture = 1;
    a.wallTexture = 2;
    RoomGrid b = boxGrid(3072, 0, 5, 5, 0, -8);  // its first column over a's last inside one
    b.floorTexture = b.ceilingTexture = b.wallTexture = 3;
    int32_t ra = kit.addRoom(a), rb = kit.addRoom(b);
    ASSERT_GT(kit.connect(ra, rb), 0);
    auto w = gpuWorld(kit.build());
    ASSERT_TRUE(w);
    for (float yaw : {0.0f, 1.0f, 2.0f, 3.0f}) {  // quarter turns from looking along +x
        vec3 eye{2560, -1024, 2560};
        vec3 ahead{cosFloat(yaw * PI / 2), 0, sinFloat(yaw * PI / 2)};
        Picture p = drawView(*w, eye, eye + ahead * 1000.0f, {0, -1, 0}, ra);
        if (yaw == 0.0f) keep(p, "kit_rooms");
        int black = 0;
        for (int32_t y = 0; y < p.height; ++y)
            for (int32_t x = 0; x < p.width; ++x)
                if (p.at(x, y)[0] + p.at(x, y)[1] + p.at(x, y)[2] < 6) ++black;
        EXPECT_EQ(black, 0) << "yaw " << yaw;
        if (yaw == 0.0f) {
            EXPECT_TRUE(w->level.rooms[static_cast<size_t>(rb)].flags & RoomFlagDrawn);
        }
    }
}

}  // namespace
