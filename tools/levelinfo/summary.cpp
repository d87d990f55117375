#include "tools/levelinfo/summary.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/levelinfo/solid_objects.h"

namespace {

using Count = std::pair<const char*, uint64_t>;

// The element count of every kept block, in file order, as the file gives
// them: records, words or bytes, and the file's items without the spare slots.
std::vector<Count> blockCounts(const LevelData& l) {
    return {
        {"tiles", l.tileCount},
        {"rooms", l.rooms.size()},
        {"floorData", l.floorData.size()},
        {"meshData", l.meshData.size()},
        {"meshOffsets", l.meshOffsets.size()},
        {"animations", l.animations.size()},
        {"stateChanges", l.stateChanges.size()},
        {"animRanges", l.animRanges.size()},
        {"animCommands", l.animCommands.size()},
        {"meshTree", l.meshTree.size()},
        {"frameData", l.frameData.size()},
        {"models", l.models.size()},
        {"staticMeshes", l.staticMeshes.size()},
        {"objectTextures", l.objectTextures.size()},
        {"spriteTextures", l.spriteTextures.size()},
        {"spriteSequences", l.spriteSequences.size()},
        {"cameraSpots", l.cameraSpots.size()},
        {"animTextureData", l.animTextureData.size()},
        {"items", l.itemCount},
        {"soundInfos", l.soundInfos.size()},
        {"sampleData", l.sampleData.size()},
        {"sampleOffsets", l.sampleOffsets.size()},
    };
}

std::vector<std::pair<const char*, int64_t>> roomFields(const Room& r) {
    return {
        {"x", r.info.x},
        {"z", r.info.z},
        {"yBottom", r.info.yBottom},
        {"yTop", r.info.yTop},
        {"vertices", static_cast<int64_t>(r.vertices.size())},
        {"quads", static_cast<int64_t>(r.quads.size())},
        {"triangles", static_cast<int64_t>(r.triangles.size())},
        {"sprites", static_cast<int64_t>(r.sprites.size())},
        {"portals", static_cast<int64_t>(r.portals.size())},
        {"xSectors", r.xSectors},
        {"zSectors", r.zSectors},
        {"ambient", r.ambient},
        {"lights", static_cast<int64_t>(r.lights.size())},
        {"statics", static_cast<int64_t>(r.statics.size())},
        {"flags", r.flags},
    };
}

std::string plural(uint64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string levelText(const char* fileName, const LevelData& l) {
    std::string out = std::string(fileName) + ": level version " + std::to_string(l.version) + "\n";
    out += "  " + plural(l.rooms.size(), "room", "rooms") + ", " +
           plural(l.tileCount, "texture tile", "texture tiles") + ", " +
           plural(l.objectTextures.size(), "object texture", "object textures") + ", " +
           plural(l.spriteTextures.size(), "sprite texture", "sprite textures") + "\n";
    out += "  " + plural(l.meshOffsets.size(), "mesh", "meshes") + ", " +
           plural(l.models.size(), "model", "models") + ", " +
           plural(l.animations.size(), "animation", "animations") + ", " +
           plural(l.staticMeshes.size(), "static mesh", "static meshes") + ", " +
           plural(l.spriteSequences.size(), "sprite sequence", "sprite sequences") + "\n";
    out += "  " + plural(l.itemCount, "item", "items") + ", " +
           plural(l.cameraSpots.size(), "camera spot", "camera spots") + ", " +
           plural(l.soundInfos.size(), "sound", "sounds") + " from " +
           plural(l.sampleOffsets.size(), "sample", "samples") + " (" +
           std::to_string(l.sampleData.size()) + " bytes)\n";
    for (size_t i = 0; i < l.rooms.size(); ++i) {
        const Room& r = l.rooms[i];
        out += "  room " + std::to_string(i) + ": at (" + std::to_string(r.info.x) + ", " +
               std::to_string(r.info.z) + "), y " + std::to_string(r.info.yTop) + " to " +
               std::to_string(r.info.yBottom) + ", " + std::to_string(r.xSectors) + " x " +
               std::to_string(r.zSectors) + " sectors, " +
               plural(r.quads.size() + r.triangles.size(), "face", "faces") + ", " +
               plural(r.portals.size(), "portal", "portals") +
               ((r.flags & RoomFlagWater) ? ", water" : "") + "\n";
    }
    out += solidObjectsText(l);
    return out;
}

std::string levelJson(const LevelData& l) {
    std::string out = "{\"version\": " + std::to_string(l.version);
    for (const auto& [name, count] : blockCounts(l))
        out += ", \"" + std::string(name) + "\": " + std::to_string(count);
    out += ", \"roomList\": [";
    for (size_t i = 0; i < l.rooms.size(); ++i) {
        out += i ? ", {" : "{";
        bool first = true;
        for (const auto& [name, value] : roomFields(l.rooms[i])) {
            out += (first ? "\"" : ", \"") + std::string(name) + "\": " + std::to_string(value);
            first = false;
        }
        out += "}";
    }
    out += "], \"solidObjects\": " + solidObjectsJson(l) + "}\n";
    return out;
}
