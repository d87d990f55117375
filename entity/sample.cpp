/*
 * Finds a sample's end by scanning the whole offset table for the nearest later start, so the
 * table need not be sorted.
 */
#include "entity/sample.h"

Reader sampleReader(const LevelData& level, uint32_t sample) {
    if (sample >= level.sampleOffsets.size()) return memoryReader(level.sampleData.data(), 0);
    uint64_t start = level.sampleOffsets[sample];
    uint64_t end = level.sampleData.size();
    // An offset past the block gives an empty Reader.
    if (start > end) start = end;
    for (uint32_t offset : level.sampleOffsets)
        if (offset > start && offset < end) end = offset;
    return memoryReader(level.sampleData.data() + start, static_cast<int32_t>(end - start));
}
