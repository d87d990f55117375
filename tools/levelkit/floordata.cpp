/*
 * Packs a sector's floor functions into 16-bit words. appendFloorList has encodeFloorList build
 * the words and then adds them to the shared array; a trigger's actions come from
 * encodeTriggerActions and carry an end bit of their own.
 */
#include "tools/levelkit/floordata.h"

#include "level/floor.h"

namespace {

// Going through uint8_t keeps a negative x from filling the high byte: x = -1, z = 2 gives 0x02FF.
uint16_t slopeWord(Slope s) {
    return static_cast<uint16_t>(static_cast<uint8_t>(s.x) | (static_cast<uint8_t>(s.z) << 8));
}

}  // namespace

std::vector<uint16_t> encodeTriggerActions(const std::vector<TriggerActionSpec>& actions) {
    std::vector<uint16_t> words;
    for (const auto& a : actions) {
        words.push_back(static_cast<uint16_t>((a.parameter & 0x3FF) | ((a.code & 0x1F) << 10)));
        if (a.code == ActionCamera) words.push_back(a.timer);
    }
    // After a closing camera action the end bit lands on its extra word, not on the action word.
    if (!words.empty()) words.back() |= FloorEndBit;
    return words;
}

std::vector<uint16_t> encodeFloorList(const FloorList& list) {
    std::vector<uint16_t> words;
    size_t lastFunction = 0;
    auto entry = [&](uint16_t function, uint16_t operand) {
        lastFunction = words.size();
        words.push_back(function);
        words.push_back(operand);
    };
    if (list.handover) entry(FloorHandover, *list.handover);
    if (list.floorSlope) entry(FloorSlope, slopeWord(*list.floorSlope));
    if (list.ceilingSlope) entry(CeilingSlope, slopeWord(*list.ceilingSlope));
    // A trigger without actions is left out, since its action list would have no word to carry the
    // end bit.
    if (list.trigger && !list.trigger->actions.empty()) {
        const TriggerSpec& t = *list.trigger;
        uint16_t info = static_cast<uint16_t>(t.timer | (t.once ? 0x100 : 0));
        entry(static_cast<uint16_t>(FloorTrigger | ((t.type & 0x7F) << 8)), info);
        std::vector<uint16_t> actions = encodeTriggerActions(t.actions);
        words.insert(words.end(), actions.begin(), actions.end());
    }
    if (!words.empty()) words[lastFunction] |= FloorEndBit;
    return words;
}

uint16_t appendFloorList(std::vector<uint16_t>& floorData, const FloorList& list) {
    std::vector<uint16_t> words = encodeFloorList(list);
    if (words.empty()) return 0;
    if (floorData.empty()) floorData.push_back(0);
    uint16_t index = static_cast<uint16_t>(floorData.size());
    floorData.insert(floorData.end(), words.begin(), words.end());
    return index;
}
