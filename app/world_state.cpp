#include "app/world_state.h"

#include <cmath>
#include <mutex>
#include <typeinfo>

#include "camera/camera.h"
#include "core/checksum.h"
#include "core/frame_state.h"
#include "core/reader.h"
#include "core/save_fields.h"
#include "entity/sample.h"
#include "entity/world.h"
#include "objects/effect.h"
#include "objects/object_actor.h"
#include "objects/projectile.h"
#include "player/player_actor.h"
#include "sound/audio_lock.h"
#include "sound/listener.h"

namespace {

// The class of each Item's actor. The level's own Items get theirs from the
// World's construction, by type; only the projectiles and effects that play
// places in the spare slots are made again when a state is read.
enum ActorKind : uint8_t {
    KindNone,
    KindPlayer,
    KindLooping,
    KindFrozen,
    KindObject,
    KindGatedObject,
    KindLauncher,
    KindProjectile,
    KindEffect,
};

using Maker = std::unique_ptr<Actor> (*)(World&, int32_t);

struct KindRow {
    ActorKind kind;
    const std::type_info& type;
    Maker makeAgain;  // null: only the World's construction makes it
};

// An effect is made with a mode that draws no random number; its fields,
// read next, say what it shows.
const KindRow KindTable[] = {
    {KindPlayer, typeid(PlayerActor), nullptr},
    {KindLooping, typeid(LoopingActor), nullptr},
    {KindFrozen, typeid(FrozenActor), nullptr},
    {KindObject, typeid(ObjectActor), nullptr},
    {KindGatedObject, typeid(GatedObjectActor), nullptr},
    {KindLauncher, typeid(LauncherActor), nullptr},
    {KindProjectile, typeid(ProjectileActor),
     [](World& w, int32_t i) -> std::unique_ptr<Actor> { return std::make_unique<ProjectileActor>(&w, i); }},
    {KindEffect, typeid(EffectActor),
     [](World& w, int32_t i) -> std::unique_ptr<Actor> { return std::make_unique<EffectActor>(&w, i, 0); }},
};

// A kind no row names stands for an actor class this file does not know:
// such a World cannot be saved.
constexpr uint8_t KindUnknown = 0xFF;

uint8_t kindOf(const Actor* actor) {
    if (!actor) return KindNone;
    for (const KindRow& row : KindTable)
        if (typeid(*actor) == row.type) return row.kind;
    return KindUnknown;
}

const KindRow* rowOf(uint8_t kind) {
    for (const KindRow& row : KindTable)
        if (row.kind == kind) return &row;
    return nullptr;
}

// Every trigger record an actor can point at: the head and the records of
// each player, in slot order. Writer and reader build it alike.
std::vector<const void*> triggerRecords(const World& world) {
    std::vector<const void*> table;
    for (const Item& it : world.level.items) {
        auto* player = dynamic_cast<const PlayerActor*>(it.actor);
        if (!player) continue;
        table.push_back(&player->triggerHead);
        for (const TriggerAction& r : player->triggerRecords) table.push_back(&r);
    }
    return table;
}

// The kinds first, so that a reader has every actor in place before any
// field that points into another one is read.
void persistKinds(Fields& f, World& world) {
    auto& items = world.level.items;
    for (size_t i = 0; i < items.size() && !f.failed(); ++i) {
        uint8_t had = kindOf(items[i].actor);
        uint8_t kind = had;
        f(kind);
        if (!f.reading()) {
            if (kind == KindUnknown) f.fail();
            continue;
        }
        if (kind == had) continue;
        const KindRow* row = rowOf(kind);
        bool spare = i >= world.level.itemCount && items[i].type != -1 && had == KindNone;
        if (!row || !row->makeAgain || !spare) {
            f.fail();
            return;
        }
        world.setActor(static_cast<int32_t>(i), row->makeAgain(world, static_cast<int32_t>(i)));
    }
    f.expect(world.camera != nullptr);
}

// The random generator and the step length are globals of their own modules
// but belong to the World's state: the next step draws and reads them.
void persistWorld(Fields& f, World& world, uint32_t& random, float& step) {
    world.persistFields(f);
    persistKinds(f, world);
    if (f.failed()) return;
    f.setReferences(triggerRecords(world));
    for (Item& it : world.level.items)
        if (it.actor && !f.failed()) it.actor->persistFields(f);
    if (world.camera) world.camera->persistFields(f);
    f(random);
    f(step);
}

void persistLoop(Fields& f, LoopState& loop) {
    f(loop.turn);
    f(loop.clock);
}

// A channel's fields; its decoder is made again from where it came from.
struct SavedChannel {
    SoundOrigin origin = SoundFromElsewhere;
    int32_t sample = 0;
    vec3 position;
    float volume = 0.0f;
    int32_t flags = 0;
    bool alive = false;
    int64_t framesPlayed = 0;
    float heardLeft = 0.0f, heardRight = 0.0f;  // where the next mix ramps from
    int32_t fadeLeft = 0;                       // the fade in or out under way
    bool stopping = false;

