/*
 * Drives one level Item as a moving, animated object. Each update picks a state from input and
 * footing, switches animation if the level data lists a way there, advances the animation and runs
 * its commands, then moves and copies the result back into the Item. The animation in play decides
 * state, and changes of animation go through setAnimation, which keeps animIndex, animTime,
 * commandFrame and state in step. A chain of trigger records waits in pendingTriggers until an
 * animation ends, and is then handed from one target to the next.
 */
#include "entity/actor.h"

#include <memory>

#include "core/frame_state.h"
#include "core/reader.h"
#include "entity/keyframe.h"
#include "entity/sample.h"
#include "entity/world.h"
#include "level/floor.h"
#include "level/ids.h"
#include "sound/mixer.h"

namespace {

constexpr int32_t SoundNotPositional = 0;
constexpr int32_t SoundIdMask = 0x3FFF;

enum AnimOpcode : int16_t {
    OpOffset = 1,
    OpJump = 2,
    OpSound = 5,
    OpEffect = 6,
};

enum AnimEffect : int32_t {
    EffectHalfTurn = 0,
    EffectRandomSound = 3,
};

// Number of operand words after an opcode. An opcode without a case counts as having none, so the
// walk steps over that one word.
int32_t operandCount(int16_t opcode) {
    switch (opcode) {
        case OpOffset: return 3;
        case OpJump:
        case OpSound:
        case OpEffect: return 2;
        default: return 0;
    }
}

// The commands of one animation as a span of words; validation has checked
// that all of them lie inside AnimCommands.
struct CommandWalk {
    const int16_t* at;
    // Commands left, not words.
    int32_t remaining;

    CommandWalk(const LevelData& level, const Animation& a)
        : at(level.animCommands.data() + a.firstCommand), remaining(a.commandCount) {}

    // Fills opcode and operands of the next command; false at the end.
    bool next(int16_t& opcode, const int16_t*& operands) {
        if (remaining-- <= 0) return false;
        opcode = *at;
        operands = at + 1;
        // The opcode and its operands are passed together: an OpOffset moves at by 4 words, an
        // OpSound by 3.
        at += 1 + operandCount(opcode);
        return true;
    }
};

// Plays sound id through the SoundMap when it maps to something. Ids come from
// command words and can lie outside the 256-entry map; those play nothing.
void playMappedSound(Actor& actor, int32_t id, int32_t flags) {
    const LevelData& level = actor.level();
    if (id < 0 || id >= static_cast<int32_t>(level.soundMap.size())) return;
    int16_t entry = level.soundMap[id];
    if (entry == -1) return;
    actor.playSound(actor.position, flags, entry);
}

}  // namespace

Actor::Actor(World* w, int32_t index) : world(w), itemIndex(index) {
    const Item& it = item();
    position = {static_cast<float>(it.x), static_cast<float>(it.y), static_cast<float>(it.z)};
    // 16384 angle units make a quarter turn, so an angle of 32768 becomes PI. syncItem does the
    // reverse.
    rotation = {0.0f, static_cast<float>(it.angle) * PI / 2.0f / 16384.0f, 0.0f};
    const LevelData& l = level();
    // modelIndex counts from 1: model 1 is models[0], and 0 or less means no model.
    if (it.modelIndex > 0 && static_cast<size_t>(it.modelIndex) <= l.models.size())
        animIndex = l.models[it.modelIndex - 1].animation;
    if (const Animation* a = currentAnimation()) state = a->state;
}

Item& Actor::item() const { return world->level.items[itemIndex]; }
LevelData& Actor::level() const { return world->level; }

int32_t Actor::meshCount() const {
    const Item& it = item();
    const LevelData& l = level();
    if (it.modelIndex <= 0 || static_cast<size_t>(it.modelIndex) > l.models.size()) return 0;
    return l.models[it.modelIndex - 1].meshCount;
}

