/*
 * Detects a rewritten level file and helps move play from the old World to a new one.
 * LevelFileWatch compares file stamps between looks: call start first, then changed regularly, and
 * settle after each reported change, or every later look at the unchanged file reports it again.
 * carryOverPlace needs both Worlds alive, and stopLevelSounds must run before the old level's
 * samples are freed.
 */
#include "app/level_watch.h"

#include <filesystem>
#include <system_error>

#include "camera/camera.h"
#include "entity/world.h"
#include "level/floor.h"
#include "player/player_actor.h"
#include "sound/mixer.h"

namespace {

// The sector under p in room, when p lies inside the room's grid and the
// sector is open: floor and ceiling there. False otherwise.
bool openSectorAt(const LevelData& level, int32_t room, vec3 p, FloorSample& s) {
    // The room number comes from the old level, and the new one may have fewer rooms.
    if (room < 0 || static_cast<size_t>(room) >= level.rooms.size()) return false;
    const Room& r = level.rooms[static_cast<size_t>(room)];
    float x0 = static_cast<float>(r.info.x), z0 = static_cast<float>(r.info.z);
    if (p.x < x0 || p.z < z0 || p.x >= x0 + r.xSectors * SectorSize || p.z >= z0 + r.zSectors * SectorSize)
        return false;
    sampleFloor(level, room, static_cast<int32_t>(p.x), static_cast<int32_t>(p.z), s, false, NoRoom);
    // Y grows downward, so an open sector has its floor at the larger value.
    return s.floor > s.ceiling;
}

void carryPlayer(const PlayerActor& from, PlayerActor& to, const LevelData& level) {
    int32_t room = from.item().room;
    FloorSample s;
    if (!openSectorAt(level, room, from.position, s)) return;
    vec3 p = from.position;
    // With the floor at 1024 and the ceiling at 0, a player at 1500 is put at 1024, while one at
    // 800 stays in the air there.
    if (p.y > s.floor || p.y < s.ceiling) p.y = static_cast<float>(s.floor);
    to.item().room = static_cast<int16_t>(room);
    to.position = p;
    to.rotation = from.rotation;
    to.syncItem();
}

void carryCamera(const Camera& from, Camera& to, const LevelData& level) {
    FloorSample s;
    if (!openSectorAt(level, from.room, from.position, s)) return;
    // Unlike the player, an eye outside the open height is not moved to fit; the new camera keeps
    // its own start.
    if (from.position.y > s.floor || from.position.y < s.ceiling) return;
    to.room = from.room;
    to.position = from.position;
    to.angleOffset = from.angleOffset;
}

}  // namespace

FileStamp stampOf(const std::string& path) {
    std::error_code error;
    FileStamp stamp;
    auto size = std::filesystem::file_size(path, error);
    // An unreadable file gives the default stamp, whose size of -1 differs from that of any file
    // that was read.
    if (error) return stamp;
    auto written = std::filesystem::last_write_time(path, error);
    if (error) return stamp;
    stamp.size = static_cast<int64_t>(size);
    stamp.written = static_cast<int64_t>(written.time_since_epoch().count());
    return stamp;
}

void LevelFileWatch::start(const std::string& watched, uint32_t now) {
    path = watched;
    handled = lastLook = stampOf(path);
    lookedAt = now;
}

bool LevelFileWatch::changed(uint32_t now) {
    // Unsigned subtraction stays right when the clock wraps: a look 100 ms before the wrap and now
    // at 150 give 250.
    if (path.empty() || now - lookedAt < LevelWatchMs) return false;
    lookedAt = now;
    FileStamp seen = stampOf(path);
    bool still = seen == lastLook;
    lastLook = seen;
    // With A handled, looks that see B, B report at the second B; a file still growing through B,
    // C, D reports nothing.
    return still && !(seen == handled);
}

// Takes the last look, not a fresh stamp, so a write made since then still counts as a change.
void LevelFileWatch::settle() { handled = lastLook; }

void carryOverPlace(const World& from, World& to) {
    if (from.player && to.player) carryPlayer(*from.player, *to.player, to.level);
    const Camera* oldCamera = worldCamera(from);
    Camera* newCamera = worldCamera(to);
    if (oldCamera && newCamera && to.player) carryCamera(*oldCamera, *newCamera, to.level);
}

void stopLevelSounds(const LevelData& level) {
    const uint8_t* begin = level.sampleData.data();
    const uint8_t* end = begin + level.sampleData.size();
    for (int32_t c = 0; c < channelTable.count; ++c) {
        SoundChannel& channel = *channelTable.slots[c];
        const Reader* source = channel.decoder ? channel.decoder->source.get() : nullptr;
        // A channel belongs to the level when its data points into the sample block; other sources
        // are left playing.
        if (!source || !source->data || source->data < begin || source->data >= end) continue;
        // The mixer drops a channel that is no longer alive at its next refill.
        channel.decoder.reset();
        channel.alive = false;
    }
}
