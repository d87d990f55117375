// The view volume used to walk rooms through portals and to cull boxes.
// A point p is inside a plane (x, y, z, w) when dot(xyz, p) + w >= 0.
//
// Slot use: the view frustum fills slots 0..4 (0 is the far plane; there is
// no near plane, so nothing behind the eye is rejected by distance alone).
// A frustum narrowed to a portal keeps slot 0 and puts the n edges of the
// clipped opening in slots 1..n. isModelBoxVisible writes its moved planes
// after the ones in use, in slots planeCount..2*planeCount-1.
#pragma once
#include <cstdint>

#include "core/math.h"

// Capacities. Clipping a quadrilateral by k planes can add one vertex per
// plane, and the moved planes of the model-box test need a second copy of
// every plane in use, so the stores are sized for the worst case allowed by
// FrustumMaxPlanes; a narrowed frustum is never allowed to need more.
constexpr int FrustumMaxPlanes = 20;
constexpr int FrustumPlaneSlots = 2 * FrustumMaxPlanes;
constexpr int ClipPolygonMaxVertices = 4 + (FrustumMaxPlanes - 1);

// The working polygon of a portal clip. The vertex store comes last so that a
// write past it could never land silently in `count`.
struct ClipPolygon {
    int32_t count = 0;
    vec3 vertices[ClipPolygonMaxVertices];
};

struct Frustum {
    vec3 eye;                // set by the owner before setFromViewProj
    int32_t firstPlane = 0;  // first slot used by isBoxVisible
    int32_t planeCount = 0;  // planes in use from firstPlane on
    vec4 planes[FrustumPlaneSlots];

    // Planes 0..4 from viewProjMatrix: far, y <= w, x <= w, y >= -w, x >= -w.
    void setFromViewProj();

    // Narrows this frustum to the part of the portal (four corners in world
    // space; normal pointing to the side it is seen from) that stays visible.
    // Returns true when an opening of at least three corners remains. A
    // portal facing away leaves the frustum unchanged.
    bool clipPortal(const vec3 corners[4], vec3 normal);

    // Replaces the side planes by the edges of `polygon` seen from the eye.
    // Fewer than three vertices only lowers planeCount below 4.
    void narrowToPolygon(const ClipPolygon& polygon);

    // Axis-aligned box in world space.
    bool isBoxVisible(vec3 min, vec3 max) const;

    // Axis-aligned box in the model space of modelMatrix.
    bool isModelBoxVisible(vec3 min, vec3 max);
};

// Sutherland-Hodgman against one plane. The side test truncates each distance
// to an integer, so a vertex less than one unit behind the plane is kept; a
// crossing is added only where it lies on its edge.
void clipByPlane(const ClipPolygon& in, ClipPolygon& out, vec4 plane);
