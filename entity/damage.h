// What hurts the player and how much, and what heals it: every amount in one
// place, for the actors that deal it and for docs/player.md, which lists them.
// Health runs from MaxHealth down to 0, where the player dies.
#pragma once
#include <cstdint>

constexpr int32_t MaxHealth = 100;

// A dart that meets the player's body: five of them kill.
constexpr int32_t DartDamage = 20;

// A landing faster than FallHurtSpeed hurts, more the faster it is, and one
// at FallDeathSpeed or faster kills. Speeds are units per frame of 1/30 s;
// with gravity at 6 units per frame per frame a fall from rest lands at the
// square root of 12 x its height: up to about 1360 units nothing, a drop of
// 2048 takes 60 health, about 2580 and more kills.
constexpr float FallHurtSpeed = 128.0f;
constexpr float FallDeathSpeed = 176.0f;

// The health a landing at this speed takes: 0 up to FallHurtSpeed, then in
// proportion up to all of it at FallDeathSpeed.
constexpr int32_t fallDamage(float landingSpeed) {
    if (landingSpeed <= FallHurtSpeed) return 0;
    if (landingSpeed >= FallDeathSpeed) return MaxHealth;
    return static_cast<int32_t>((landingSpeed - FallHurtSpeed) / (FallDeathSpeed - FallHurtSpeed) *
                                static_cast<float>(MaxHealth));
}

// Under water the player's air lasts AirSeconds; then every DrowningInterval
// takes DrowningDamage (10 s from full health to none). At the surface or on
// dry land the air comes back AirRefillRate times as fast as it went.
constexpr float AirSeconds = 30.0f;
constexpr float AirRefillRate = 10.0f;
constexpr float DrowningInterval = 0.5f;
constexpr int32_t DrowningDamage = 5;

// What a health pick-up gives back, up to MaxHealth.
constexpr int32_t HealthPickUpAmount = 50;