    void persist(Fields& f) {
        f(origin);
        f(sample);
        f(position);
        f(volume);
        f(flags);
        f(alive);
        f(framesPlayed);
        f(heardLeft);
        f(heardRight);
        f(fadeLeft);
        f(stopping);
    }
};

// About six years of sound: more than any channel plays, less than a skip
// that never ends.
constexpr int64_t MostFramesPlayed = int64_t{1} << 43;

void writeSound(Fields& f) {
    f(listenerMatrix);
    std::vector<SavedChannel> saved;
    for (int32_t c = 0; c < channelTable.count; ++c) {
        const SoundChannel& ch = *channelTable.slots[c];
        if (ch.origin == SoundFromElsewhere) continue;
        saved.push_back({ch.origin, ch.sample, ch.position, ch.volume, ch.flags, ch.alive, ch.framesPlayed,
                         ch.heardLeft, ch.heardRight, ch.fadeLeft, ch.stopping});
    }
    f.count(static_cast<uint32_t>(saved.size()), maxChannels);
    for (SavedChannel& s : saved) s.persist(f);
}

// The gains (from the volume, the position and the last mix) are multiplied
// into samples and cast to integers: one that is no number would make that
// cast undefined.
bool gainsAreNumbers(const SavedChannel& s) {
    const float values[] = {s.volume, s.heardLeft, s.heardRight, s.position.x, s.position.y, s.position.z};
    for (float v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

std::unique_ptr<Reader> sourceOf(const SavedChannel& s, const World& world, const std::string& musicPath) {
    if (s.origin == SoundFromLevelSample)
        return std::make_unique<Reader>(sampleReader(world.level, static_cast<uint32_t>(s.sample)));
    auto music = std::make_unique<Reader>();
    if (musicPath.empty() || !openReader(*music, musicPath.c_str())) return nullptr;
    return music;
}

// The channels start again, each decoded up to where it was; a music file
// that no longer opens is left silent.
void readSound(Fields& f, const World& world, const std::string& musicPath, ReadState& state) {
    f(state.listener);
    uint32_t n = f.count(0, maxChannels);
    for (uint32_t c = 0; c < n && !f.failed(); ++c) {
        SavedChannel s;
        s.persist(f);
        bool known = (s.origin == SoundFromLevelSample && s.sample >= 0 &&
                      static_cast<size_t>(s.sample) < world.level.sampleOffsets.size()) ||
                     s.origin == SoundFromMusic;
        bool inFade = s.fadeLeft >= 0 && s.fadeLeft <= FadeFrames;  // a mix ramps over at most this
        if (!known || !gainsAreNumbers(s) || !inFade || s.framesPlayed < 0 ||
            s.framesPlayed > MostFramesPlayed)
            f.fail();
        if (f.failed()) return;
        std::unique_ptr<Reader> source = sourceOf(s, world, musicPath);
        if (!source) continue;
        std::unique_ptr<SoundChannel> channel = makeChannel(std::move(source), s.position, s.volume, s.flags);
        channel->origin = s.origin;
        channel->sample = s.sample;
        channel->heardLeft = s.heardLeft;
        channel->heardRight = s.heardRight;
        channel->fadeLeft = s.fadeLeft;
        channel->stopping = s.stopping;
        skipFrames(*channel, s.framesPlayed);
        channel->alive = channel->alive && s.alive;
        state.channels.push_back(std::move(channel));
    }
}

}  // namespace

std::vector<uint8_t> writeGameState(World& world, const LoopState& loop, uint32_t parts) {
    // Sound is read under the audio lock: the caller must not hold it.
    std::vector<uint8_t> bytes;
    Fields f(bytes);
    f(parts);
    uint32_t random = randomState();
    float step = frameStep;
    if (parts & StateOfWorld) persistWorld(f, world, random, step);
    if (parts & StateOfSound) {
        std::lock_guard<std::mutex> hold(audioLock);
        writeSound(f);
    }
    LoopState copy = loop;
    if (parts & StateOfLoop) persistLoop(f, copy);
    if (f.failed()) bytes.clear();
    return bytes;
}

bool readGameState(const uint8_t* data, size_t size, World& fresh, const std::string& musicPath,
                   ReadState& state) {
    Fields f(data, size);
    f(state.parts);
    if (state.parts & ~uint32_t{StateOfAll}) f.fail();
    if (!f.failed() && (state.parts & StateOfWorld)) persistWorld(f, fresh, state.random, state.frameStep);
    if (!f.failed() && (state.parts & StateOfSound)) readSound(f, fresh, musicPath, state);
    if (!f.failed() && (state.parts & StateOfLoop)) persistLoop(f, state.loop);
    return f.finished();
}

void applyGameState(ReadState& state) {
    if (state.parts & StateOfWorld) {
        resetRandom(state.random);
        frameStep = state.frameStep;
    }
    if (!(state.parts & StateOfSound)) return;
    std::lock_guard<std::mutex> hold(audioLock);
    listenerMatrix = state.listener;
    replaceChannels(std::move(state.channels));
}

uint64_t worldCheck(World& world) {
    std::vector<uint8_t> bytes = writeGameState(world, LoopState{}, StateOfWorld);
    return fnv1a64(bytes.data(), bytes.size());
}
