/*
 * Does the arithmetic on vectors, angles, quaternions, matrices and boxes, and draws random
 * numbers. Matrices are column-major, with row r of column c at c * 4 + r, and act on column
 * vectors: the translation sits in elements 12 to 14, and in a product the right factor acts
 * first. Angles are in radians. The random numbers share one state between calls; the other
 * functions depend only on their arguments.
 */
#include "core/math.h"

#include <cmath>

double squareRoot(double x) { return std::sqrt(x); }
double sine(double x) { return std::sin(x); }
double cosine(double x) { return std::cos(x); }
double tangent(double x) { return std::tan(x); }
double absolute(double x) { return std::fabs(x); }
// The angle of the point (x, sqrt(1 - x * x)) on the unit circle, so x = 0 gives half of PI.
// Outside -1..1 the root is NaN.
double arcCosine(double x) { return std::atan2(std::sqrt(1.0 - x * x), x); }
float sinFloat(float x) { return static_cast<float>(sine(x)); }
float cosFloat(float x) { return static_cast<float>(cosine(x)); }

float length(vec3 v) {
    float sum = v.x * v.x + v.y * v.y + v.z * v.z;
    return static_cast<float>(squareRoot(sum));
}

vec3 normalize(vec3 v) {
    float len = length(v);
    // A zero vector has no direction and comes back unchanged instead of being divided by zero.
    if (len == 0.0f) return v;
    float inv = 1.0f / len;
    return {v.x * inv, v.y * inv, v.z * inv};
}

vec3 lerp(vec3 from, vec3 to, float t) {
    // Values of t at or past either end give that end exactly, with no rounding and no overshoot.
    if (t <= 0.0f) return from;
    if (t >= 1.0f) return to;
    return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t};
}

// Corrects by one turn at most, so the result lies in -PI..PI only when the input is no more than
// one turn outside that range.
float wrapAngle(float a) {
    if (a < -PI) return a + TwoPi;
    if (a >= PI) return a - TwoPi;
    return a;
}

// The signed shorter way round between two angles. From 3.0 to -3.0 the plain difference is -6.0,
// which wraps to about 0.28: a small step forward across PI.
float angleDelta(float from, float to) {
    float d = wrapAngle(to) - wrapAngle(from);
    // Drops whole turns first, since wrapAngle can take off only one.
    int k = static_cast<int>(d / TwoPi);
    return wrapAngle(d - static_cast<float>(k) * TwoPi);
}

Quat slerp(Quat from, Quat to, float t) {
    if (t <= 0.0f) return from;
    if (t >= 1.0f) return to;
    float d = from.x * to.x + from.y * to.y + from.z * to.z + from.w * to.w;
    // A quaternion and its negative are the same rotation; flipping one makes the blend take the
    // shorter arc.
    if (d < 0.0f) {
        to = {-to.x, -to.y, -to.z, -to.w};
        d = -d;
    }
    float wFrom, wTo;
    // For nearly equal rotations the sine of omega goes to zero and its reciprocal blows up, so
    // plain linear weights stand in. Otherwise, with omega at half of PI and t = 0.5, both weights
    // are about 0.707.
    if (1.0f - d > 1.1920929e-07f) {
        float omega = static_cast<float>(arcCosine(d));
        float s = 1.0f / sinFloat(omega);
        wFrom = sinFloat((1.0f - t) * omega) * s;
        wTo = sinFloat(t * omega) * s;
    } else {
        wFrom = 1.0f - t;
        wTo = t;
    }
    return {from.x * wFrom + to.x * wTo, from.y * wFrom + to.y * wTo, from.z * wFrom + to.z * wTo,
            from.w * wFrom + to.w * wTo};
}

mat4 identity() { return mat4{}; }

mat4 multiply(const mat4& a, const mat4& b) {
    // The product is built apart from both factors, so the methods below can assign it back to the
    // matrix they multiplied.
    mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k) s += a[k * 4 + row] * b[c * 4 + k];
            r[c * 4 + row] = s;
        }
    return r;
}

// Multiplies on the right, as the rotations below do, so the new step acts before those already in
// the matrix. Calling translate and then rotateY turns a model about its own origin and then moves
// it.
void mat4::translate(vec3 v) {
    mat4 t;
    t[12] = v.x;
    t[13] = v.y;
    t[14] = v.z;
    *this = multiply(*this, t);
}

void mat4::rotateX(float a) {
    mat4 r;
    float c = cosFloat(a), s = sinFloat(a);
    // A positive angle turns y toward z.
    r[5] = c;
    r[6] = s;
    r[9] = -s;
    r[10] = c;
    *this = multiply(*this, r);
}

void mat4::rotateY(float a) {
    mat4 r;
    float c = cosFloat(a), s = sinFloat(a);
    // A positive angle turns z toward x, hence the minus sign at element 2 and not at 8.
    r[0] = c;
    r[2] = -s;
    r[8] = s;
    r[10] = c;
    *this = multiply(*this, r);
}

void mat4::rotateZ(float a) {
    mat4 r;
    float c = cosFloat(a), s = sinFloat(a);
    // A positive angle turns x toward y.
    r[0] = c;
    r[1] = s;
    r[4] = -s;
    r[5] = c;
    *this = multiply(*this, r);
}

mat4 inverse(const mat4& mm) {
    const float* m = mm.m;
    float inv[16];
    // Each entry is a signed 3x3 determinant already stored in its transposed place, so dividing
    // by the full determinant is all that remains.
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];

    // Expanded along column 0; a singular matrix is not tested for.
    float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    float invDet = 1.0f / det;
    mat4 r;
    for (int i = 0; i < 16; ++i) r[i] = inv[i] * invDet;
    return r;
}

