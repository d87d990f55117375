/*
 * Finds the Items that are solid for the player and prints their starting boxes as text or JSON.
 * Both printers take their list from solidItems, which walks the level's counted Items in order,
 * keeps those with a solid actor class and a model, and calls startingBox for each. The two
 * outputs therefore agree on which Items appear, in what order and with which box.
 */
#include "tools/levelinfo/solid_objects.h"

#include <cstdint>
#include <vector>

#include "entity/keyframe.h"
#include "level/ids.h"

namespace {

struct SolidItem {
    uint32_t index;
    const Item* item;
    BoundingBox box;  // in the world, as the actor starts out
};

}  // namespace

// What the actor's getBoundingBox gives before its first update.
BoundingBox startingBox(const LevelData& level, const Item& it) {
    // modelIndex counts from 1, so model 0 is stored as 1. A value of 0 would wrap to a huge index
    // here, which is why solidItems drops such Items first.
    const Model& model = level.models[static_cast<size_t>(it.modelIndex - 1)];
    vec3 at{static_cast<float>(it.x), static_cast<float>(it.y), static_cast<float>(it.z)};
    BoundingBox box{at, at};
    // Without a usable animation or key frame the box stays a single point at the Item.
    if (model.animation >= level.animations.size()) return box;
    const uint16_t* frame = keyFrame(level, level.animations[model.animation], 0, model.meshCount);
    if (!frame) return box;
    box = keyFrameBox(frame);
    // 16384 angle units make a quarter turn, so 16384 and 20000 both give 1. The turn comes before
    // the shift because the frame's box is relative to the Item.
    rotateQuarterTurns(box, it.angle >> 14);
    box.min += at;
    box.max += at;
    return box;
}

namespace {

std::vector<SolidItem> solidItems(const LevelData& level) {
    std::vector<SolidItem> out;
    for (uint32_t i = 0; i < level.itemCount; ++i) {
        const Item& it = level.items[i];
        if (!isSolidActorClass(actorClassForType(it.type)) || it.modelIndex <= 0) continue;
        out.push_back({i, &it, startingBox(level, it)});
    }
    return out;
}

// The cast cuts the fraction towards zero, so -10.7 prints as -10.
std::string whole(float v) { return std::to_string(static_cast<int64_t>(v)); }

}  // namespace

std::string solidObjectsText(const LevelData& level) {
    std::vector<SolidItem> items = solidItems(level);
    if (items.empty()) return "";
    std::string out = "  solid for the player: " + std::to_string(items.size()) +
                      (items.size() == 1 ? " object\n" : " objects\n");
    for (const SolidItem& s : items) {
        const BoundingBox& b = s.box;
        out += "    item " + std::to_string(s.index) + ": type " + std::to_string(s.item->type) +
               " in room " + std::to_string(s.item->room) + ", x " + whole(b.min.x) + " to " +
               whole(b.max.x) + ", y " + whole(b.min.y) + " to " + whole(b.max.y) + ", z " + whole(b.min.z) +
               " to " + whole(b.max.z) + "\n";
    }
    return out;
}

std::string solidObjectsJson(const LevelData& level) {
    std::string out = "[";
    for (const SolidItem& s : solidItems(level)) {
        const BoundingBox& b = s.box;
        out += (out.size() > 1 ? ", " : "") + std::string("{\"index\": ") + std::to_string(s.index) +
               ", \"type\": " + std::to_string(s.item->type) + ", \"room\": " + std::to_string(s.item->room) +
               ", \"box\": [" + whole(b.min.x) + ", " + whole(b.min.y) + ", " + whole(b.min.z) + ", " +
               whole(b.max.x) + ", " + whole(b.max.y) + ", " + whole(b.max.z) + "]}";
    }
    return out + "]";
}
