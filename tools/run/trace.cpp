/*
 * Turns the state of a World into one line of JSON text. traceLine passes the same Json builder to
 * a writer for each part, and each writer appends its value straight after the key just written,
 * so the order of calls is the order in the output. A missing player or camera becomes null, which
 * keeps the outer keys the same on every line.
 */
#include "tools/run/trace.h"

#include <cmath>
#include <initializer_list>

#include "camera/camera.h"
#include "entity/actor.h"
#include "entity/keyframe.h"
#include "entity/world.h"
#include "player/player_actor.h"
#include "sound/mixer.h"
#include "tools/run/float_text.h"

namespace {

// Only appends: nothing escapes strings or checks nesting, so callers pair their own brackets, and
// keys must hold no quotes or backslashes.
class Json {
public:
    std::string text;

    Json& raw(const std::string& s) {
        text += s;
        return *this;
    }
    Json& key(const char* k) {
        // The last character tells whether a comma is due: none right after an opening bracket,
        // but after {"turn":5 it is 5, so the next key gets one.
        if (!text.empty() && text.back() != '{' && text.back() != '[') text += ',';
        text += '"';
        text += k;
        text += "\":";
        return *this;
    }
    Json& number(int64_t v) { return raw(std::to_string(v)); }
    Json& real(float v) { return raw(jsonFloat(v)); }
    Json& vec(vec3 v) { return list({jsonFloat(v.x), jsonFloat(v.y), jsonFloat(v.z)}); }
    Json& ivec(int32_t x, int32_t y, int32_t z) {
        return list({std::to_string(x), std::to_string(y), std::to_string(z)});
    }
    Json& list(std::initializer_list<std::string> values) {
        text += '[';
        for (const std::string& v : values) {
            if (text.back() != '[') text += ',';
            text += v;
        }
        text += ']';
        return *this;
    }
};

// What the player carries, as [type, count] pairs.
void writeCarried(Json& j, const Inventory& carried) {
    j.raw("[");
    for (const Inventory::Entry& e : carried.entries) {
        // Skipped entries rule out using the index for commas. Types 4, -1 and 7, one of each,
        // give [[4,1],[7,1]].
        if (e.type < 0) continue;
        if (j.text.back() != '[') j.raw(",");
        j.list({std::to_string(e.type), std::to_string(e.count)});
    }
    j.raw("]");
}

void writePlayer(Json& j, const PlayerActor* p) {
    if (!p) {
        j.raw("null");
        return;
    }
    j.raw("{");
    j.key("pos").vec(p->position);
    j.key("rot").vec(p->rotation);
    j.key("room").number(p->item().room);
    j.key("state").number(p->state);
    j.key("anim").number(p->animIndex);
    // The cast cuts off the fraction, so 12.9 frames is written as 12.
    j.key("frame").number(static_cast<int32_t>(p->animTime * FramesPerSecond));
    j.key("footing").number(p->footing);
    j.key("air").real(p->air);
    j.key("carried");
    writeCarried(j, p->carried);
    j.key("goalReachedAt").real(p->goalReachedAt);
    j.key("health").number(p->health);
    j.raw("}");
}

void writeCamera(Json& j, Camera* c) {
    if (!c) {
        j.raw("null");
        return;
    }
    j.raw("{");
    j.key("pos").vec(c->position);
    j.key("room").number(c->getRoom());
    j.key("target").vec(c->target);
    j.key("fixedCamera").number(c->fixedCamera);
    j.key("lookAtItem").number(c->lookAtItem);
    j.raw("}");
}

void writeItems(Json& j, const World& w) {
    j.raw("[");
    for (size_t i = 0; i < w.level.items.size(); ++i) {
        const Item& it = w.level.items[i];
        // Unused slots are left out, so index records the position in level.items, which the place
        // in the output no longer shows.
        if (it.type == -1) continue;
        if (j.text.back() != '[') j.raw(",");
        j.raw("{");
        j.key("index").number(static_cast<int64_t>(i));
        j.key("type").number(it.type);
        j.key("room").number(it.room);
        j.key("pos").ivec(it.x, it.y, it.z);
        j.key("angle").number(it.angle);
        j.key("flags").number(it.flags);
        // Without an actor these two keys are absent, not null.
        if (it.actor) {
            j.key("state").number(it.actor->state);
            j.key("anim").number(it.actor->animIndex);
        }
        j.raw("}");
    }
    j.raw("]");
}

}  // namespace

// JSON has no spelling for NaN or infinity, and one such value would make the whole line
// unparseable.
std::string jsonFloat(float value) { return std::isfinite(value) ? shortestFloatText(value) : "null"; }

std::string traceLine(const World& w, int32_t turn) {
    Json j;
    j.raw("{");
    j.key("turn").number(turn);
    j.key("worldTime").real(w.worldTime);
    j.key("player");
    writePlayer(j, w.player);
    j.key("camera");
    writeCamera(j, worldCamera(w));
    j.key("triggerFlags").raw("[");
    for (size_t i = 0; i < w.level.triggerFlags.size(); ++i) {
        if (i) j.raw(",");
        j.number(w.level.triggerFlags[i]);
    }
    j.raw("]");
    j.key("items");
    writeItems(j, w);
    // This count comes from the shared channelTable, not from w, so it is whatever holds at the
    // moment of the call.
    j.key("channels").number(channelTable.count);
    j.raw("}");
    return j.text;
}
