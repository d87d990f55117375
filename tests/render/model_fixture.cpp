/*
 * Builds a small level in memory around one item, its model and a single animation, with the key
 * frames' x offsets taken from the caller's shape.
 */
#include "tests/render/model_fixture.h"

#include "tests/render/fixtures.h"

LevelData modelLevel(const ModelLevel& shape) {
    LevelData l = baseLevel();
    l.rooms[0] = emptyRoom(0, 0, 4, 4, 0, 4096);
    addFloor(l.rooms[0], 0, 0);
    l.meshOffsets = {appendMesh(l.meshData, whiteSquare(shape.meshShiftX))};
    Model m;
    m.id = static_cast<uint32_t>(shape.type);
    m.meshCount = 1;
    m.firstMesh = 0;
    m.meshTree = 0;  // no tree: one mesh
    m.animation = 0;
    l.models = {m};
    Animation a;
    a.frameOffset = 0;
    a.frameRate = 1;
    a.firstFrame = 0;
    a.lastFrame = 2;
    l.animations = {a};
    for (int16_t x : shape.keyOffsetsX) {
        // Six words of box, then the offset with x first, the rest zero: 12 words, so each key
        // takes 24 bytes.
        const int16_t frame[12] = {-400, 400, -400, 400, -400, 400, x, 0, 0, 0, 0, 0};
        for (int16_t w : frame) l.frameData.push_back(static_cast<uint16_t>(w));
    }
    Item item;
    item.type = shape.type;
    item.room = 0;
    item.x = 2048;
    item.y = 0;
    item.z = 2048;
    item.intensity = -1;
    l.items = {item};
    l.itemCount = 1;
    return l;
}
