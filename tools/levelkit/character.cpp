/*
 * Builds a game character's whole animation set in code and merges it, with its body model, into a
 * LevelData. Pose functions map a time from 0 to 1 to joint angles; the ...Anims functions combine
 * them with frame counts, speeds, state changes and commands in a Table whose frame numbers count
 * from each animation's own start. emit() then samples the poses into key frames and turns the
 * table into level records with absolute frame numbers. addCharacter() puts those records in front
 * of the level's own and renumbers the old ones, while frame data goes to the end. The row and
 * text functions at the bottom read the same table, so a listing follows the animations that are
 * built.
 */
#include "tools/levelkit/character.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>

#include "core/math.h"
#include "level/fixed_point.h"
#include "level/ids.h"
#include "level/loader.h"
#include "tools/levelkit/character_body.h"

namespace {

using namespace figure;

// ---------------------------------------------------------------------------
// Poses.

using PoseFn = std::function<Pose(float)>;

// A pose that moves through key poses at the given times (0..1).
PoseFn keyed(std::vector<std::pair<float, Pose>> keys) {
    // Finds the first key at or after t and blends linearly from the key before it. Keys must be
    // in ascending time order and there must be at least one, since back() is taken on the
    // fall-through. With keys at 0, 0.5 and 1, t = 0.75 gives f = 0.5 between the second and third
    // pose.
    return [keys](float t) {
        for (size_t i = 1; i < keys.size(); ++i)
            if (t <= keys[i].first) {
                float span = keys[i].first - keys[i - 1].first;
                // Two keys at the same time would divide by zero; the later one is taken instead.
                float f = span > 0 ? (t - keys[i - 1].first) / span : 1.0f;
                return blend(keys[i - 1].second, keys[i].second, f);
            }
        // Past the last key, or with a single key, the final pose is held.
        return keys.back().second;
    };
}

// Adapts a fixed pose to the PoseFn interface; the time is ignored.
PoseFn still(Pose p) {
    return [p](float) { return p; };
}

// Works on its own copy, so the same base pose can be used at several offsets. Negative y is up.
Pose withOffset(Pose p, vec3 offset) {
    p.offset = offset;
    return p;
}

constexpr float Tau = 2.0f * PI;

// The base of nearly every other pose: they start from this one and overwrite only the angles they
// need, so a change here shows up wherever an angle is left alone. Sideways arm angles are
// mirrored, negative on the right and positive on the left.
Pose stand() {
    Pose p;
    p.a[PartUpperArmR] = {0, 0, -0.08f};
    p.a[PartUpperArmL] = {0, 0, 0.08f};
    p.a[PartForearmR] = p.a[PartForearmL] = {0.12f, 0, 0};
    return p;
}

// The head turns against the torso by the same angle, which keeps the gaze level while the chest
// moves. At t = 0 the sine is 0 and the pose equals stand(), so animations that end in stand()
// lead into it without a jump.
Pose breathe(float t) {
    Pose p = stand();
    float s = std::sin(Tau * t);
    p.a[PartTorso].x = -0.02f * s;
    p.a[PartHead].x = 0.02f * s;
    p.a[PartUpperArmR].z = -0.08f - 0.02f * s;
    p.a[PartUpperArmL].z = 0.08f + 0.02f * s;
    return p;
}

// A stride cycle: t runs 0..1 over two steps, the left foot striking at
// t = 0.25 and the right at 0.75. amp is the hip swing in radians.
Pose stride(float t, float amp, float knee, float lean, float armSwing, float elbow) {
    // The thighs follow the sine and the knees the cosine, a quarter cycle apart, so a knee bends
    // most while its leg passes the middle. For walk at t = 0 the left shin is at -0.08 - 0.55 =
    // -0.63 with the thigh at 0; at t = 0.25 the thigh is at its full 0.32 and the knee is back to
    // -0.08. The right leg uses the negated values, half a cycle later.
    Pose p = stand();
    float ph = Tau * t;
    float s = std::sin(ph), c = std::cos(ph);
    p.a[PartThighL].x = amp * s;
    p.a[PartThighR].x = -amp * s;
    p.a[PartShinL].x = -0.08f - knee * std::max(0.0f, c);
    p.a[PartShinR].x = -0.08f - knee * std::max(0.0f, -c);
    // The ankle undoes part of the knee and hip angles so that the sole does not follow the shin
    // fully. At the left strike of walk this is 0.3 * 0.08 - 0.2 * 0.32 = -0.04.
    p.a[PartFootL].x = -0.3f * p.a[PartShinL].x - 0.2f * p.a[PartThighL].x;
    p.a[PartFootR].x = -0.3f * p.a[PartShinR].x - 0.2f * p.a[PartThighR].x;
    p.a[PartTorso].x = -lean;
    p.a[PartTorso].y = 0.08f * s;
    // Takes back 70 percent of the torso's lean so that the head keeps looking ahead; the y angles
    // of torso and head cancel in the same way.
    p.a[PartHead].x = lean * 0.7f;
    p.a[PartHead].y = -0.08f * s;
    p.a[PartUpperArmL].x = -armSwing * s;
    p.a[PartUpperArmR].x = armSwing * s;
    p.a[PartForearmL].x = p.a[PartForearmR].x = elbow;
    return p;
}

Pose walk(float t) { return stride(t, 0.32f, 0.55f, 0.04f, 0.3f, 0.2f); }
Pose run(float t) { return stride(t, 0.65f, 1.3f, 0.18f, 0.65f, 1.2f); }
// The walk cycle played in reverse with smaller swings. Because time runs backward, the right
// foot's strike comes at t = 0.25 and the left one's at 0.75.
Pose walkBack(float t) { return stride(1.0f - t, 0.22f, 0.45f, -0.02f, 0.15f, 0.2f); }

// depth scales the whole pose, 0 being a plain stand with the arms at its angles. Thigh, shin and
// foot angles add up to zero (0.75 - 1.4 + 0.65), so the sole stays level at any depth; changing
// one of them means changing another.
Pose crouch(float depth) {
    Pose p = stand();
    p.a[PartThighL].x = p.a[PartThighR].x = 0.75f * depth;
    p.a[PartShinL].x = p.a[PartShinR].x = -1.4f * depth;
    p.a[PartFootL].x = p.a[PartFootR].x = 0.65f * depth;
    p.a[PartTorso].x = -0.35f * depth;
    p.a[PartHead].x = 0.25f * depth;
    p.a[PartUpperArmL].x = p.a[PartUpperArmR].x = -0.5f * depth;
    return p;
}

Pose sideStep(float t, float side) {
    Pose p = stand();
    // The sine is split into its two halves: s is above 0 only in the first half of the cycle and
    // o only in the second, so the legs take turns. For side +1 the right thigh tilts to -0.3 at t
    // = 0.25 and the left one follows to -0.15 at t = 0.75.
    float s = std::max(0.0f, std::sin(Tau * t)), o = std::max(0.0f, -std::sin(Tau * t));
    // side +1 steps to the right (+x): the leading leg tilts out, the other follows.
    p.a[PartThighR].z = side > 0 ? -0.3f * s : 0.15f * o;
    p.a[PartThighL].z = side > 0 ? -0.15f * o : 0.3f * s;
    p.a[PartShinR].x = -0.3f * (side > 0 ? s : o);
    p.a[PartShinL].x = -0.3f * (side > 0 ? o : s);
    return p;
}

// The sign of dir picks the side and its size scales the hip and head turn: the fast turn passes
// 1.5 and holds the head at 0.225 instead of 0.15. The steps of the legs do not depend on dir.
Pose turnStep(float t, float dir) {
    Pose p = stand();
    float s = std::sin(Tau * t);
    p.a[PartThighL].x = 0.15f * std::max(0.0f, s);
    p.a[PartShinL].x = -0.3f * std::max(0.0f, s);
    p.a[PartThighR].x = 0.15f * std::max(0.0f, -s);
    p.a[PartShinR].x = -0.3f * std::max(0.0f, -s);
    p.a[PartHips].y = 0.1f * dir * s;
    p.a[PartHead].y = 0.15f * dir;
    return p;
}

Pose hopBack(float t) {
    // The depth runs from 0.6 at t = 0 down to 0 at t = 0.5 and back, one push-off per cycle.
    Pose p = crouch(0.3f + 0.3f * std::cos(Tau * t));
    p.a[PartUpperArmL].x = p.a[PartUpperArmR].x = 0.3f;
    p.a[PartForearmL].x = p.a[PartForearmR].x = 0.9f;
    return p;
}

Pose armsUp(float t) {
    Pose p = stand();
    float s = std::sin(Tau * t);
    p.a[PartUpperArmL].x = p.a[PartUpperArmR].x = PI - 0.15f;
    p.a[PartUpperArmR].z = -0.1f;
    p.a[PartUpperArmL].z = 0.1f;
    p.a[PartForearmL].x = p.a[PartForearmR].x = 0.1f;
    p.a[PartThighL].x = 0.08f * s;
    p.a[PartThighR].x = -0.08f * s;
    p.a[PartShinL].x = p.a[PartShinR].x = -0.15f;
    p.a[PartFootL].x = p.a[PartFootR].x = -0.3f;
    return p;
}

// legsBack is subtracted from both thighs, so a negative value brings the legs forward: the jump
// back passes -0.3, which puts the left thigh at 0.65 and the right one at 0.45 at t = 0. The
// take-offs end on this pose at t = 0, so the flight loop must start there.
Pose flight(float t, float legsBack) {
    Pose p = stand();
    float s = std::sin(Tau * t);
    p.a[PartThighL].x = 0.35f - legsBack + 0.05f * s;
    p.a[PartThighR].x = 0.15f - legsBack - 0.05f * s;
    p.a[PartShinL].x = -0.8f;
    p.a[PartShinR].x = -0.5f;
    p.a[PartTorso].x = -0.1f;
    p.a[PartUpperArmL].x = p.a[PartUpperArmR].x = 1.3f;
    p.a[PartUpperArmR].z = -0.35f;
    p.a[PartUpperArmL].z = 0.35f;
    p.a[PartForearmL].x = p.a[PartForearmR].x = 0.3f;
    return p;
}

// Built on flight at t = 0, where the sine term is zero, so the result is a fixed pose; side is +1
// for right and -1 for left.
Pose sideFlight(float side) {
    Pose p = flight(0, 0);
    p.a[PartHips].z = -0.15f * side;
    p.a[PartThighR].z = -0.2f * side;
    p.a[PartThighL].z = -0.2f * side;
    return p;
}

// Keeps the legs of flight with 0.2 more backswing and replaces the arms and torso.
Pose reach(float t) {
    Pose p = flight(t, 0.2f);
    p.a[PartUpperArmL].x = p.a[PartUpperArmR].x = 2.6f;
    p.a[PartUpperArmR].z = -0.1f;
    p.a[PartUpperArmL].z = 0.1f;
    p.a[PartForearmL].x = p.a[PartForearmR].x = 0.15f;
    p.a[PartTorso].x = 0.1f;
    return p;
}

Pose fall(float t) {
    Pose p = stand();
    float s = std::sin(Tau * t);
    p.a[PartUpperArmL].x = 2.3f + 0.25f * s;
    p.a[PartUpperArmR].x = 2.3f - 0.25f * s;
    p.a[PartUpperArmR].z = -0.5f;
    p.a[PartUpperArmL].z = 0.5f;
    p.a[PartThighL].x = 0.3f * s;
    p.a[PartThighR].x = -0.3f * s;
    p.a[PartShinL].x = p.a[PartShinR].x = -0.5f;
    p.a[PartTorso].x = 0.15f;
    return p;
}

Pose swanDive() {
    Pose p = stand();
    p.a[PartHips].x = -0.9f;
    p.a[PartUpperArmL].x = p.a[PartUpperArmR].x = PI - 0.2f;
    p.a[PartThighL].x = p.a[PartThighR].x = -0.1f;
    p.a[PartFootL].x = p.a[PartFootR].x = -0.6f;
    return p;
}

// Anchoring at the hands keeps the grip as the reference while the legs sway. At t = 0 the sway is
// zero; hangSwing and shimmy build on that still pose.
Pose hang(float t) {
    Pose p = stand();
    float s = std::sin(Tau * t);
    p.anchor = Anchor::Hands;
    // Upper arms up and forward, elbows bent so the hands sit over the head.
    p.a[PartUpperArmL].x = p.a[PartUpperArmR].x = PI - 0.6f;
    p.a[PartUpperArmR].z = -0.25f;
    p.a[PartUpperArmL].z = 0.25f;
    p.a[PartForearmL].x = p.a[PartForearmR].x = 0.5f;
    p.a[PartHandL].x = p.a[PartHandR].x = 0.2f;
    p.a[PartTorso].x = 0.05f;
    p.a[PartHead].x = -0.15f;
    p.a[PartThighL].x = 0.05f + 0.04f * s;
    p.a[PartThighR].x = 0.1f - 0.04f * s;
    p.a[PartShinL].x = p.a[PartShinR].x = -0.15f;
    p.a[PartFootL].x = p.a[PartFootR].x = -0.5f;
    return p;
}

// Hanging with the legs still swinging forward after a grab from a jump.
Pose hangSwing(float swing) {
    // Adds to the thigh angles of the still hang instead of replacing them, so swing = 0 gives
    // hang(0) exactly. The hips turn the other way by 0.3 of the swing.
    Pose p = hang(0);
    p.a[PartThighL].x += swing;
    p.a[PartThighR].x += swing * 0.8f;
    p.a[PartHips].x = -0.3f * swing;
    return p;
}

Pose shimmy(float t, float side) {
    Pose p = hang(0);
    float s = std::sin(Tau * t);
    p.a[PartUpperArmR].z = -0.25f - 0.15f * side * std::max(0.0f, s);
    p.a[PartUpperArmL].z = 0.25f - 0.15f * side * std::max(0.0f, -s);
    p.a[PartHips].z = 0.05f * side * s;
    p.a[PartThighL].z = p.a[PartThighR].z = -0.08f * side * s;
    return p;
}

// Elbows bent on a ledge, pulling the chest over it; the root is placed by
// the caller.
Pose pullUp() {
    Pose p = stand();
    p.anchor = Anchor::Free;
    p.a[PartTorso].x = -0.5f;
    p.a[PartHead].x = 0.3f;
    p.a[PartUpperArmL].x = p.a[PartUpperArmR].x = 0.4f;
    p.a[PartForearmL].x = p.a[PartForearmR].x = 1.6f;
    p.a[PartThighL].x = 0.9f;
    p.a[PartShinL].x = -1.3f;
    p.a[PartThighR].x = 0.2f;
    p.a[PartShinR].x = -0.4f;
    return p;
}

// Starts from the full crouch and bends the two legs by different amounts, so one foot is planted
// in front; foot and head angles stay those of the crouch.
Pose kneel() {
    Pose p = crouch(1.0f);
    p.a[PartThighL].x = 1.6f;
    p.a[PartShinL].x = -2.3f;
    p.a[PartThighR].x = 0.6f;
    p.a[PartShinR].x = -1.9f;
    p.a[PartTorso].x = -0.5f;
    p.a[PartUpperArmL].x = p.a[PartUpperArmR].x = 0.7f;
    return p;
}

// Climbing onto a ledge `height` above the feet, ending `forward` ahead.
PoseFn climbFromGround(float height, float forward) {
    // The offsets are relative to the actor's position, which stays at the foot of the ledge
    // during the animation. For height 512 and forward 128 the pull-up key is at y = -392, z =
    // 51.2 and the last key at y = -512, z = 128. That last offset has to equal the operands of
    // command 1 added in actionAnims, or the body would jump when the stand, which has no offset,
    // takes over.
    Pose reachUp = stand();
    reachUp.a[PartUpperArmL].x = reachUp.a[PartUpperArmR].x = PI - 0.3f;
    Pose crouched = crouch(0.5f);
    crouched.a[PartUpperArmL].x = crouched.a[PartUpperArmR].x = PI - 0.3f;
    return keyed({{0.0f, stand()},
                  {0.2f, crouched},
                  {0.35f, reachUp},
                  {0.6f, withOffset(pullUp(), {0, -height + 120.0f, forward * 0.4f})},
                  {0.8f, withOffset(kneel(), {0, -height, forward * 0.7f})},
                  {1.0f, withOffset(stand(), {0, -height, forward})}});
}

PoseFn climbFromHang(float forward, float hipLift) {
    // The hang key has no offset; the later ones lift the body by HangDrop, the same rise that
    // command 1 gets in hangAnims. hipLift is added to a negative y, so it lowers the pull-up:
    // with 256 the root is still 256 below its final height at t = 0.4.
    return keyed({{0.0f, hang(0)},
                  {0.4f, withOffset(pullUp(), {0, -HangDrop + hipLift, 120.0f})},
                  {0.75f, withOffset(kneel(), {0, -static_cast<float>(HangDrop), forward * 0.7f})},
                  {1.0f, withOffset(stand(), {0, -static_cast<float>(HangDrop), forward})}});
}

// Moves the right arm alone and clears its sideways angle, so the hand comes straight forward; the
// left arm stays as in stand().
Pose armForward(float lift, float elbow) {
    Pose p = stand();
    p.a[PartUpperArmR].x = lift;
    p.a[PartUpperArmR].z = 0;
    p.a[PartForearmR].x = elbow;
    return p;
}

Pose pickUpLow() {
    Pose p = crouch(1.0f);
    p.a[PartTorso].x = -0.7f;
    p.a[PartUpperArmR].x = 0.9f;
    p.a[PartForearmR].x = 0.2f;
    return p;
}

// Hips at -1.5 tip the body almost a quarter turn (PI / 2 is about 1.57) onto its front. The death
// animation ends here and then holds its last frame.
Pose lyingDown() {
    Pose p = stand();
    p.a[PartHips].x = -1.5f;
    p.a[PartUpperArmL].x = p.a[PartUpperArmR].x = 2.6f;
    p.a[PartUpperArmR].z = -0.4f;
    p.a[PartUpperArmL].z = 0.4f;
    p.a[PartHead].y = 0.8f;
    p.a[PartThighL].z = 0.15f;
    p.a[PartThighR].z = -0.1f;
    return p;
}

Pose slide(float t, float back) {
    Pose p = crouch(0.55f);
    float s = std::sin(Tau * t);
    p.a[PartUpperArmR].z = -1.0f - 0.05f * s;
    p.a[PartUpperArmL].z = 1.0f + 0.05f * s;
    p.a[PartUpperArmL].x = p.a[PartUpperArmR].x = 0.3f * back;
    p.a[PartTorso].x = -0.2f - 0.3f * back;
    return p;
}

// --- In the water the hips sit at the actor's position.

Pose tread(float t) {
    // The free anchor keeps the root where the offset puts it instead of fitting it to feet or
    // hands. The legs swing in opposite phase around 0.2 while both arms scull together.
    Pose p = stand();
    p.anchor = Anchor::Free;
    float s = std::sin(Tau * t);
    p.a[PartThighL].x = 0.35f * s + 0.2f;
    p.a[PartThighR].x = -0.35f * s + 0.2f;
    p.a[PartShinL].x = p.a[PartShinR].x = -0.6f;
    p.a[PartUpperArmR].z = -0.9f + 0.3f * s;
    p.a[PartUpperArmL].z = 0.9f - 0.3f * s;
    p.a[PartUpperArmL].x = p.a[PartUpperArmR].x = 0.5f;
    p.a[PartForearmL].x = p.a[PartForearmR].x = 0.6f;
    return p;
}

// Turns the standing figure a quarter turn at the hips, which makes it lie along the swimming
// direction. The head is tilted back up to look ahead.
Pose prone() {
    Pose p = stand();
    p.anchor = Anchor::Free;
    p.a[PartHips].x = -PI / 2;
    p.a[PartHead].x = 0.4f;
    return p;
}

Pose swim(float t) {
    Pose p = prone();
    // One cycle has separate phases: s > 0 in the first half sweeps the arms, s < 0 in the second
    // half bends and kicks the legs, and c < 0 between t = 0.25 and 0.75 spreads them. At t = 0.25
    // the upper arms are down from PI - 0.3 to PI - 1.2 and the legs are straight.
    float s = std::sin(Tau * t), c = std::cos(Tau * t);
    // Breaststroke: the arms sweep out and back while the legs kick.
    p.a[PartUpperArmL].x = p.a[PartUpperArmR].x = PI - 0.3f - 0.9f * std::max(0.0f, s);
    p.a[PartUpperArmR].z = -0.2f - 0.8f * std::max(0.0f, s);
    p.a[PartUpperArmL].z = 0.2f + 0.8f * std::max(0.0f, s);
    p.a[PartForearmL].x = p.a[PartForearmR].x = 0.3f + 0.6f * std::max(0.0f, c);
    p.a[PartThighL].x = p.a[PartThighR].x = 0.5f * std::max(0.0f, -s);
    p.a[PartShinL].x = p.a[PartShinR].x = -1.4f * std::max(0.0f, -s);
    p.a[PartThighR].z = -0.25f * std::max(0.0f, -c);
    p.a[PartThighL].z = 0.25f * std::max(0.0f, -c);
    return p;
}

Pose streamline(float t) {
    Pose p = prone();
    float s = std::sin(Tau * t);
    p.a[PartUpperArmL].x = p.a[PartUpperArmR].x = PI - 0.1f;
    p.a[PartThighL].x = 0.05f * s;
    p.a[PartThighR].x = -0.05f * s;
    p.a[PartFootL].x = p.a[PartFootR].x = -0.6f;
    return p;
}

// Positive y is down, so this sinks the body 290 below the actor's position, which at the surface
// is higher on the body than the hips.
Pose surfaceTread(float t) { return withOffset(tread(t), {0, 290, 0}); }

// Starts from the underwater stroke, then raises the upper body by 0.35 and the head further, and
// sinks the root by 60. The hips and offset are overwritten, not added to.
Pose surfaceSwim(float t) {
    Pose p = swim(t);
    p.a[PartHips].x = -PI / 2 + 0.35f;
    p.a[PartHead].x = 0.9f;
    p.offset = {0, 60, 0};
    return p;
}

// Only the arm on the side of travel sweeps; the other is held out at 0.9. For side +1 the right
// arm moves between -1.8 and -0.8.
Pose surfaceSide(float t, float side) {
    Pose p = surfaceTread(t);
    float s = std::sin(Tau * t);
    p.a[PartUpperArmR].z = side > 0 ? -1.3f + 0.5f * s : -0.9f;
    p.a[PartUpperArmL].z = side > 0 ? 0.9f : 1.3f - 0.5f * s;
    return p;
}

Pose waterReach() {
    Pose p = tread(0);
    p.a[PartUpperArmR].x = 1.4f;
    p.a[PartUpperArmR].z = 0;
    p.a[PartForearmR].x = 0.2f;
    return p;
}

Pose limp() {
    Pose p = prone();
    p.a[PartHips].x = -PI / 2 - 0.4f;
    p.a[PartHead].x = -0.3f;
    p.a[PartUpperArmL].x = p.a[PartUpperArmR].x = 0.9f;
    p.a[PartUpperArmR].z = -0.6f;
    p.a[PartUpperArmL].z = 0.6f;
    p.a[PartThighL].x = 0.3f;
    p.a[PartShinL].x = -0.5f;
    return p;
}

// ---------------------------------------------------------------------------
// The animation table.

enum class Kind { Idle, Ground, Air, Hang, Water, Dead };

// One way out of an animation: when `state` is wanted and the frame is within low..high, play goes
// to `frame` of `anim`. Low and high count from this animation's start and `frame` from the
// target's start; emit() adds the two starts.
struct Change {
    int32_t state;
    int32_t low, high;  // relative frames; high -1 is the last frame
    int32_t anim, frame;
};

// The operands a, b and c are used according to op: emit() writes three for op 1 and two for the
// others. For ops 5 and 6, a is a frame relative to the animation's start.
struct Command {
    int16_t op, a, b, c;
};

// The defaults form a complete one-frame idle that leads to AnimStand, so a number that no
// function defines still produces a valid record. frames counts 30-Hz frames, while rate says how
// many of them share one stored key frame.
struct AnimDef {
    int32_t state = StateStand;
    std::string label = "idle (unused)";
    int32_t frames = 1;
    int32_t rate = 1;
    float speed = 0, accel = 0;
    int32_t next = AnimStand, nextFrame = 0;
    PoseFn pose = still(stand());
    bool cyclic = false;
    Kind kind = Kind::Idle;
    std::vector<Change> changes;
    std::vector<Command> commands;
};

// Jump take-off velocities (units per frame; up is negative).
constexpr int16_t JumpUp = -63, JumpStraightUp = -56, JumpUpHigh = -70;
// Second operand of command 2 in the take-offs; the first is one of the upward velocities.
constexpr int16_t RunJumpAhead = 50, StandJumpAhead = 30;

constexpr int32_t Last = -1;

// Holds one definition per animation number, with helpers to fill them in.
class Table {
public:
    // Sized once and never grown, so the references def() returns stay valid while other entries
    // are being defined; the code below holds several at a time. The position in the vector is the
    // animation number in the level.
    std::vector<AnimDef> a = std::vector<AnimDef>(CharacterAnimationCount);

