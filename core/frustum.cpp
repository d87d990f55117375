#include "core/frustum.h"

#include "core/frame_matrices.h"

namespace {

float distanceTo(vec4 plane, vec3 p) { return plane.x * p.x + plane.y * p.y + plane.z * p.z + plane.w; }

vec4 normalizePlane(vec4 p) {
    float len = length(vec3{p.x, p.y, p.z});
    return {p.x / len, p.y / len, p.z / len, p.w / len};
}

// Row r of a column-major matrix: (M[r], M[4 + r], M[8 + r], M[12 + r]).
vec4 row(const mat4& m, int r) { return {m[r], m[4 + r], m[8 + r], m[12 + r]}; }
vec4 add(vec4 a, vec4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
vec4 sub(vec4 a, vec4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }

// Appends unless the store is full. A convex quadrilateral never fills it (see
// the capacities), but the shifted side test can bend a clipped polygon out of
// convexity, so the bound stays as a guard rather than a promise.
void append(ClipPolygon& poly, vec3 v) {
    if (poly.count < ClipPolygonMaxVertices) poly.vertices[poly.count++] = v;
}

}  // namespace

void Frustum::setFromViewProj() {
    const mat4& m = viewProjMatrix;
    vec4 r0 = row(m, 0), r1 = row(m, 1), r2 = row(m, 2), r3 = row(m, 3);
    planes[0] = normalizePlane(sub(r3, r2));
    planes[1] = normalizePlane(sub(r3, r1));
    planes[2] = normalizePlane(sub(r3, r0));
    planes[3] = normalizePlane(add(r3, r1));
    planes[4] = normalizePlane(add(r3, r0));
    firstPlane = 0;
    planeCount = 5;
}

void clipByPlane(const ClipPolygon& in, ClipPolygon& out, vec4 plane) {
    out.count = 0;
    int n = in.count;
    for (int i = 0; i < n; ++i) {
        vec3 a = in.vertices[i];
        vec3 b = in.vertices[(i + 1) % n];
        float da = distanceTo(plane, a);
        float db = distanceTo(plane, b);
        // The side test truncates the distance toward zero, so anything above
        // -1 counts as inside. It is compared as a float rather than cast:
        // a far or degenerate plane can give a distance no integer holds.
        bool aInside = da > -1.0f, bInside = db > -1.0f;
        if (aInside) append(out, a);
        // Where the edge crosses the plane. When the kept end is itself a
        // little behind the plane, the crossing lies beyond it, off the edge,
        // and would bend the opening outwards (a doorway's far room went
        // undrawn so): the kept end stands for it instead.
        float t = da / (da - db);
        if (aInside != bInside && t >= 0.0f && t <= 1.0f) {
            float denom = db - da;
            append(out, {(a.x * db - b.x * da) / denom, (a.y * db - b.y * da) / denom,
                         (a.z * db - b.z * da) / denom});
        }
    }
}

bool Frustum::clipPortal(const vec3 corners[4], vec3 normal) {
    if (dot(normal, eye - corners[0]) < 0.0f) return false;

    ClipPolygon polys[2];
    for (int i = 0; i < 4; ++i) polys[0].vertices[i] = corners[i];
    polys[0].count = 4;

    // The far plane (slot 0) does not cut portals.
    int cur = 0;
    for (int slot = 1; slot < planeCount; ++slot) {
        clipByPlane(polys[cur], polys[1 - cur], planes[slot]);
        cur = 1 - cur;
    }
    narrowToPolygon(polys[cur]);
    return polys[cur].count >= 3;
}

void Frustum::narrowToPolygon(const ClipPolygon& polygon) {
    int count = polygon.count;
    // An opening with more edges than the plane store holds keeps the wider
    // frustum it was clipped by: it still contains the opening, so the walk
    // draws a little more rather than losing rooms.
    if (count + 1 > FrustumMaxPlanes) return;
    planeCount = count + 1;
    if (planeCount < 4) return;
    for (int i = 1; i <= count; ++i) {
        vec3 e = polygon.vertices[i - 1] - eye;
        vec3 f = polygon.vertices[i % count] - eye;
        vec3 n = normalize(cross(e, f));
        planes[i] = {n.x, n.y, n.z, -dot(n, eye)};
    }
}

bool Frustum::isBoxVisible(vec3 min, vec3 max) const {
    if (planeCount < 4) return false;
    for (int slot = firstPlane; slot < firstPlane + planeCount; ++slot) {
        vec4 p = planes[slot];
        bool allOutside = true;
        for (int c = 0; c < 8 && allOutside; ++c) {
            vec3 v{(c & 1) ? max.x : min.x, (c & 2) ? max.y : min.y, (c & 4) ? max.z : min.z};
            if (!(p.x * v.x + p.y * v.y + p.z * v.z < -p.w)) allOutside = false;
        }
        if (allOutside) return false;
    }
    return true;
}

bool Frustum::isModelBoxVisible(vec3 min, vec3 max) {
    firstPlane = planeCount;
    mat4 l = inverse(modelMatrix);
    for (int i = 0; i < planeCount; ++i) {
        vec4 p = planes[i];
        vec3 n{p.x, p.y, p.z};
        vec3 onPlane = n * -p.w;
        vec3 moved = transformPoint(l, onPlane);
        // Rotation part only; the frame's model matrices are rigid, so the
        // moved normal keeps its length and needs no second normalisation.
        vec3 movedNormal{l[0] * n.x + l[4] * n.y + l[8] * n.z, l[1] * n.x + l[5] * n.y + l[9] * n.z,
                         l[2] * n.x + l[6] * n.y + l[10] * n.z};
        planes[planeCount + i] = {movedNormal.x, movedNormal.y, movedNormal.z, -dot(movedNormal, moved)};
    }
    bool result = isBoxVisible(min, max);
    firstPlane = 0;
    return result;
}
