// One picture of the World: the GL state it starts from, then the rooms
// reached from the camera's room through the portals that stay visible, their
// static meshes, geometry and sprites, then every item of a drawn room
// (animated models with blob shadows, sprite items), each with the nearest
// light of its room.
#pragma once
#include <cstdint>

#include "core/math.h"
#include "level/level_data.h"

struct Frustum;
class ShaderProgram;
class World;

// Render state of the draws that follow; each object multiplies its
// transform onto modelMatrix and restores it afterwards.
extern vec4 drawColor;
extern vec3 lightPosition;
extern vec4 lightColor;  // brightness in x, y, z; squared fade distance in w
extern vec3 ambientColor;

// The GL state every picture starts from: buffers cleared to transparent
// black, the viewport over the whole width x height window and alpha
// blending on. Called before the view set-up, so a frame with nothing to
// draw is still a cleared picture.
void beginFrame(int32_t width, int32_t height);

// Everything after the view set-up (drawFrame in app/ does both): draws
// world from startRoom with the frame matrices as they are, culled against
// view. The walk and the model tests work on copies of view, so drawing
// leaves the caller's frustum as it was.
void drawScene(World& world, const Frustum& view, int32_t startRoom);

// The drawing the reference pictures were taken with: room faces lit as
// items are instead of with the room programs, which leave out the lighting
// that comes to 1 on them; everything lit takes the linear-space programs
// (each channel to linear space and back, where the game's lit programs
// scale by the light's way back alone); and every room drawn over the whole
// picture instead of inside its portals' openings. The game's pictures
// differ from it by 1/255 on a few pixels (rounding), and on the odd pixel
// alone where a one-pixel gap between a
// nearer room's faces showed a far room outside its opening. For comparing
// pictures only.
void setReferenceDrawing(bool on);

// Water rooms take the caustics program and a blue-green tint (the
// linear-space ones in the reference drawing).
ShaderProgram* selectRoomProgram(World& world, const Room& room, float shade);

// The nearest light of the room (the earlier on a tie), and its ambient level.
void setLighting(const LevelData& level, vec3 position, int32_t roomIndex);

// The blend of two joint rotations (Euler angles applied y, x, z) as a unit quaternion.
Quat interpolateJointRotation(vec3 anglesA, vec3 anglesB, float t);

// The rotation matrix of a quaternion, normalised by its squared length.
mat4 quatToMatrix(Quat q);

// The sprite an item of a sequence of count sprites shows: an effect's own
// frame, otherwise the clock at 10 sprites a second; always inside the sequence.
int32_t spriteFrameFor(const World& world, const Item& item, int32_t count);

// The joint matrices of a model walk; a pop from an empty stack keeps the
// current matrix and a push beyond the 20 entries is ignored.
class JointStack {
public:
    static constexpr int32_t Capacity = 20;
    void push(const mat4& m) {
        if (count < Capacity) entries[count++] = m;
    }
    void pop(mat4& m) {
        if (count > 0) m = entries[--count];
    }
    int32_t size() const { return count; }

private:
    mat4 entries[Capacity];
    int32_t count = 0;
};