    // Overwrites the shape of entry n but leaves its speed, acceleration, changes and commands
    // alone. Those are set through the returned reference or added by on() and sound(), and
    // calling def() twice for one number would keep what was added before.
    AnimDef& def(int32_t n, int32_t state, const char* label, Kind kind, int32_t frames, int32_t rate,
                 PoseFn pose, bool cyclic, int32_t next, int32_t nextFrame = 0) {
        AnimDef& d = a[n];
        d.state = state;
        d.label = label;
        d.kind = kind;
        d.frames = frames;
        d.rate = rate;
        d.pose = std::move(pose);
        d.cyclic = cyclic;
        d.next = next;
        d.nextFrame = nextFrame;
        return d;
    }

    // Adding the same state more than once is allowed and gives it several frame windows; emit()
    // gathers them under one state change.
    void on(int32_t n, int32_t state, int32_t anim, int32_t frame = 0, int32_t low = 0, int32_t high = Last) {
        a[n].changes.push_back({state, low, high, anim, frame});
    }

    void sound(int32_t n, int32_t frame, int16_t id) {
        // Op 5 takes the frame and the sound id. The frame is relative here and becomes absolute
        // in emit().
        a[n].commands.push_back({5, static_cast<int16_t>(frame), id, 0});
    }

    // What standing still may turn into; the animation's own state is left out.
    void standSet(int32_t n, int32_t low = 0) {
        // A positive low delays all these exits: AnimBlocked passes 6, so its first six frames, 0
        // to 5, always play. Call this after def(), because the state compared below is the one
        // def() sets.
        const std::pair<int32_t, int32_t> set[] = {
            {StateWalk, AnimWalk},           {StateRun, AnimStandToRun},      {StateMoveBack, AnimHopBack},
            {StateWalkBack, AnimWalkBack},   {StateTurnRight, AnimTurnRight}, {StateTurnLeft, AnimTurnLeft},
            {StateFastTurn, AnimFastTurn},   {StateStepRight, AnimStepRight}, {StateStepLeft, AnimStepLeft},
            {StateJumpPrep, AnimJumpPrep},   {StatePickUp, AnimPickUp},       {StateSwitch, AnimSwitchDown},
            {StateSwitchBack, AnimSwitchUp}, {StateUseKey, AnimUseKey},       {StateStand, AnimStand}};
        for (auto [state, anim] : set)
            if (state != a[n].state) on(n, state, anim, 0, low);
    }