const Animation* Actor::currentAnimation() const {
    const auto& anims = world->level.animations;
    if (animIndex < 0 || static_cast<size_t>(animIndex) >= anims.size()) return nullptr;
    return &anims[animIndex];
}

int32_t Actor::getRoom() { return item().room; }

// Without an animation or a sampled pose the result is a box of no size at the Actor's position.
// Otherwise it blends the boxes of the two key frames around animTime.
BoundingBox Actor::getBoundingBox() {
    BoundingBox box{position, position};
    const Animation* a = currentAnimation();
    if (!a) return box;
    // Wrapped within its own animation: unlike the drawn pose, the box needs
    // no seamless join to the animation that follows.
    KeyFramePose pose = sampleKeyFrames(level(), *a, animTime, meshCount(), PoseWrapSameAnimation);
    if (!pose.from || !pose.to) return box;
    BoundingBox from = keyFrameBox(pose.from), to = keyFrameBox(pose.to);
    box.min = lerp(from.min, to.min, pose.fraction);
    box.max = lerp(from.max, to.max, pose.fraction);
    // The shift keeps whole quarter turns and drops the rest: an angle of 20000 gives 1. The box
    // is turned while still relative to the Actor, and only then moved to its position.
    rotateQuarterTurns(box, item().angle >> 14);
    box.min += position;
    box.max += position;
    return box;
}

// Takes over the rest of the sender's chain. The record itself counts as handled, since
// processTriggers starts from its next; returning true lets the sender drop its own hold on the
// chain.
bool Actor::activate(TriggerAction* record) {
    pendingTriggers = record;
    return true;
}

// Neutral defaults for derived types to replace. The state answers return the current state, which
// changeState accepts without touching the animation.
void Actor::onAnimFrame(int32_t, int32_t) {}
void Actor::computeVelocity() {}
void Actor::trackRoom() {}
void Actor::move() {}
int32_t Actor::detectFooting() { return FootingAir; }
int32_t Actor::queryHeight() { return 0; }
int32_t Actor::stateForAir() { return state; }
int32_t Actor::stateForGround() { return state; }
int32_t Actor::stateForSlide() { return state; }
int32_t Actor::stateForHang() { return state; }
int32_t Actor::stateForUnderwater() { return state; }
int32_t Actor::stateForSurface() { return state; }
int32_t Actor::stateForDeath() { return state; }
int32_t Actor::stateFallback() { return state; }
int32_t Actor::readControls() { return 0; }

int32_t Actor::selectState(int32_t foot) {
    int32_t wanted;
    // Death outranks every footing.
    if (input & InputDeath) {
        wanted = stateForDeath();
    } else {
        switch (foot) {
            case FootingGround: wanted = stateForGround(); break;
            case FootingSlide: wanted = stateForSlide(); break;
            case FootingHang: wanted = stateForHang(); break;
            case FootingAir: wanted = stateForAir(); break;
            case FootingUnderwater: wanted = stateForUnderwater(); break;
            default: wanted = stateForSurface(); break;
        }
    }
    // The fallback is tried only when the current animation does not list the wanted state. A
    // listed state whose frame ranges do not fit yet counts as accepted, and the Actor waits in
    // the present animation.
    if (!changeState(wanted)) changeState(stateFallback());
    // Looked up again because changeState may have switched animations. The caller gets the state
    // really playing, which can differ from the wanted one.
    const Animation* a = currentAnimation();
    return a ? a->state : state;
}

// The order matters: selectState looks at input as well as at the footing passed to it.
void Actor::stepState() {
    input = readControls();
    footing = detectFooting();
    state = selectState(footing);
}

void Actor::applyMovement() {
    move();
    syncItem();
}

void Actor::preAnimate() {}

// Gives the first offset command as stored, not turned by the Actor's heading as animate does when
// it applies one; zero when there is none.
void Actor::animEndOffset(vec3& out) {
    out = {0.0f, 0.0f, 0.0f};
    const Animation* a = currentAnimation();
    if (!a) return;
    CommandWalk walk(level(), *a);
    int16_t op;
    const int16_t* args;
    while (walk.next(op, args)) {
        if (op == OpOffset) {
            out = {static_cast<float>(args[0]), static_cast<float>(args[1]), static_cast<float>(args[2])};
            return;
        }
    }
}

