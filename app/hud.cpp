/*
 * Works in two steps: hudView reads the World and decides what is worth showing, and drawHud lays
 * that view out without touching the World. Between pictures a single record remembers the last
 * health and the end lines, which is how a change of health is noticed and the level tally is not
 * repeated. hudView therefore needs to run for each picture, before drawHud. Sizes are in font
 * pixels and grow with the overlay's scale.
 */
#include "app/hud.h"

#include <algorithm>
#include <cstdio>

#include "app/bindings.h"
#include "app/key_names.h"
#include "app/level_outcome.h"
#include "app/level_tally.h"
#include "app/overlay_colours.h"
#include "entity/world.h"
#include "level/ids.h"
#include "player/player_actor.h"

namespace {

const vec4 BarBack = {0.0f, 0.0f, 0.0f, 0.6f};
const vec4 HealthColor = {0.85f, 0.2f, 0.15f, 0.95f};
const vec4 AirColor = {0.35f, 0.65f, 1.0f, 0.95f};

// In font pixels, times the scale.
constexpr float Margin = 8.0f, BarWidth = 100.0f, BarHeight = 5.0f, Gap = 3.0f, PanelMargin = 10.0f;

// The health the screen saw last, and the world time it changed; the end
// picture's lines once the level has ended (the tally walks every trigger).
struct Seen {
    const World* world = nullptr;
    int32_t health = 0;
    // Far enough in the past that a World just met does not count as recently hurt.
    float changedAt = -1.0e9f;
    std::vector<std::string> endLines;
};
Seen seen;

// Fractions are cut off, not rounded: 125.9 seconds reads 2:05.
std::string minutesAndSeconds(float seconds) {
    auto whole = static_cast<int32_t>(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
    return text;
}

// Names the first key bound to the action control; when the control is not found or has no key,
// the plain word "action" stands in.
std::string actionKeyName() {
    int32_t row = controlForName("action");
    const std::vector<Binding>& bound = currentBindings();
    if (row < 0 || static_cast<size_t>(row) >= bound.size() || bound[static_cast<size_t>(row)].keys.empty())
        return "action";
    return keyLabel(bound[static_cast<size_t>(row)].keys.front());
}

// Needs a player in the World; hudView returns early without one. The list is never empty, which
// lets hudView take an empty list to mean "not built yet".
std::vector<std::string> endLines(const World& world) {
    LevelTally t = tallyLevel(world.level);
    std::vector<std::string> lines = {
        "Level complete", "Time " + minutesAndSeconds(world.player->goalReachedAt),
        "Treasures " + std::to_string(t.treasuresFound) + " of " + std::to_string(t.treasures)};
    // A level without secrets gets no line about them, rather than "0 of 0".
    if (t.secrets > 0)
        lines.push_back("Secrets " + std::to_string(t.secretsFound) + " of " + std::to_string(t.secrets));
    // An empty line still takes a row, which sets the prompt apart from the results.
    lines.push_back("");
    lines.push_back("Press " + actionKeyName() + " to play again");
    return lines;
}

// Adds up counts, not entries: one key type held once and another held twice give 3. The test for
// a negative type comes first, so keyHoleForKey is not asked about one.
int32_t keysCarried(const Inventory& carried) {
    int32_t keys = 0;
    for (const Inventory::Entry& e : carried.entries)
        if (e.type >= 0 && keyHoleForKey(e.type) >= 0) keys += e.count;
    return keys;
}

// The back is drawn at full width first, so the missing part shows dark; the clamp keeps a
// fraction above 1 or below 0 inside it.
void bar(Overlay& overlay, float x, float y, float s, float fraction, vec4 color) {
    overlay.box({x, y, BarWidth * s, BarHeight * s}, BarBack);
    overlay.box({x, y, BarWidth * s * std::clamp(fraction, 0.0f, 1.0f), BarHeight * s}, color);
}

void drawEnd(Overlay& overlay, const std::vector<std::string>& lines, int32_t windowWidth,
             int32_t windowHeight) {
    int32_t scale = Overlay::scaleFor(windowWidth, windowHeight);
    auto s = static_cast<float>(scale);
    // The widest line sets the panel's inner width, so it must be measured before the panel is
    // placed.
    float rowHeight = Overlay::lineHeight(scale) + 2.0f * Gap * s, inner = 0.0f;
    for (const std::string& line : lines) inner = std::max(inner, Overlay::textWidth(line, scale));
    OverlayRect panel = Overlay::centredPanel(
        inner + 2.0f * PanelMargin * s, rowHeight * static_cast<float>(lines.size()) + 2.0f * PanelMargin * s,
        windowWidth, windowHeight);
    // Dims the whole window first, then lays the panel and its text over it.
    overlay.box({0, 0, static_cast<float>(windowWidth), static_cast<float>(windowHeight)}, OverlayDim);
    overlay.box(panel, OverlayPanel);
    for (size_t i = 0; i < lines.size(); ++i)
        overlay.centredText({panel.x + PanelMargin * s,
                             panel.y + PanelMargin * s + rowHeight * static_cast<float>(i), inner, rowHeight},
                            scale, i == 0 ? OverlayTitle : OverlayText, lines[i]);
}

}  // namespace

HudView hudView(const World& world) {
    HudView v;
    const PlayerActor* p = world.player;
    if (!p) return v;
    // Runs before v.health is worked out, so a change shows the bar in the same picture. Healing
    // counts as a change just as damage does.
    if (seen.world != &world) {
        seen = {&world, p->health, -1.0e9f, {}};  // a new World's first health is no change
    } else if (seen.health != p->health) {
        seen.health = p->health;
        seen.changedAt = world.worldTime;
    }
    // At low health the bar stays up however long ago the last change was.
    v.health = world.worldTime - seen.changedAt < HealthShownFor || p->health <= LowHealth;
    v.healthFraction = static_cast<float>(p->health) / static_cast<float>(MaxHealth);
    v.air = p->footing == FootingUnderwater && p->air < AirSeconds;
    v.airFraction = p->air / AirSeconds;
    v.keys = keysCarried(p->carried);
    // A negative keyRefusedAt gives no note, even early on when the world time is still small.
    v.keyWanted = p->keyRefusedAt >= 0.0f && world.worldTime - p->keyRefusedAt < KeyNoteShownFor;
    // Clearing the lines while the level is unfinished makes a later end build them afresh; once
    // built, they are reused for each picture.
    if (!levelComplete(world))
        seen.endLines.clear();
    else if (seen.endLines.empty())
        seen.endLines = endLines(world);
    v.endLines = seen.endLines;
    return v;
}

void drawHud(Overlay& overlay, const HudView& v, int32_t windowWidth, int32_t windowHeight) {
    int32_t scale = Overlay::scaleFor(windowWidth, windowHeight);
    auto s = static_cast<float>(scale);
    float x = Margin * s, y = Margin * s, line = Overlay::lineHeight(scale);
    if (v.health) {
        overlay.text(x, y, scale, OverlayText, "Health");
        bar(overlay, x, y + line + Gap * s, s, v.healthFraction, HealthColor);
        // Moves the air bar below the health bar: at scale 1, one text line plus 11 pixels. With
        // health hidden, air takes the top place.
        y += line + (2.0f * Gap + BarHeight) * s;
    }
    if (v.air) {
        overlay.text(x, y, scale, OverlayText, "Air");
        bar(overlay, x, y + line + Gap * s, s, v.airFraction, AirColor);
    }
    if (v.keys > 0) {
        std::string keys = v.keys == 1 ? "Key" : "Keys " + std::to_string(v.keys);
        overlay.text(static_cast<float>(windowWidth) - Margin * s - Overlay::textWidth(keys, scale),
                     Margin * s, scale, OverlayText, keys);
    }
    if (v.keyWanted) {
        std::string wanted = "This key hole needs its key";
        overlay.text((static_cast<float>(windowWidth) - Overlay::textWidth(wanted, scale)) / 2.0f,
                     static_cast<float>(windowHeight) * 0.7f, scale, OverlayText, wanted);
    }
    // Drawn last, so the end picture covers the bars and notes.
    if (!v.endLines.empty()) drawEnd(overlay, v.endLines, windowWidth, windowHeight);
}