    // The counterpart of standSet for floating at the surface. Wanting StateStand here leads to
    // the climb out of the water, not to a stand.
    void surfaceSet(int32_t n, int32_t low = 0) {
        const std::pair<int32_t, int32_t> set[] = {
            {StateSurfaceTread, AnimSurfaceTread}, {StateSurfaceSwim, AnimSurfaceSwim},
            {StateSurfaceBack, AnimSurfaceBack},   {StateSurfaceLeft, AnimSurfaceLeft},
            {StateSurfaceRight, AnimSurfaceRight}, {StateStand, AnimClimbOut}};
        for (auto [state, anim] : set)
            if (state != a[n].state) on(n, state, anim, 0, low);
    }
};

// Defines the movement on foot. `step` is the id of the footstep sound, put on the frames where a
// foot strikes.
void groundAnims(Table& t, int16_t step) {
    t.def(AnimStart, StateStand, "stand (first)", Kind::Ground, 10, 1, breathe, true, AnimStand);
    t.standSet(AnimStart);
    t.def(AnimStand, StateStand, "stand", Kind::Ground, 60, 3, breathe, true, AnimStand);
    t.standSet(AnimStand);
    t.def(AnimBlocked, StateStand, "stand (blocked)", Kind::Ground, 10, 1,
          keyed({{0, withOffset(crouch(0.15f), {0, 0, -10})}, {1, stand()}}), false, AnimStand);
    // Pushing on against the wall retries the run only after a moment, so the
    // stand does not flicker between two animations.
    t.standSet(AnimBlocked, 6);

    AnimDef& w = t.def(AnimWalk, StateWalk, "walk", Kind::Ground, 32, 2, walk, true, AnimWalk);
    w.speed = 12;
    t.on(AnimWalk, StateStand, AnimWalkStop);
    t.on(AnimWalk, StateRun, AnimRun);
    t.on(AnimWalk, StateJumpPrep, AnimJumpPrep);
    // 8 and 24 of 32 frames are t = 0.25 and 0.75, the strikes of the left and right foot in
    // stride(). A new frame count means moving these too.
    t.sound(AnimWalk, 8, step);
    t.sound(AnimWalk, 24, step);

    AnimDef& ws = t.def(AnimWalkStop, StateStand, "walk to stand", Kind::Ground, 8, 1,
                        keyed({{0, walk(0.0f)}, {1, stand()}}), false, AnimStand);
    ws.speed = 8;
    // 8 - 8 * 1 = 0: the speed runs out exactly as the eight frames end and the stand begins.
    ws.accel = -1;
    t.on(AnimWalkStop, StateWalk, AnimWalk);
    t.on(AnimWalkStop, StateRun, AnimRun);

    AnimDef& r = t.def(AnimRun, StateRun, "run", Kind::Ground, 22, 2, run, true, AnimRun);
    r.speed = 35;
    t.on(AnimRun, StateStand, AnimRunStop);
    t.on(AnimRun, StateWalk, AnimWalk);
    // A running jump can start only around a foot strike: the two windows are centred on frames 5
    // and 16, which also carry the step sounds. At any other frame the wish waits for the next
    // window. Both calls name the same state, so they end up as two ranges of one state change.
    t.on(AnimRun, StateForwardJump, AnimRunJump, 0, 3, 7);
    t.on(AnimRun, StateForwardJump, AnimRunJump, 0, 14, 18);
    t.sound(AnimRun, 5, step);
    t.sound(AnimRun, 16, step);

    AnimDef& sr = t.def(AnimStandToRun, StateRun, "stand to run", Kind::Ground, 8, 1,
                        keyed({{0, stand()}, {1, run(0.0f)}}), false, AnimRun);
    // Gains 35 over eight frames and so hands over to the run at the run's own speed, in the pose
    // run(0).
    sr.accel = 35.0f / 8.0f;
    t.on(AnimStandToRun, StateStand, AnimStand);

    AnimDef& rs = t.def(AnimRunStop, StateStand, "run to stand", Kind::Ground, 10, 1,
                        keyed({{0, run(0.0f)}, {0.5f, crouch(0.3f)}, {1, stand()}}), false, AnimStand);
    rs.speed = 30;
    // 30 - 10 * 3 = 0 at the end of the ten frames. The run can be resumed only from frame 4, once
    // the braking has begun.
    rs.accel = -3;
    t.on(AnimRunStop, StateRun, AnimRun, 0, 4);
    t.sound(AnimRunStop, 4, step);

    t.def(
        AnimTurnRight, StateTurnRight, "turn right", Kind::Ground, 16, 2,
        [](float x) { return turnStep(x, 1); }, true, AnimTurnRight);
    t.standSet(AnimTurnRight);
    t.def(
        AnimTurnLeft, StateTurnLeft, "turn left", Kind::Ground, 16, 2,
        [](float x) { return turnStep(x, -1); }, true, AnimTurnLeft);
    t.standSet(AnimTurnLeft);
    t.def(
        AnimFastTurn, StateFastTurn, "fast turn", Kind::Ground, 12, 2,
        [](float x) { return turnStep(x, 1.5f); }, true, AnimFastTurn);
    t.standSet(AnimFastTurn);

    AnimDef& hb = t.def(AnimHopBack, StateMoveBack, "hop back", Kind::Ground, 14, 2, hopBack, true,
                        AnimHopBack);
    hb.speed = 16;
    t.on(AnimHopBack, StateStand, AnimStand);
    t.on(AnimHopBack, StateWalkBack, AnimWalkBack);
    t.sound(AnimHopBack, 10, step);

    AnimDef& wb = t.def(AnimWalkBack, StateWalkBack, "walk back", Kind::Ground, 32, 2, walkBack, true,
                        AnimWalkBack);
    wb.speed = 8;
    t.on(AnimWalkBack, StateStand, AnimStand);
    t.on(AnimWalkBack, StateMoveBack, AnimHopBack);
    t.sound(AnimWalkBack, 8, step);
    t.sound(AnimWalkBack, 24, step);

    AnimDef& sR = t.def(
        AnimStepRight, StateStepRight, "step right", Kind::Ground, 24, 2,
        [](float x) { return sideStep(x, 1); }, true, AnimStepRight);
    sR.speed = 8;
    t.on(AnimStepRight, StateStand, AnimStand);
    t.on(AnimStepRight, StateStepLeft, AnimStepLeft);
    AnimDef& sL = t.def(
        AnimStepLeft, StateStepLeft, "step left", Kind::Ground, 24, 2,
        [](float x) { return sideStep(x, -1); }, true, AnimStepLeft);
    sL.speed = 8;
    t.on(AnimStepLeft, StateStand, AnimStand);
    t.on(AnimStepLeft, StateStepRight, AnimStepRight);

    // Blocked while running: the stride stops against the wall.
    t.def(AnimRunIntoWallFirstHalf, StateStand, "run into a wall (left foot ahead)", Kind::Ground, 12, 1,
          keyed({{0, run(0.25f)}, {0.4f, withOffset(crouch(0.4f), {0, 0, -30})}, {1, stand()}}), false,
          AnimStand);
    t.def(AnimRunIntoWallSecondHalf, StateStand, "run into a wall (right foot ahead)", Kind::Ground, 12, 1,
          keyed({{0, run(0.75f)}, {0.4f, withOffset(crouch(0.4f), {0, 0, -30})}, {1, stand()}}), false,
          AnimStand);

    // Steps up and down: the move has already put the feet on the new floor,
    // so the body starts a step's height away and settles.
    auto stepped = [](Pose (*cycle)(float), float from, float lift) {
        // Plays half a cycle starting at `from` while the offset shrinks from `lift` to 0. On a
        // step up, lift = 256 starts the body 256 lower, at the height of the old floor, so the
        // drawn body does not jump when the actor's position does. At x = 0.5 it is 128 below.
        return [cycle, from, lift](float x) {
            Pose p = cycle(from + 0.5f * x);
            p.offset = {0, lift * (1.0f - x), 0};
            return p;
        };
    };
    // The first half covers t = 0 to 0.5 and goes on at frame 11 of the 22-frame run, which is t =
    // 0.5; the second half covers the rest and goes on at frame 0. The stride continues unbroken
    // only while these frame numbers are half of the full cycle.
    AnimDef& ru1 = t.def(AnimRunStepUpFirstHalf, StateRun, "run, step up (first half)", Kind::Ground, 11, 1,
                         stepped(run, 0.0f, 256), false, AnimRun, 11);
    AnimDef& ru2 = t.def(AnimRunStepUpSecondHalf, StateRun, "run, step up (second half)", Kind::Ground, 11, 1,
                         stepped(run, 0.5f, 256), false, AnimRun, 0);
    ru1.speed = ru2.speed = 35;
    t.on(AnimRunStepUpFirstHalf, StateStand, AnimRunStop);
    t.on(AnimRunStepUpSecondHalf, StateStand, AnimRunStop);
    AnimDef& wu1 = t.def(AnimWalkStepUpFirstHalf, StateWalk, "walk, step up (first half)", Kind::Ground, 16,
                         2, stepped(walk, 0.0f, 256), false, AnimWalk, 16);
    AnimDef& wu2 = t.def(AnimWalkStepUpSecondHalf, StateWalk, "walk, step up (second half)", Kind::Ground, 16,
                         2, stepped(walk, 0.5f, 256), false, AnimWalk, 0);
    // A negative lift starts the body above the new, lower floor and lets it sink. The two halves
    // join the 32-frame walk at frames 0 and 16.
    AnimDef& wd1 = t.def(AnimWalkStepDownSecondHalf, StateWalk, "walk, step down (second half)", Kind::Ground,
                         16, 2, stepped(walk, 0.5f, -256), false, AnimWalk, 0);
    AnimDef& wd2 = t.def(AnimWalkStepDownFirstHalf, StateWalk, "walk, step down (first half)", Kind::Ground,
                         16, 2, stepped(walk, 0.0f, -256), false, AnimWalk, 16);
    wu1.speed = wu2.speed = wd1.speed = wd2.speed = 12;
    for (int32_t n : {AnimWalkStepUpFirstHalf, AnimWalkStepUpSecondHalf, AnimWalkStepDownSecondHalf,
                      AnimWalkStepDownFirstHalf}) {
        t.on(n, StateStand, AnimWalkStop);
        t.sound(n, 8, step);
    }
    AnimDef& bd1 = t.def(AnimBackStepDownFirstHalf, StateWalkBack, "walk back, step down (first half)",
                         Kind::Ground, 16, 2, stepped(walkBack, 0.0f, -256), false, AnimWalkBack, 16);
    AnimDef& bd2 = t.def(AnimBackStepDownSecondHalf, StateWalkBack, "walk back, step down (second half)",
                         Kind::Ground, 16, 2, stepped(walkBack, 0.5f, -256), false, AnimWalkBack, 0);
    bd1.speed = bd2.speed = 8;
    t.on(AnimBackStepDownFirstHalf, StateStand, AnimStand);
    t.on(AnimBackStepDownSecondHalf, StateStand, AnimStand);

    // Forward and back together: a turn-around in two halves. The half-turn
    // effect sits one frame past the end of the first half, so it fires in the
    // update that starts the second half; the second half moves with its
    // speed negated, continuing the way the first half went.
    AnimDef& ta = t.def(AnimTurnAround, StateTurnAround, "turn around (first half)", Kind::Ground, 12, 1,
                        keyed({{0, stand()},
                               {0.5f, crouch(0.5f)},
                               {1,
                                [] {
                                    // The first half ends with the hips turned by PI / 2 and the
                                    // second starts at -PI / 2. The heading flips by half a turn
                                    // in between, so both keys show the body facing the same way
                                    // in the world.
                                    Pose p = crouch(0.6f);
                                    p.a[PartHips].y = PI / 2;
                                    return p;
                                }()}}),
                        false, AnimTurnAroundEnd);
    // The roll slows to almost nothing at the flip: in the update that flips
    // the heading, the direction of movement is still the old one.
    ta.speed = 10;
    // 10 - 11 * 9 / 11 = 1, the speed at which the second half starts; that one then loses its
    // last 1 over twelve frames.
    ta.accel = -9.0f / 11.0f;
    ta.commands.push_back({6, 12, 0, 0});
    AnimDef& te = t.def(AnimTurnAroundEnd, StateTurnAround, "turn around (second half)", Kind::Ground, 12, 1,
                        keyed({{0,
                                [] {
                                    Pose p = crouch(0.6f);
                                    p.a[PartHips].y = -PI / 2;
                                    return p;
                                }()},
                               {1, stand()}}),
                        false, AnimStand);
    te.speed = 1;
    te.accel = -1.0f / 12.0f;
    t.on(AnimTurnAroundEnd, StateStand, AnimStand, 0, 8);
    t.on(AnimTurnAroundEnd, StateRun, AnimRun, 0, 8);

    AnimDef& sl = t.def(
        AnimSlide, StateSlide, "slide forward", Kind::Ground, 20, 2, [](float x) { return slide(x, 0); },
        true, AnimSlide);
    sl.speed = 30;
    t.on(AnimSlide, StateStand, AnimLand);
    t.on(AnimSlide, StateRun, AnimRun);
    t.on(AnimSlide, StateForwardJump, AnimRunJump);
    AnimDef& sb = t.def(
        AnimSlideBack, StateSlideBack, "slide backward", Kind::Ground, 20, 2,
        [](float x) { return slide(x, 1); }, true, AnimSlideBack);
    sb.speed = 30;
    t.on(AnimSlideBack, StateStand, AnimLand);
    t.on(AnimSlideBack, StateJumpBack, AnimBackTakeoff);
}

// Defines the actions made at a spot and the climbs from standing. Key times in a one-shot are
// fractions of frames - 1: in the 46-frame pick-up, 0.55 and 0.9 of 45 are about frames 25 and 41,
// so a different length moves the moment the hand is down.
void actionAnims(Table& t, int16_t step) {
    // The picked-up item vanishes at frame 40 on the ground: the hand is
    // down from frame 25 to 41.
    t.def(AnimPickUp, StatePickUp, "pick up", Kind::Ground, 46, 2,
          keyed({{0, stand()}, {0.55f, pickUpLow()}, {0.9f, pickUpLow()}, {1, stand()}}), false, AnimStand);
    t.def(AnimSwitchDown, StateSwitch, "pull a switch down", Kind::Ground, 36, 2,
          keyed({{0, stand()}, {0.3f, armForward(1.9f, 0.2f)}, {0.7f, armForward(0.5f, 0.3f)}, {1, stand()}}),
          false, AnimStand);
    // The same two arm positions as pulling down, in the opposite order.
    t.def(AnimSwitchUp, StateSwitchBack, "push a switch up", Kind::Ground, 36, 2,
          keyed({{0, stand()}, {0.3f, armForward(0.6f, 0.3f)}, {0.7f, armForward(1.9f, 0.2f)}, {1, stand()}}),
          false, AnimStand);
    // Same arm as the key before it, with only the hand turned, so the blend between the two shows
    // just the wrist moving.
    Pose turned = armForward(1.45f, 0.1f);
    turned.a[PartHandR].y = 1.5f;
    t.def(AnimUseKey, StateUseKey, "use a key", Kind::Ground, 40, 2,
          keyed({{0, stand()}, {0.35f, armForward(1.45f, 0.1f)}, {0.6f, turned}, {1, stand()}}), false,
          AnimStand);
    // Leads back to its own frame 29, the last of 30, so the body stays down. The Dead kind also
    // keeps commonChanges from adding any way out.
    t.def(AnimDeath, StateDeath, "death", Kind::Dead, 30, 2,
          keyed({{0, stand()}, {0.4f, crouch(0.7f)}, {1, lyingDown()}}), false, AnimDeath, 29);

    // Climbs from standing; the player has put the feet 512 or 768 below the
    // ledge, and the last frame stands on it.
    t.def(AnimClimbLow, StateClimbLow, "climb onto a ledge 512 up", Kind::Ground, 36, 2,
          climbFromGround(512, 128), false, AnimStand);
    // The operands repeat the last offset of climbFromGround(512, 128). They carry the move over
    // to the actor's position; change both together.
    t.a[AnimClimbLow].commands.push_back({1, 0, -512, 128});
    t.def(AnimClimbHigh, StateClimbHigh, "climb onto a ledge 768 up", Kind::Ground, 46, 2,
          climbFromGround(768, 128), false, AnimStand);
    t.a[AnimClimbHigh].commands.push_back({1, 0, -768, 128});
    t.sound(AnimClimbLow, 34, step);
    t.sound(AnimClimbHigh, 44, step);
}

// Defines the jumps from the crouch through take-off and flight to the landing. A jump goes from
// AnimJumpPrep to a take-off, which leads to its flight loop by itself; the flight ends by a state
// change.
void airAnims(Table& t, int16_t step) {
    // Going back to frame 9, its last, holds the crouch until a direction is wanted. The exits
    // below open at frame 7, so the crouch is nearly complete before a take-off starts.
    t.def(AnimJumpPrep, StateJumpPrep, "jump preparation", Kind::Ground, 10, 1,
          keyed({{0, stand()}, {1, crouch(0.6f)}}), false, AnimJumpPrep, 9);
    // The take-off follows whatever direction is held at the bottom of the crouch.
    t.on(AnimJumpPrep, StateForwardJump, AnimStandJump, 0, 7);
    t.on(AnimJumpPrep, StateJumpBack, AnimBackTakeoff, 0, 7);
    t.on(AnimJumpPrep, StateJumpRight, AnimRightTakeoff, 0, 7);
    t.on(AnimJumpPrep, StateJumpLeft, AnimLeftTakeoff, 0, 7);
    t.on(AnimJumpPrep, StateJumpUp, AnimUpTakeoff, 0, 7);

    // Defines one take-off: a short blend from one pose to another plus command 2, which carries
    // the upward and forward velocity. Take-offs count as Ground, so they also get the water
    // change of commonChanges, unlike the flights that follow.
    auto takeoff = [&](int32_t n, int32_t state, const char* label, Pose from, Pose to, int32_t frames,
                       int32_t next, int16_t up, int16_t ahead) {
        AnimDef& d = t.def(n, state, label, Kind::Ground, frames, 1, keyed({{0, from}, {1, to}}), false,
                           next);
        d.commands.push_back({2, up, ahead, 0});
    };
    // Taken before the entry is defined, which works because the table never moves its entries and
    // def() leaves the speed alone.
    AnimDef& rj = t.a[AnimRunJump];
    takeoff(AnimRunJump, StateForwardJump, "running jump take-off", run(0.25f), flight(0, 0), 4,
            AnimJumpFlight, JumpUp, RunJumpAhead);
    rj.speed = 35;
    takeoff(AnimStandJump, StateForwardJump, "standing jump take-off", crouch(0.6f), flight(0, 0), 6,
            AnimJumpFlight, JumpUp, StandJumpAhead);
    takeoff(AnimBackTakeoff, StateJumpBack, "jump back take-off", crouch(0.6f), flight(0, -0.3f), 6,
            AnimBackFlight, JumpUp, StandJumpAhead);
    takeoff(AnimRightTakeoff, StateJumpRight, "jump right take-off", crouch(0.6f), sideFlight(1), 6,
            AnimRightFlight, JumpUp, StandJumpAhead);
    takeoff(AnimLeftTakeoff, StateJumpLeft, "jump left take-off", crouch(0.6f), sideFlight(-1), 6,
            AnimLeftFlight, JumpUp, StandJumpAhead);
    takeoff(AnimUpTakeoff, StateJumpUp, "jump up take-off", crouch(0.6f), armsUp(0), 6, AnimLetGo,
            JumpStraightUp, 0);
    // From standing below a high ledge: a deeper crouch and a stronger spring.
    takeoff(AnimJumpToLedge, StateJumpUp, "jump up to grab a high ledge", stand(), armsUp(0), 14, AnimLetGo,
            JumpUpHigh, 0);
    // Replaces the two-key blend made by takeoff with one that dips into a crouch first; at 0.6 of
    // the 14 frames the crouch is deepest. The command and the following animation stay as takeoff
    // set them.
    t.a[AnimJumpToLedge].pose = keyed({{0, stand()}, {0.6f, crouch(0.8f)}, {1, armsUp(0)}});

    t.def(
        AnimJumpFlight, StateForwardJump, "forward jump", Kind::Air, 20, 2,
        [](float x) { return flight(x, 0); }, true, AnimJumpFlight);
    // This flight can turn into a reach or a dive, and it may land straight into a run. Its
    // landings are listed here, which is why it is missing from the landing list below.
    t.on(AnimJumpFlight, StateReach, AnimReach);
    t.on(AnimJumpFlight, StateDiveJump, AnimDiveJump);
    t.on(AnimJumpFlight, StateRun, AnimRun);
    t.on(AnimJumpFlight, StateStand, AnimLand);
    t.def(
        AnimBackFlight, StateJumpBack, "jump back", Kind::Air, 20, 2,
        [](float x) { return flight(x, -0.3f); }, true, AnimBackFlight);
    // The side flights have no movement of their own, so a single still pose serves the whole
    // loop.
    t.def(AnimRightFlight, StateJumpRight, "jump right", Kind::Air, 20, 2, still(sideFlight(1)), true,
          AnimRightFlight);
    t.def(AnimLeftFlight, StateJumpLeft, "jump left", Kind::Air, 20, 2, still(sideFlight(-1)), true,
          AnimLeftFlight);
    // Letting go of a ledge drops with the arms still up, so a new grab can
    // catch the ledge below; a jump up flies the same way.
    t.def(AnimLetGo, StateJumpUp, "jump up / let go of a ledge", Kind::Air, 16, 2, armsUp, true, AnimLetGo);
    t.def(AnimReach, StateReach, "reach", Kind::Air, 16, 2, reach, true, AnimReach);
    t.on(AnimReach, StateHang, AnimHang);
    t.def(AnimDiveJump, StateDiveJump, "dive jump", Kind::Air, 20, 2, still(swanDive()), true, AnimDiveJump);
    t.on(AnimDiveJump, StateDive, AnimSurfaceDive);
    t.def(AnimFall, StateFall, "fall", Kind::Air, 16, 2, fall, true, AnimFall);
    // Blends from the flight to the first pose of the fall loop, which it then enters.
    t.def(AnimBounce, StateFall, "bounce off a wall", Kind::Air, 10, 1,
          keyed({{0, flight(0, 0)}, {1, fall(0)}}), false, AnimFall);
    const int32_t landing[] = {AnimBackFlight, AnimRightFlight, AnimLeftFlight, AnimLetGo,
                               AnimReach,      AnimDiveJump,    AnimFall,       AnimBounce};
    for (int32_t n : landing) t.on(n, StateStand, AnimLand);

    t.def(AnimLand, StateStand, "land", Kind::Ground, 12, 1, keyed({{0, crouch(0.7f)}, {1, stand()}}), false,
          AnimStand);
    // The landing crouch lasts at least six frames before a run or walk can cut it short.
    t.on(AnimLand, StateRun, AnimRun, 0, 6);
    t.on(AnimLand, StateWalk, AnimWalk, 0, 6);
    t.sound(AnimLand, 0, step);
}

void hangAnims(Table& t) {
    // Frames 0-14 swing in after a grab from a forward jump, 15-20 settle
    // after a grab from a jump up, and from 21 on it hangs still.
    t.def(AnimHang, StateHang, "hang", Kind::Hang, 40, 1,
          keyed({{0, hangSwing(0.6f)},
                 {0.18f, hangSwing(-0.3f)},
                 {0.375f, withOffset(hangSwing(0.25f), {0, -40, 0})},
                 {0.525f, hang(0)},
                 {1, hang(0)}}),
          false, AnimHang, 21);
    // Exits open at frame 21, when the swing of either kind of grab is over. Being a one-shot,
    // frame 21 is t = 21 / 39 = 0.54, just past the 0.525 key, so from there on the pose is
    // hang(0), and the animation's return to frame 21 is not visible.
    t.on(AnimHang, StateShimmyLeft, AnimShimmyLeft, 0, 21);
    t.on(AnimHang, StateShimmyRight, AnimShimmyRight, 0, 21);
    t.on(AnimHang, StateClimbUp, AnimClimbUp, 0, 21);
    t.on(AnimHang, StateClimbUpWalk, AnimClimbUpWalk, 0, 21);

    AnimDef& l = t.def(
        AnimShimmyLeft, StateShimmyLeft, "shimmy left", Kind::Hang, 20, 2,
        [](float x) { return shimmy(x, -1); }, true, AnimShimmyLeft);
    AnimDef& r = t.def(
        AnimShimmyRight, StateShimmyRight, "shimmy right", Kind::Hang, 20, 2,
        [](float x) { return shimmy(x, 1); }, true, AnimShimmyRight);
    l.speed = r.speed = 8;
    // Returns to frame 21 rather than 0, or the body would swing in again as if after a fresh
    // grab.
    t.on(AnimShimmyLeft, StateHang, AnimHang, 21);
    t.on(AnimShimmyLeft, StateShimmyRight, AnimShimmyRight);
    t.on(AnimShimmyRight, StateHang, AnimHang, 21);
    t.on(AnimShimmyRight, StateShimmyLeft, AnimShimmyLeft);

    // Climbing up from hanging 735 below the ledge ends standing on it.
    t.def(AnimClimbUp, StateClimbUp, "climb up from hanging", Kind::Hang, 40, 2, climbFromHang(256, 130),
          false, AnimStand);
    // The rise equals the final offset in climbFromHang; the actor's position takes over the
    // height that the drawn body has already reached.
    t.a[AnimClimbUp].commands.push_back({1, 0, -HangDrop, 256});
    t.def(AnimClimbUpWalk, StateClimbUpWalk, "climb up from hanging (walk held)", Kind::Hang, 48, 2,
          climbFromHang(256, 60), false, AnimStand);
    t.a[AnimClimbUpWalk].commands.push_back({1, 0, -HangDrop, 256});
}

// Defines swimming, diving, the surface strokes and the ways into and out of the water. Water
// kinds get their own death animation in commonChanges.
void waterAnims(Table& t) {
    t.def(AnimTread, StateTreadWater, "tread water", Kind::Water, 40, 2, tread, true, AnimTread);
    t.on(AnimTread, StateSwim, AnimSwim);
    t.on(AnimTread, StateGlide, AnimGlide);
    t.on(AnimTread, StatePickUp, AnimWaterPickUp);
    t.on(AnimTread, StateSwitch, AnimWaterSwitch);
    t.on(AnimTread, StateUseKey, AnimWaterKey);
    t.def(AnimSwim, StateSwim, "swim", Kind::Water, 24, 2, swim, true, AnimSwim);
    // Swimming has no direct way back to treading. Stopping goes through the glide, which ends in
    // the tread by itself or can be cut short from frame 18.
    t.on(AnimSwim, StateGlide, AnimGlide);
    t.def(AnimGlide, StateGlide, "glide", Kind::Water, 30, 2, streamline, false, AnimTread);
    t.on(AnimGlide, StateSwim, AnimSwim);
    t.on(AnimGlide, StateTreadWater, AnimTread, 0, 18);
    t.on(AnimGlide, StatePickUp, AnimWaterPickUp);
    // The picked-up item vanishes at frame 16 in the water, the hand out.
    t.def(AnimWaterPickUp, StatePickUp, "pick up in the water", Kind::Water, 24, 2,
          keyed({{0, tread(0)}, {0.55f, waterReach()}, {0.8f, waterReach()}, {1, tread(0)}}), false,
          AnimTread);
    t.def(AnimWaterSwitch, StateSwitch, "pull a switch in the water", Kind::Water, 30, 2,
          keyed({{0, tread(0)}, {0.5f, waterReach()}, {1, tread(0)}}), false, AnimTread);
    t.def(AnimWaterKey, StateUseKey, "use a key in the water", Kind::Water, 30, 2,
          keyed({{0, tread(0)}, {0.5f, waterReach()}, {1, tread(0)}}), false, AnimTread);
    // Like the death on land, this holds its last frame, here 39 of 0 to 39.
    t.def(AnimWaterDeath, StateDeath, "death in the water", Kind::Dead, 40, 2,
          keyed({{0, tread(0)}, {1, limp()}}), false, AnimWaterDeath, 39);

    // The straight glide tipped 0.5 further head down. Entering the water starts from it, and the
    // dive from the surface passes through it before levelling out.
    Pose diving = streamline(0);
    diving.a[PartHips].x = -PI / 2 - 0.5f;
    t.def(AnimEnterWater, StateGlide, "enter the water", Kind::Water, 24, 2,
          keyed({{0, diving}, {1, streamline(0)}}), false, AnimGlide);
    t.on(AnimEnterWater, StateTreadWater, AnimTread, 0, 16);
    // A wish to swim is answered from frame 8, one to tread only from 16, so the plunge carries on
    // a little before the body stops.
    t.on(AnimEnterWater, StateSwim, AnimSwim, 0, 8);
    t.def(AnimSurfaceDive, StateDive, "dive", Kind::Water, 24, 2,
          keyed({{0, surfaceTread(0)}, {0.4f, diving}, {1, streamline(0)}}), false, AnimGlide);
    t.on(AnimSurfaceDive, StateTreadWater, AnimTread, 0, 16);
    t.on(AnimSurfaceDive, StateSwim, AnimSwim, 0, 10);

    t.def(AnimSurfaceTread, StateSurfaceTread, "tread at the surface", Kind::Water, 40, 2, surfaceTread, true,
          AnimSurfaceTread);
    t.surfaceSet(AnimSurfaceTread);
    t.def(AnimReachSurface, StateSurfaceTread, "reach the surface", Kind::Water, 20, 2,
          keyed({{0, withOffset(tread(0), {0, 500, 0})}, {1, surfaceTread(0)}}), false, AnimSurfaceTread);
    // The rise to the surface plays ten frames before any stroke or climb can interrupt it.
    t.surfaceSet(AnimReachSurface, 10);
    AnimDef& f = t.def(AnimSurfaceSwim, StateSurfaceSwim, "swim forward at the surface", Kind::Water, 28, 2,
                       surfaceSwim, true, AnimSurfaceSwim);
    AnimDef& b = t.def(AnimSurfaceBack, StateSurfaceBack, "swim back at the surface", Kind::Water, 28, 2,
                       surfaceTread, true, AnimSurfaceBack);
    AnimDef& l = t.def(
        AnimSurfaceLeft, StateSurfaceLeft, "swim left at the surface", Kind::Water, 28, 2,
        [](float x) { return surfaceSide(x, -1); }, true, AnimSurfaceLeft);
    AnimDef& r = t.def(
        AnimSurfaceRight, StateSurfaceRight, "swim right at the surface", Kind::Water, 28, 2,
        [](float x) { return surfaceSide(x, 1); }, true, AnimSurfaceRight);
    f.speed = b.speed = l.speed = r.speed = 15;
    // surfaceSet leaves out the state of the animation it is given, so one call serves the four
    // strokes without giving any a change to itself.
    for (int32_t n : {AnimSurfaceSwim, AnimSurfaceBack, AnimSurfaceLeft, AnimSurfaceRight}) t.surfaceSet(n);

    // The player code has already put the feet on the ledge, 1 to 256 above
    // the water; the body starts down in the water and stands up.
    Pose hauling = pullUp();
    // Starts 200 lower and 40 further back than the actor's new position on the ledge, so the
    // pull-up is seen from the water side.
    hauling.offset = {0, 200, -40};
    t.def(AnimClimbOut, StateClimbOutOfWater, "climb out of the water", Kind::Water, 40, 2,
          keyed({{0, withOffset(surfaceTread(0), {0, 400, -60})},
                 {0.4f, hauling},
                 {0.75f, withOffset(kneel(), {0, 0, 50})},
                 {1, withOffset(stand(), {0, 0, 96})}}),
          false, AnimStand);
    // Moves forward only, by the 96 of the last key. The height operand is 0 because the actor
    // already stands at ledge height.
    t.a[AnimClimbOut].commands.push_back({1, 0, 0, 96});
}

// What every animation of a kind may also turn into: death, and water for a
// body that finds itself in a water room while on its feet.
void commonChanges(Table& t) {
    for (auto& d : t.a) {
        // Tells whether an animation already has a change for a state. Its own entry then wins,
        // and the general one is not added as a second range.
        auto lists = [&](int32_t s) {
            return std::any_of(d.changes.begin(), d.changes.end(),
                               [s](const Change& c) { return c.state == s; });
        };
        // Unused numbers stay plain fillers, and the dead stay dead.
        if (d.kind == Kind::Idle || d.kind == Kind::Dead) continue;
        if (d.state != StateDeath && !lists(StateDeath)) {
            int32_t death = d.kind == Kind::Water ? AnimWaterDeath : AnimDeath;
            d.changes.push_back({StateDeath, 0, Last, death, 0});
        }
        // Applies to Ground alone: flights and hangs do not get this change.
        if (d.kind == Kind::Ground && !lists(StateTreadWater))
            d.changes.push_back({StateTreadWater, 0, Last, AnimEnterWater, 0});
    }
}

// commonChanges has to run last. Before the other functions have set the kinds, every entry is
// still Idle and would be skipped. The options enter the table only through the footstep sound.
Table buildTable(const CharacterOptions& options) {
    Table t;
    groundAnims(t, options.footstepSound);
    actionAnims(t, options.footstepSound);
    airAnims(t, options.footstepSound);
    hangAnims(t);
    waterAnims(t);
    commonChanges(t);
    return t;
}

// The character's records before they are merged. Indices among them start at 0, which is right
// because they are placed at the front of the level's arrays; only frameOffset already counts from
// the start of the level's frame data.
struct Emitted {
    std::vector<Animation> animations;
    std::vector<StateChange> stateChanges;
    std::vector<AnimRange> ranges;
    std::vector<int16_t> commands;
    std::vector<uint16_t> frames;
};

// Sampling times of the stored key frames: a cycle spreads them over the
// whole loop (the next loop's first frame closes it); a one-shot ends on its
// final pose.
float keyTime(const AnimDef& d, int32_t frame) {
    // A cycle divides by the frame count, so frame 16 of 32 is 0.5 and t = 1 is left to the next
    // loop's frame 0. A one-shot divides by one less, so frame 7 of 8 is 1. A single frame gives 0
    // and avoids dividing by zero.
    if (d.cyclic) return static_cast<float>(frame) / static_cast<float>(d.frames);
    return d.frames > 1 ? static_cast<float>(frame) / static_cast<float>(d.frames - 1) : 0.0f;
}

Emitted emit(const Table& t, size_t frameWordBase) {
    Emitted e;
    // The first frames are worked out for the whole table before anything is written, because next
    // animations and changes may point to entries further on. Lengths of 10, 60 and 10 give the
    // starts 0, 10 and 70.
    std::vector<int32_t> first(t.a.size());
    int32_t frame = 0;
    for (size_t n = 0; n < t.a.size(); ++n) {
        first[n] = frame;
        frame += t.a[n].frames;
    }
    auto lastOf = [&](int32_t n) { return first[n] + t.a[n].frames - 1; };
    for (size_t n = 0; n < t.a.size(); ++n) {
        const AnimDef& d = t.a[n];
        Animation a;
        // A byte offset: the words already in the level plus those written so far, times two.
        // frameWordBase must therefore be the size of the level's frame data at the moment these
        // frames are appended.
        a.frameOffset = static_cast<uint32_t>(2 * (frameWordBase + e.frames.size()));
        a.frameRate = static_cast<uint8_t>(d.rate);
        // The field has eight bits, so more than 122 meshes would wrap it around.
        a.frameSize = static_cast<uint8_t>(10 + 2 * CharacterMeshCount);
        a.state = static_cast<uint16_t>(d.state);
        a.speed = floatToFixed(d.speed);
        a.acceleration = floatToFixed(d.accel);
        a.firstFrame = static_cast<uint16_t>(first[n]);
        a.lastFrame = static_cast<uint16_t>(lastOf(static_cast<int32_t>(n)));
        a.nextAnimation = static_cast<uint16_t>(d.next);
        // d.next indexes `first`, so it has to be a valid animation number.
        a.nextFrame = static_cast<uint16_t>(first[d.next] + d.nextFrame);
        // Rounds up, so a last incomplete group of frames still gets a key. 60 frames at rate 3
        // give 59 / 3 + 1 = 20 keys, and 11 frames at rate 1 give 11.
        int32_t keys = (d.frames - 1) / d.rate + 1;
        for (int32_t k = 0; k < keys; ++k) appendKeyFrame(e.frames, d.pose(keyTime(d, k * d.rate)));

        // One StateChange per wanted state, its ranges in the order listed.
        a.firstStateChange = static_cast<uint16_t>(e.stateChanges.size());
        // The distinct wanted states in the order they first appear.
        std::vector<int32_t> order;
        for (const Change& c : d.changes)
            if (std::find(order.begin(), order.end(), c.state) == order.end()) order.push_back(c.state);
        for (int32_t s : order) {
            StateChange sc;
            sc.state = static_cast<uint16_t>(s);
            sc.firstRange = static_cast<uint16_t>(e.ranges.size());
            // Goes through all changes again for each state, so its ranges lie next to each other
            // from firstRange on, even when on() was called for other states in between.
            for (const Change& c : d.changes) {
                if (c.state != s) continue;
                AnimRange r;
                r.low = static_cast<int16_t>(first[n] + c.low);
                // A window open to the end is resolved here to the animation's last frame, so it
                // follows a change of length.
                r.high = static_cast<int16_t>(c.high == Last ? lastOf(static_cast<int32_t>(n))
                                                             : first[n] + c.high);
                r.nextAnimation = static_cast<uint16_t>(c.anim);
                r.nextFrame = static_cast<uint16_t>(first[c.anim] + c.frame);
                e.ranges.push_back(r);
                ++sc.rangeCount;
            }
            e.stateChanges.push_back(sc);
        }
        // Counts states, not changes. The run has six changes, two of them for the forward jump,
        // which makes five state changes and six ranges.
        a.stateChangeCount = static_cast<uint16_t>(order.size());

        a.firstCommand = static_cast<uint16_t>(e.commands.size());
        a.commandCount = static_cast<uint16_t>(d.commands.size());
        for (const Command& c : d.commands) {
            // The opcode comes first and its operands follow without a length, so the number
            // written for each op must be the number its reader takes.
            e.commands.push_back(c.op);
            switch (c.op) {
                case 1: e.commands.insert(e.commands.end(), {c.a, c.b, c.c}); break;
                case 5:
                case 6:  // frames are stored absolute
                    e.commands.insert(e.commands.end(), {static_cast<int16_t>(first[n] + c.a), c.b});
                    break;
                // Op 2 of the take-offs comes here: three words with the opcode, c being dropped.
                default: e.commands.insert(e.commands.end(), {c.a, c.b}); break;
            }
        }
        e.animations.push_back(a);
    }
    return e;
}

bool fits16(size_t v) { return v <= 0xFFFF; }

}  // namespace