void Actor::animate() {
    const Animation* current = currentAnimation();
    if (!current) return;
    // A copy: commands may call overridden operations that switch animations.
    const Animation a = *current;
    animTime += frameStep;
    int32_t frame = static_cast<int32_t>(animTime * FramesPerSecond);
    // frame counts from the animation's start. With firstFrame 10 and lastFrame 14, frames 0 to 4
    // play and 5 is the end.
    bool ended = frame > static_cast<int32_t>(a.lastFrame) - static_cast<int32_t>(a.firstFrame);
    int32_t previous = commandFrame;

    CommandWalk walk(level(), a);
    int16_t op;
    const int16_t* args;
    while (walk.next(op, args)) {
        switch (op) {
            case OpOffset:
                if (ended) {
                    // Turns the offset from the Actor's own axes to the world's. At rotation.y =
                    // PI / 2, an offset of 100 along z moves the Actor 100 along world x.
                    float h = rotation.y, c = cosFloat(h), s = sinFloat(h);
                    float ox = args[0], oy = args[1], oz = args[2];
                    position.x += ox * c + oz * s;
                    position.y += oy;
                    position.z += oz * c - ox * s;
                    syncItem();
                    trackRoom();
                }
                break;
            case OpJump:
                if (ended) {
                    // Vertical speed comes first in the data. The horizontal speed follows
                    // moveAngle, which need not equal rotation.y.
                    float vertical = args[0], horizontal = args[1];
                    velocity = {sinFloat(moveAngle) * horizontal, vertical, cosFloat(moveAngle) * horizontal};
                    footing = FootingAir;
                }
                break;
            case OpSound:
            case OpEffect: {
                // The command names an absolute frame; subtracting firstFrame makes it comparable
                // with frame and previous.
                int32_t f = args[0] - static_cast<int32_t>(a.firstFrame);
                // Fires once for each frame passed, even when one step covers several: with
                // previous 3 and frame 5, commands on 4 and 5 run, while 3 had its turn before.
                if (!(previous < f && f <= frame)) break;
                int32_t value = args[1] & SoundIdMask;
                if (op == OpSound) {
                    playMappedSound(*this, value, SoundPositional);
                } else if (value == EffectHalfTurn) {
                    rotation.y += PI;
                } else if (value == EffectRandomSound) {
                    int32_t r = randomNumber() % 10;
                    // Only the remainders 7, 8 and 9 make the sound.
                    if (r >= 7) playMappedSound(*this, SoundRandomEffect, SoundPositional);
                }
                break;
            }
            default: break;
        }
    }

    // Called before the switch below, so the hook gets frame numbers that belong to the animation
    // just stepped.
    onAnimFrame(frame, previous);
    if (ended) {
        // Uses the copy, so the successor is that of the animation that ended, even if a hook has
        // switched meanwhile. setAnimation sets commandFrame itself, hence the else.
        setAnimation(a.nextAnimation, a.nextFrame);
        // Triggers wait for this moment, so an Actor finishes its own animation before the next
        // target is activated.
        processTriggers();
    } else {
        commandFrame = frame;
    }
}

// The state is chosen first so that animate steps the animation that belongs to it. A jump command
// sets velocity and footing before computeVelocity runs, and the move comes last so that the Item
// receives the final position.
void Actor::update() {
    stepState();
    preAnimate();
    animate();
    computeVelocity();
    applyMovement();
}

