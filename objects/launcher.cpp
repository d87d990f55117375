/*
 * Once the base class accepts a trigger, places a projectile and a flash at the muzzle and plays
 * the launch sound there.
 */
#include "core/math.h"
#include "entity/world.h"
#include "level/ids.h"
#include "objects/effect.h"
#include "objects/object_actor.h"
#include "objects/projectile.h"
#include "sound/mixer.h"

bool LauncherActor::activate(TriggerAction* record) {
    if (!ObjectActor::activate(record)) return false;
    const Item launcher = item();
    // The muzzle: 256 units behind the launcher's facing and 512 up.
    float h = static_cast<float>(launcher.angle) / 16384.0f * PI / 2.0f;
    // An angle of 16384 is a quarter turn. Angle 0 gives a = PI and a muzzle at z - 256; angle
    // 16384 gives a = PI / 2 and x - 256.
    float a = PI - h;
    vec3 p{static_cast<float>(launcher.x) - 256.0f * sinFloat(a), static_cast<float>(launcher.y) - 512.0f,
           static_cast<float>(launcher.z) + 256.0f * cosFloat(a)};
    int32_t px = wholeUnits(p.x), py = wholeUnits(p.y), pz = wholeUnits(p.z);
    int32_t index = world->spawnItem(TypeProjectile, launcher.room, px, py, pz,
                                     static_cast<int16_t>(launcher.angle), launcher.intensity);
    // With no slot for the projectile, the flash and the sound are still tried.
    if (index >= 0) world->setActor(index, std::make_unique<ProjectileActor>(world, index));
    spawnEffect(world, TypeLaunchFlash, launcher.room, px, py, pz, EffectPlaySequence);
    int16_t entry = level().soundMap[SoundLaunch];
    if (entry != -1) playSound(p, SoundPositional, entry);
    return true;
}
