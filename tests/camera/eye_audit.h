// What a player sees of the camera, checked after every step of play: the eye
// in open space of its room with the camera's clearance all round, the
// player in sight, the eye neither inside the player's model unfaded nor far
// away, and the picture free of the clear colour. The checks are the test's
// own: they sample the level and its statics without the camera's code.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/math.h"
#include "entity/world.h"
#include "render/screenshot.h"

struct AuditReport {
    int32_t steps = 0;
    int32_t eyeFaults = 0;     // the eye outside its room's open space or nearer a face than the clearance
    int32_t nearFaults = 0;    // nearer the view point than the minimum distance with the model drawn solid
    int32_t farFaults = 0;     // farther than the limit from the view point outside fixed cameras
    int32_t hiddenFaults = 0;  // steps beyond the allowed run with the player out of sight
    int32_t voidFaults = 0;    // pictures with more of the clear colour than allowed
    int32_t pictures = 0;
    int32_t longestHidden = 0;
    int32_t fixedSteps = 0;
    double worstVoid = 0;
    float widestSwing = 0;  // degrees the view turned in one step outside fixed cameras
    int32_t swings = 0;     // steps where it turned more than 30 degrees
    float nearest = 1e9f, farthest = 0;
    std::vector<std::string> notes;  // the first faults, with their step

    // The eye is placed again now and then (a cut), but the view does not
    // swing about as a habit: at most one swing a StepsPerSwing steps.
    static constexpr int32_t StepsPerSwing = 500;
    int32_t swingFaults() const {
        return swings * StepsPerSwing > std::max(steps, StepsPerSwing) ? swings : 0;
    }
    int32_t faults() const {
        return eyeFaults + nearFaults + farFaults + hiddenFaults + voidFaults + swingFaults();
    }
    std::string summary() const;
};

class EyeAudit {
public:
    // The player is hidden for at most this many steps in a row outside fixed
    // cameras; the eye comes no farther than this from the view point there.
    static constexpr int32_t MostHiddenSteps = 15;
    static constexpr float Farthest = 2500.0f;
    static constexpr double MostVoid = 0.001;

    explicit EyeAudit(World& world);

    // After a step; picture is the frame drawn after it, or null.
    void check(int32_t step, const Picture* picture);
    const AuditReport& report() const { return result; }

private:
    void note(int32_t step, const std::string& what);

    World& world;
    std::vector<std::vector<BoundingBox>> statics;  // by room
    AuditReport result;
    int32_t hiddenRun = 0;
    vec3 lastView;
    bool lastFixed = true;
};

// The share of a picture's pixels still at the clear colour (black: no lit,
// fogged face reaches it).
double clearShare(const Picture& picture);