void Actor::syncItem() {
    Item& it = item();
    // Bounded before the conversions below, so the Item and the Actor agree on the same held
    // position.
    position = heldInWorld(position);
    // x and z find the Item's sector: floored, so that every sector edge
    // counts alike at negative coordinates too.
    it.x = floorUnits(position.x);
    it.y = wholeUnits(position.y);
    it.z = floorUnits(position.z);
    while (rotation.y < 0.0f) rotation.y += TwoPi;
    while (rotation.y > TwoPi) rotation.y -= TwoPi;
    // A full turn gives 65536, which the 16-bit cast wraps to 0. The cast to int32_t comes first
    // because converting an out-of-range float straight to uint16_t is undefined.
    it.angle = static_cast<uint16_t>(static_cast<int32_t>(rotation.y / (PI * 0.5f) * 16384.0f));
}

// All faces are inclusive, so a point on a plane shared by two rooms is inside both. yTop is the
// smaller bound, as y grows downward.
bool Actor::isInsideRoom(vec3 p, int32_t room) const {
    const LevelData& l = level();
    if (room < 0 || static_cast<size_t>(room) >= l.rooms.size()) return false;
    const Room& r = l.rooms[room];
    float x0 = static_cast<float>(r.info.x), z0 = static_cast<float>(r.info.z);
    // The sum is made in 64 bits so that a room far from the origin cannot overflow it.
    float x1 = static_cast<float>(int64_t{r.info.x} + int64_t{r.xSectors} * SectorSize);
    float z1 = static_cast<float>(int64_t{r.info.z} + int64_t{r.zSectors} * SectorSize);
    float y0 = static_cast<float>(r.info.yTop);
    float y1 = static_cast<float>(r.info.yBottom);
    return x0 <= p.x && p.x <= x1 && y0 <= p.y && p.y <= y1 && z0 <= p.z && p.z <= z1;
}

void Actor::setAnimation(int32_t anim, int32_t frame) {
    const auto& anims = level().animations;
    // Animation numbers come from level data or from fixed numbers in the
    // player code; a level that lacks the number keeps the current animation.
    if (anim < 0 || static_cast<size_t>(anim) >= anims.size()) return;
    const Animation& a = anims[anim];
    animIndex = anim;
    // A positive frame is absolute: 103 with firstFrame 100 starts 3 frames in. Zero or a negative
    // one is an offset with its sign turned: -5 starts 5 frames in, 0 at the beginning.
    int32_t relative = frame > 0 ? frame - static_cast<int32_t>(a.firstFrame) : -frame;
    animTime = static_cast<float>(relative) / FramesPerSecond;
    // One frame behind the start, because animate runs commands strictly after commandFrame;
    // otherwise those on the starting frame would be missed.
    commandFrame = static_cast<int32_t>(animTime * FramesPerSecond) - 1;
    state = a.state;
}

// Returns whether the state is already playing or listed by the animation, not whether a switch
// took place.
bool Actor::changeState(int32_t wanted) {
    const Animation* current = currentAnimation();
    if (!current) return false;
    const Animation a = *current;
    if (static_cast<int32_t>(a.state) == wanted) return true;
    // The ranges hold absolute frame numbers: 12 frames into an animation with firstFrame 100 is
    // tested as 112.
    int32_t absolute = static_cast<int32_t>(a.firstFrame) + static_cast<int32_t>(animTime * FramesPerSecond);
    const LevelData& l = level();
    bool listed = false;
    for (int32_t i = 0; i < a.stateChangeCount; ++i) {
        const StateChange& sc = l.stateChanges[a.firstStateChange + i];
        if (static_cast<int32_t>(sc.state) != wanted) continue;
        listed = true;
        for (int32_t j = 0; j < sc.rangeCount; ++j) {
            const AnimRange& r = l.animRanges[sc.firstRange + j];
            if (r.low <= absolute && absolute <= r.high) {
                setAnimation(r.nextAnimation, r.nextFrame);
                // Leaves only this list of ranges. A later entry for the same state is still
                // tested, against the frame computed before the switch.
                break;
            }
        }
    }
    return listed;
}

