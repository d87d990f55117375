/*
 * Begins the frame, then runs setupView before handing the camera's frustum and room to drawScene.
 */
#include "app/draw_frame.h"

#include "camera/camera.h"
#include "entity/world.h"
#include "render/draw.h"

void drawFrame(World* world, int32_t width, int32_t height) {
    beginFrame(width, height);
    if (!world || !world->geometry) return;
    Camera* camera = worldCamera(*world);
    if (!camera) return;
    camera->setupView();
    drawScene(*world, camera->frustum, camera->getRoom());
}