// Takes p as a point with w = 1 and does not divide by the resulting w, so it suits rigid and
// affine matrices, not a projection.
vec3 transformPoint(const mat4& m, vec3 p) {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Builds the camera-to-world matrix, with the camera's axes in the columns and the eye as
// translation; the view matrix is its inverse. The third axis points from the target back to the
// eye, so the camera looks along its own negative z. up must not be parallel to that line, or the
// cross product leaves no sideways axis.
mat4 lookAt(vec3 eye, vec3 target, vec3 up) {
    vec3 d = normalize(eye - target);
    vec3 r = normalize(cross(up, d));
    vec3 u = cross(d, r);
    mat4 m;
    m[0] = r.x;
    m[1] = r.y;
    m[2] = r.z;
    m[3] = 0;
    m[4] = u.x;
    m[5] = u.y;
    m[6] = u.z;
    m[7] = 0;
    m[8] = d.x;
    m[9] = d.y;
    m[10] = d.z;
    m[11] = 0;
    m[12] = eye.x;
    m[13] = eye.y;
    m[14] = eye.z;
    m[15] = 1;
    return m;
}

// Expects a pure rotation in the upper 3x3. Each branch takes a root for one component and divides
// the others by it, so the branch is chosen to keep that root away from zero.
Quat quatFromMatrix(const mat4& mm) {
    // m(r, c) is row r, column c.
    auto m = [&](int r, int c) { return mm[c * 4 + r]; };
    Quat q;
    if (((m(0, 0) + 1.0f) + m(1, 1)) + m(2, 2) > 1.1920929e-07f) {
        // s is twice w and h is 1 / (4w). The identity gives s = 2, h = 0.25 and w = 1.
        float s = static_cast<float>(squareRoot(1.0f + m(0, 0) + m(1, 1) + m(2, 2)));
        float h = 0.5f / s;
        q.w = 0.25f / h;
        q.x = (m(2, 1) - m(1, 2)) * h;
        q.y = (m(0, 2) - m(2, 0)) * h;
        q.z = (m(1, 0) - m(0, 1)) * h;
    } else if (m(0, 0) > m(1, 1) && m(0, 0) > m(2, 2)) {
        // Near a half turn w is close to zero, so the largest diagonal element picks the axis
        // component to start from. A half turn about x has the diagonal 1, -1, -1 and gives x = 1.
        float s = static_cast<float>(squareRoot(1.0f + m(0, 0) - m(1, 1) - m(2, 2)));
        float h = 0.5f / s;
        q.x = 0.25f / h;
        q.y = (m(0, 1) + m(1, 0)) * h;
        q.z = (m(0, 2) + m(2, 0)) * h;
        q.w = (m(2, 1) - m(1, 2)) * h;
    } else if (m(1, 1) > m(2, 2)) {
        float s = static_cast<float>(squareRoot(1.0f - m(0, 0) + m(1, 1) - m(2, 2)));
        float h = 0.5f / s;
        q.y = 0.25f / h;
        q.x = (m(0, 1) + m(1, 0)) * h;
        q.z = (m(1, 2) + m(2, 1)) * h;
        q.w = (m(0, 2) - m(2, 0)) * h;
    } else {
        float s = static_cast<float>(squareRoot(1.0f - m(0, 0) - m(1, 1) + m(2, 2)));
        float h = 0.5f / s;
        q.z = 0.25f / h;
        q.x = (m(0, 2) + m(2, 0)) * h;
        q.y = (m(1, 2) + m(2, 1)) * h;
        q.w = (m(1, 0) - m(0, 1)) * h;
    }
    return q;
}

// Turns the box about the y axis, in the same sense as rotateY. Negating a coordinate swaps its
// low and high ends, which keeps min below max: one turn takes x 1..3, z 0..2 to x 0..2, z -3..-1.
// A k outside 1..3 leaves the box alone.
void rotateQuarterTurns(BoundingBox& b, int k) {
    vec3 mn = b.min, mx = b.max;
    switch (k) {
        case 1:
            b.min = {mn.z, mn.y, -mx.x};
            b.max = {mx.z, mx.y, -mn.x};
            break;
        case 2:
            b.min = {-mx.x, mn.y, -mx.z};
            b.max = {-mn.x, mx.y, -mn.z};
            break;
        case 3:
            b.min = {-mx.z, mn.y, mn.x};
            b.max = {-mn.z, mx.y, mx.x};
            break;
        default: break;
    }
}

// Shared by all callers, so an extra draw anywhere shifts every number that follows.
static uint32_t generatorState = 1;

int32_t randomNumber() {
    // Unsigned arithmetic wraps at 32 bits, which the sequence relies on. From state 1 the first
    // result is 16838; results lie in 0..32767.
    generatorState = generatorState * 1103515245u + 12345u;
    return static_cast<int32_t>((generatorState >> 16) & 0x7FFF);
}

void resetRandom(uint32_t state) { generatorState = state; }

// Passing this value to resetRandom later resumes the sequence at the same place.
uint32_t randomState() { return generatorState; }

namespace {

float heldCoordinate(float v) {
    // NaN would slip through both comparisons below, and converting it to an integer is undefined.
    if (!(v == v)) return 0.0f;  // NaN
    if (v > MaxWholeUnits) return MaxWholeUnits;
    if (v < -MaxWholeUnits) return -MaxWholeUnits;
    return v;
}

}  // namespace

// Drops the fraction toward zero, so -2.7 becomes -2.
int32_t wholeUnits(float v) { return static_cast<int32_t>(heldCoordinate(v)); }

vec3 heldInWorld(vec3 p) { return {heldCoordinate(p.x), heldCoordinate(p.y), heldCoordinate(p.z)}; }
