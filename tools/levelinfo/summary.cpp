/*
 * Turns a loaded level into the inspector's two outputs, a readable text and one JSON object on a
 * single line. levelText and levelJson each build one string from front to back, then append the
 * solid objects and the key holes and goal, which other modules format. Both get their sample
 * details from describeSamples, so a sample that will not play is reported in both. The level is
 * only read, and the helpers share no state between calls.
 */
#include "tools/levelinfo/summary.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "entity/sample.h"
#include "sound/sound_info.h"
#include "tools/levelinfo/key_holes.h"
#include "tools/levelinfo/solid_objects.h"

namespace {

using Count = std::pair<const char*, uint64_t>;

// The element count of every kept block, in file order, as the file gives
// them: records, words or bytes, and the file's items without the spare slots.
std::vector<Count> blockCounts(const LevelData& l) {
    // levelJson writes these names as its keys, so renaming one changes what a script has to look
    // up. Tiles and items use the level's own counters instead of a vector's size.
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

// The names become the keys of each roomList entry, in this order. Sizes are cast to a signed type
// because they share the list with coordinates, which can be negative.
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

// Only exactly 1 takes the singular: 0 gives "0 rooms", 1 gives "1 room".
std::string plural(uint64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Every sample, opened as the game would play it.
std::vector<SoundDescription> describeSamples(const LevelData& l) {
    std::vector<SoundDescription> samples;
    // The result has one entry per sample offset, failed ones included, so an entry's position is
    // the sample's number in both outputs.
    for (uint32_t i = 0; i < l.sampleOffsets.size(); ++i)
        samples.push_back(describeSound(std::make_unique<Reader>(sampleReader(l, i))));
    return samples;
}

std::string sampleLine(size_t index, const SoundDescription& d) {
    std::string out = "  sample " + std::to_string(index) + ": ";
    // A non-empty problem marks a sample that cannot be played. The line ends there, since format,
    // rate and length are only reported for a sample that plays.
    if (!d.problem.empty()) return out + "will not play: " + d.problem + "\n";
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f s", d.seconds());
    out += d.format + ", " + std::to_string(d.sampleRate) + " Hz, " + channelsName(d.channels) + ", " +
           plural(static_cast<uint64_t>(d.frames), "frame", "frames") + " (" + seconds + ")";
    // One stream is the normal case and goes unmentioned; the JSON gives the number for every
    // sample that plays.
    if (d.streams > 1) out += ", " + std::to_string(d.streams) + " chained streams";
    return out + "\n";
}

std::string jsonText(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string sampleJson(const SoundDescription& d) {
    // A script has to test "plays" first, because the other keys differ between the two forms.
    if (!d.problem.empty()) return "{\"plays\": false, \"problem\": " + jsonText(d.problem) + "}";
    return "{\"plays\": true, \"format\": " + jsonText(d.format) +
           ", \"rate\": " + std::to_string(d.sampleRate) + ", \"channels\": " + std::to_string(d.channels) +
           ", \"frames\": " + std::to_string(d.frames) + ", \"streams\": " + std::to_string(d.streams) + "}";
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
           plural(l.sampleOffsets.size(), "sample", "samples") + " (" + std::to_string(l.sampleData.size()) +
           " bytes)\n";
    for (size_t i = 0; i < l.rooms.size(); ++i) {
        const Room& r = l.rooms[i];
        // Quads and triangles are added up as faces here, while the JSON keeps them apart. Water
        // is named only when the room has that flag.
        out += "  room " + std::to_string(i) + ": at (" + std::to_string(r.info.x) + ", " +
               std::to_string(r.info.z) + "), y " + std::to_string(r.info.yTop) + " to " +
               std::to_string(r.info.yBottom) + ", " + std::to_string(r.xSectors) + " x " +
               std::to_string(r.zSectors) + " sectors, " +
               plural(r.quads.size() + r.triangles.size(), "face", "faces") + ", " +
               plural(r.portals.size(), "portal", "portals") + ((r.flags & RoomFlagWater) ? ", water" : "") +
               "\n";
    }
    auto samples = describeSamples(l);
    size_t silent = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        out += sampleLine(i, samples[i]);
        // The comparison adds 1 for a sample with a problem and 0 otherwise, and the closing line
        // appears only when the sum is not zero.
        silent += !samples[i].problem.empty();
    }
    if (silent)
        out += "  " + std::to_string(silent) + " of " + plural(samples.size(), "sample", "samples") +
               " will not play\n";
    out += solidObjectsText(l);
    out += keyHolesAndGoalText(l);
    return out;
}

std::string levelJson(const LevelData& l) {
    std::string out = "{\"version\": " + std::to_string(l.version);
    // "version" is already written, so each count can start with a comma without a check for the
    // first one.
    for (const auto& [name, count] : blockCounts(l))
        out += ", \"" + std::string(name) + "\": " + std::to_string(count);
    out += ", \"roomList\": [";
    for (size_t i = 0; i < l.rooms.size(); ++i) {
        out += i ? ", {" : "{";
        bool first = true;
        // The flag starts afresh for each room, so the first key of an object gets no comma before
        // it.
        for (const auto& [name, value] : roomFields(l.rooms[i])) {
            out += (first ? "\"" : ", \"") + std::string(name) + "\": " + std::to_string(value);
            first = false;
        }
        out += "}";
    }
    out += "], \"sampleList\": [";
    auto samples = describeSamples(l);
    for (size_t i = 0; i < samples.size(); ++i) out += (i ? ", " : "") + sampleJson(samples[i]);
    // solidObjectsJson returns only an array, so its key is written here, while
    // keyHolesAndGoalJson is put in without one and has to bring its own keys.
    out += "], \"solidObjects\": " + solidObjectsJson(l) + ", " + keyHolesAndGoalJson(l) + "}\n";
    return out;
}
