#include "app/actor_factory.h"

#include "entity/actor.h"
#include "entity/world.h"
#include "level/ids.h"
#include "level/validate.h"
#include "objects/object_actor.h"
#include "player/player_actor.h"

namespace {

using Maker = std::unique_ptr<Actor> (*)(World&, int32_t);

template <typename T>
std::unique_ptr<Actor> make(World& w, int32_t index) {
    return std::make_unique<T>(&w, index);
}

// The player is also the World's player; with several player Items the last
// one made wins. A player Item without a model is left out (startGame says
// so), and without a player the camera keeps a still view.
std::unique_ptr<Actor> makePlayer(World& w, int32_t index) {
    if (!playerCanPlay(w.level, static_cast<size_t>(index))) return nullptr;
    auto player = std::make_unique<PlayerActor>(&w, index);
    w.player = player.get();
    return player;
}

template <typename T, bool passOnAtOnce>
std::unique_ptr<Actor> makeObject(World& w, int32_t index) {
    return std::make_unique<T>(&w, index, passOnAtOnce);
}

// The maker of each actor class; a maker may also record its actor in the
// World (the player does).
struct FactoryRow {
    ActorClass actorClass;
    Maker maker;
};

constexpr FactoryRow FactoryTable[] = {
    {ActorClassPlayer, makePlayer},
    {ActorClassLooping, make<LoopingActor>},
    {ActorClassFrozen, make<FrozenActor>},
    {ActorClassObjectPassingOnAtOnce, makeObject<ObjectActor, true>},
    {ActorClassObjectPassingOnAtEnd, makeObject<ObjectActor, false>},
    {ActorClassGatedObject, makeObject<GatedObjectActor, true>},
    {ActorClassLauncher, makeObject<LauncherActor, true>},
};

}  // namespace

std::unique_ptr<Actor> makeActorForItem(World& world, int32_t index) {
    ActorClass wanted = actorClassForType(world.level.items[index].type);
    for (const FactoryRow& row : FactoryTable)
        if (row.actorClass == wanted) return row.maker(world, index);
    return nullptr;
}
