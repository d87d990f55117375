// The camera's part of a save: where the eye is and goes, the fixed view and
// look-at target that triggers set with the switch into or out of it under
// way, and the mouse drag and stick that orbit it. The static boxes are made
// from the level again.
#include "camera/camera.h"
#include "core/save_fields.h"
#include "entity/world.h"

namespace {

bool indexIn(int32_t index, size_t size) { return index >= 0 && static_cast<size_t>(index) < size; }

}  // namespace

void Camera::persistFields(Fields& f) {
    Actor::persistFields(f);
    f.expect(owner ? owner->itemIndex : -1);
    f(fov);
    f(nearPlane);
    f(farPlane);
    f(clearance);
    f(target);
    f(destination);
    f(savedPosition);
    f(angleOffset);
    f(cameraMatrix);
    f(room);
    f(timer);
    f(lookAtItem);
    f(fixedCamera);
    f(dragFrom);
    f(dragPresses);
    f(dragging);
    f(viewPoint);
    f(orbiting);
    f(ownerWasAt);
    f(switchAsked);
    f(switchTime);
    f(switchFrom);
    if (!f.reading()) return;
    // The rooms, Items and camera spots are read at these indices without a bound.
    const LevelData& l = level();
    bool inLevel = indexIn(room, l.rooms.size()) &&
                   (lookAtItem == -1 || indexIn(lookAtItem, l.items.size())) &&
                   (fixedCamera == -1 || indexIn(fixedCamera, l.cameraSpots.size()));
    if (!inLevel) f.fail();
}
