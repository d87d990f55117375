/*
 * Connects camera and renderer: the view is set up before the scene is drawn with the camera's
 * frustum and room.
 */
#include "app/draw_frame.h"

#include "camera/camera.h"
#include "entity/world.h"
#include "render/draw.h"

void drawFrame() {
    if (!world || !world->geometry) return;
    Camera* camera = worldCamera(*world);
    if (!camera) return;
    camera->setupView();
    drawScene(*world, camera->frustum, camera->getRoom());
}
