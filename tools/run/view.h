// The runner's still views: the World's camera pinned at the middle of a
// room or at a camera spot, so one picture shows a place without walking
// there.
#pragma once
#include <cstdint>
#include <string>

class World;

// Pins the camera at the middle of room, halfway between the floor and the
// ceiling of the sector there, looking along +z. False with a message
// naming the rooms there are when the level has no such room.
bool viewFromRoom(World& world, int32_t room, std::string& message);

// Pins the camera at camera spot `spot`, looking at the middle of the
// spot's room (along +z when it stands right there). False with a message
// when the level has no such spot.
bool viewFromSpot(World& world, int32_t spot, std::string& message);