// Returns false if the level has this model already or an array would outgrow 16-bit indices. Both
// checks come before the first change, so a refused level is left as it was.
bool addCharacter(LevelData& level, const CharacterOptions& options) {
    for (const Model& m : level.models)
        if ((m.id & 0xFFFF) == CharacterModelId) return false;
    Table table = buildTable(options);
    Emitted e = emit(table, level.frameData.size());
    size_t n = e.animations.size();
    size_t sc = e.stateChanges.size(), rc = e.ranges.size(), cc = e.commands.size();
    // Frame data is not checked here because its offsets are 32 bits wide.
    if (!fits16(level.animations.size() + n) || !fits16(level.stateChanges.size() + sc) ||
        !fits16(level.animRanges.size() + rc) || !fits16(level.animCommands.size() + cc))
        return false;

    // The level's own animations move behind the character's.
    for (Animation& a : level.animations) {
        // Indices into the arrays that grow at the front move up by the number of records put
        // there: an old nextAnimation of 3 becomes 3 + n. Frame offsets need no change, since
        // frame data is added at the end.
        a.nextAnimation = static_cast<uint16_t>(a.nextAnimation + n);
        a.firstStateChange = static_cast<uint16_t>(a.firstStateChange + sc);
        a.firstCommand = static_cast<uint16_t>(a.firstCommand + cc);
    }
    for (StateChange& s : level.stateChanges) s.firstRange = static_cast<uint16_t>(s.firstRange + rc);
    for (AnimRange& r : level.animRanges) r.nextAnimation = static_cast<uint16_t>(r.nextAnimation + n);
    for (Model& m : level.models) m.animation = static_cast<uint16_t>(m.animation + n);
    // Must come after the loops above, or the character's own records would be shifted as well.
    level.animations.insert(level.animations.begin(), e.animations.begin(), e.animations.end());
    level.stateChanges.insert(level.stateChanges.begin(), e.stateChanges.begin(), e.stateChanges.end());
    level.animRanges.insert(level.animRanges.begin(), e.ranges.begin(), e.ranges.end());
    level.animCommands.insert(level.animCommands.begin(), e.commands.begin(), e.commands.end());
    level.frameData.insert(level.frameData.end(), e.frames.begin(), e.frames.end());

    Model model;
    model.id = CharacterModelId;
    model.frameOffset = e.animations[0].frameOffset;
    // The character's animations now start the array, so its first one is number 0; the level's
    // other models were moved up above.
    model.animation = 0;
    appendBody(level, options, model);
    // Pushing copies the model, so appendBody has to be given it first.
    level.models.push_back(model);
    // Items placed before the model existed resolve to it now.
    for (Item& it : level.items)
        if (it.type != -1) it.modelIndex = static_cast<int16_t>(modelIndexForType(level, it.type));
    return true;
}

