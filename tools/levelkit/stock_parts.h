// The pieces of the stock objects, for stock.cpp: their models, sprites and
// sounds, each made on its own.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/levelkit/stock.h"

// The model of a stock type that has one (its id is the type); the model
// list is empty for a type without.
std::vector<ModelSpec> stockModels(int16_t type, const StockLook& look);

// The stock sprite tile: gems, a key, a health pack, a flame and rings of spray.
std::vector<uint8_t> stockSpriteTile();
// The sprites of a stock type drawn as a sprite sequence (pick-ups and
// effects), on the tile given; empty for a type without.
std::vector<SpriteTexture> stockSprites(int16_t type, uint16_t tile);

// The sample of a sound id the stock objects play; empty for an id without.
std::vector<uint8_t> stockSound(int32_t id);
// Its volume (0..65535).
constexpr uint16_t StockSoundVolume = 48000;