void Actor::playSound(vec3 at, int32_t flags, int32_t soundInfo) {
    const LevelData& l = level();
    // Only the low 16 bits count, read as signed, so 0xFFFF becomes -1 and plays nothing.
    int32_t index = static_cast<int16_t>(soundInfo);
    if (index < 0 || static_cast<size_t>(index) >= l.soundInfos.size()) return;
    const SoundInfo& s = l.soundInfos[index];
    // A chance of 0 skips the draw and the sound goes ahead; otherwise a larger value makes it
    // more frequent.
    if (s.chance != 0 && randomNumber() > s.chance) return;
    // Bits 2 to 7 hold the number of variants. Flags of 0x0C give 3, so one of firstSample to
    // firstSample + 2 is picked.
    int32_t count = (s.flags >> 2) & 0x3F;
    // A record without a variant count still names its first sample.
    int32_t sample = s.firstSample + (count > 0 ? randomNumber() % count : 0);
    auto source = std::make_unique<Reader>(sampleReader(l, static_cast<uint32_t>(sample)));
    // play takes ownership of the Reader and may return null, in which case there is no channel to
    // mark.
    if (SoundChannel* channel = play(std::move(source), at, static_cast<float>(s.volume) / 65535.0f, flags)) {
        channel->origin = SoundFromLevelSample;  // so that a save can start it again
        channel->sample = sample;
    }
}

// The sector's two diagonals cut it into four triangles, and the Actor turns toward the edge of
// the one it stands in. With fx 0.9 and fz 0.5 the sum exceeds 1 and fx is larger, so the quadrant
// is 1: PI / 2, facing +x.
void Actor::faceSectorEdge() {
    constexpr float sector = SectorSize;
    float x = position.x / sector, z = position.z / sector;
    float fx = x - static_cast<float>(static_cast<int32_t>(x));
    float fz = z - static_cast<float>(static_cast<int32_t>(z));
    int32_t quadrant;
    if (fx > 1.0f - fz)
        quadrant = fz <= fx ? 1 : 0;
    else
        quadrant = fz > fx ? 3 : 2;
    rotation.y = static_cast<float>(quadrant) * PI * 0.5f;
}

void Actor::processTriggers() {
    LevelData& l = level();
    while (pendingTriggers) {
        // pendingTriggers points at the last record already handled, so work begins with the one
        // after it.
        TriggerAction* a = pendingTriggers->next;
        if (!a) break;
        Actor* target = nullptr;
        switch (a->action) {
            case ActionItem:
                // An index outside the Item array ends the walk like an Item without actor.
                if (a->param >= 0 && static_cast<size_t>(a->param) < l.items.size())
                    target = l.items[a->param].actor;
                break;
            case ActionCamera:
            case ActionCameraTarget: target = world->activeCamera; break;
            case ActionFlag:
                // Flags outside the table are skipped, never written.
                if (a->param >= 0 && static_cast<size_t>(a->param) < l.triggerFlags.size() &&
                    l.triggerFlags[a->param] == 0) {
                    // The flag is raised once, and the sound goes with that first time only.
                    l.triggerFlags[a->param] = 1;
                    playMappedSound(*this, SoundTriggerFlag, SoundNotPositional);
                }
                // Flag records need no target, so they are passed over here and the walk goes on
                // in the same call.
                pendingTriggers = a;
                continue;
            default: break;
        }
        if (!target) break;
        // The target now carries the chain on. If it declines, pendingTriggers stays, and the same
        // record is offered again at the next call.
        if (target->activate(a)) pendingTriggers = nullptr;
        return;
    }
    pendingTriggers = nullptr;
}

// Health stops at 0: 30 less 50 gives 0, not -20.
void Actor::takeDamage(int32_t amount) { health = health > amount ? health - amount : 0; }

// Steers selectState to stateForGround instead of the base class's stateForAir.
int32_t LoopingActor::detectFooting() { return FootingGround; }

int32_t FrozenActor::stateForAir() {
    // Cleared while the state is being chosen, before animate adds its step, so time does not
    // build up from one update to the next.
    animTime = 0.0f;
    return 1;
}