std::vector<CharacterAnimationRow> characterAnimationRows() {
    // Default options are enough: they could change only the sound commands, which the rows do not
    // contain.
    Table t = buildTable({});
    std::vector<CharacterAnimationRow> rows;
    for (size_t n = 0; n < t.a.size(); ++n) {
        const AnimDef& d = t.a[n];
        CharacterAnimationRow r;
        r.number = static_cast<int32_t>(n);
        r.state = d.state;
        r.label = d.label;
        r.frames = d.frames;
        r.frameRate = d.rate;
        // Converted to fixed point and back, so the row shows the value as the level stores it
        // rather than the one written in the table.
        r.speed = fixedToFloat(floatToFixed(d.speed));
        r.acceleration = fixedToFloat(floatToFixed(d.accel));
        r.nextAnimation = d.next;
        // Relative to the start of the next animation, unlike the absolute number emit() stores.
        r.nextFrame = d.nextFrame;
        for (const Change& c : d.changes)
            if (std::find(r.wantedStates.begin(), r.wantedStates.end(), c.state) == r.wantedStates.end())
                r.wantedStates.push_back(c.state);
        rows.push_back(r);
    }
    return rows;
}

// Writes the rows as a Markdown table, with the next animation as "number @frame".
std::string characterAnimationTable() {
    std::string out =
        "| anim | state | label | frames | speed | accel | next | changes to states |\n"
        "|---:|---:|---|---:|---:|---:|---|---|\n";
    char line[512];
    for (const CharacterAnimationRow& r : characterAnimationRows()) {
        std::string states;
        for (int32_t s : r.wantedStates) states += (states.empty() ? "" : ", ") + std::to_string(s);
        // The size limit cuts off a row longer than the buffer instead of writing past it; such a
        // row would lose its end, including the line break.
        std::snprintf(line, sizeof line, "| %d | %d | %s | %d | %g | %g | %d @%d | %s |\n", r.number, r.state,
                      r.label.c_str(), r.frames, r.speed, r.acceleration, r.nextAnimation, r.nextFrame,
                      states.c_str());
        out += line;
    }
    return out;
}
