#include "app/actor_factory.h"

#include <array>

#include "entity/actor.h"
#include "entity/world.h"
#include "objects/object_actor.h"
#include "player/player_actor.h"

namespace {

using Maker = std::unique_ptr<Actor> (*)(World&, int32_t);

template <typename T>
std::unique_ptr<Actor> make(World& w, int32_t index) {
    return std::make_unique<T>(&w, index);
}

// The player is also the World's player; with several player Items the last
// one made wins.
std::unique_ptr<Actor> makePlayer(World& w, int32_t index) {
    auto player = std::make_unique<PlayerActor>(&w, index);
    w.player = player.get();
    return player;
}

template <typename T, bool passOnAtOnce>
std::unique_ptr<Actor> makeObject(World& w, int32_t index) {
    return std::make_unique<T>(&w, index, passOnAtOnce);
}

// An inclusive range of Item types and the actor class that drives it. A
// maker may also record its actor in the World (the player does).
struct FactoryRow {
    int16_t low, high;
    Maker maker;
};

constexpr std::array factoryTable{
    FactoryRow{0, 0, makePlayer},
    FactoryRow{6, 8, make<LoopingActor>},
    FactoryRow{9, 9, make<FrozenActor>},
    FactoryRow{10, 20, make<LoopingActor>},
    FactoryRow{23, 24, make<LoopingActor>},
    FactoryRow{27, 27, make<LoopingActor>},
    FactoryRow{35, 37, makeObject<ObjectActor, true>},
    FactoryRow{38, 38, makeObject<GatedObjectActor, true>},
    FactoryRow{40, 40, makeObject<LauncherActor, true>},
    FactoryRow{55, 56, makeObject<ObjectActor, false>},
    FactoryRow{57, 66, makeObject<ObjectActor, true>},
    FactoryRow{77, 77, makePlayer},
    FactoryRow{118, 118, makeObject<ObjectActor, false>},
    FactoryRow{137, 137, makeObject<ObjectActor, false>},
};

const FactoryRow* rowForType(int16_t type) {
    for (const FactoryRow& row : factoryTable)
        if (row.low <= type && type <= row.high) return &row;
    return nullptr;
}

}  // namespace

std::unique_ptr<Actor> makeActorForItem(World& world, int32_t index) {
    const FactoryRow* row = rowForType(world.level.items[index].type);
    return row ? row->maker(world, index) : nullptr;
}

bool itemTypeHasActor(int16_t type) { return rowForType(type) != nullptr; }

bool isPlayerType(int16_t type) {
    const FactoryRow* row = rowForType(type);
    return row && row->maker == makePlayer;
}
