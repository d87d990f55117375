// Encodes the floor-data list of one sector: a handover to another room,
// floor and ceiling slopes, and a trigger with its actions. The builder
// appends each sector's list to FloorData and stores its first word index in
// the sector (word 0 of FloorData is never used: floorIndex 0 means none).
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "entity/actor.h"
#include "level/floor.h"

struct Slope {
    int8_t x = 0;  // tilt along x: the floor drops by 256 x |x| across the sector
    int8_t z = 0;  // tilt along z
    bool operator==(const Slope&) const = default;
};

struct TriggerActionSpec {
    uint16_t code = ActionItem;  // TriggerActionCode
    uint16_t parameter = 0;      // item, camera spot, flag number...; 10 bits
    uint8_t timer = 0;           // ActionCamera only: written as its extra word
};

struct TriggerSpec {
    uint8_t type = TriggerPlain;  // a TriggerType; 0..127
    uint8_t timer = 0;            // the info word's timer
    bool once = false;            // the info word's once bit
    std::vector<TriggerActionSpec> actions;
};

struct FloorList {
    std::optional<uint16_t> handover;  // room the position belongs to
    std::optional<Slope> floorSlope;
    std::optional<Slope> ceilingSlope;
    std::optional<TriggerSpec> trigger;

    bool empty() const { return !handover && !floorSlope && !ceilingSlope && !trigger; }
};

// The words of one list, the end bit on the last entry's function word.
// An empty list has no words. A trigger needs at least one action.
std::vector<uint16_t> encodeFloorList(const FloorList& list);

// Appends the list to floorData (reserving word 0 first) and returns the
// index of its first word, or 0 for an empty list.
uint16_t appendFloorList(std::vector<uint16_t>& floorData, const FloorList& list);

// The action words of a trigger as the floor query stores them.
std::vector<uint16_t> encodeTriggerActions(const std::vector<TriggerActionSpec>& actions);
