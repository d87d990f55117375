#include "camera/blend.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;

// atan2 from the four basic operations and the square root alone, which
// IEEE arithmetic rounds alike everywhere: the math libraries' atan2 differ
// in their last bits between platforms, and the eye must move the same on
// all of them. Halving the angle twice brings |t| to at most tan(pi/16),
// where twelve terms of the series leave an error far below a double's.
double arcTangent(double t) {
    bool negative = t < 0.0;
    if (negative) t = -t;
    bool flip = t > 1.0;
    if (flip) t = 1.0 / t;
    for (int i = 0; i < 2; ++i) t = t / (1.0 + squareRoot(1.0 + t * t));
    double t2 = t * t, term = t, sum = 0.0;
    for (int k = 0; k < 12; ++k) {
        sum += term / (2 * k + 1);
        term *= -t2;
    }
    double angle = 4.0 * sum;
    if (flip) angle = 0.5 * Pi - angle;
    return negative ? -angle : angle;
}

double arcTangent2(double y, double x) {
    if (x > 0.0) return arcTangent(y / x);
    if (x < 0.0) return arcTangent(y / x) + (y >= 0.0 ? Pi : -Pi);
    if (y > 0.0) return 0.5 * Pi;
    if (y < 0.0) return -0.5 * Pi;
    return 0.0;
}

// A direction as heading (about the vertical) and elevation (up is -y). It
// is worked in double and rounded to float once, as the math library's other
// functions are, so that every platform's library gives the same floats.
struct Bearing {
    double heading, elevation, distance;
};

Bearing bearingOf(vec3 v) {
    double x = v.x, y = v.y, z = v.z;
    double across = squareRoot(x * x + z * z);
    return {arcTangent2(x, z), arcTangent2(-y, across), squareRoot(x * x + y * y + z * z)};
}

vec3 fromBearing(const Bearing& b) {
    double across = cosine(b.elevation) * b.distance;
    return {static_cast<float>(sine(b.heading) * across), static_cast<float>(-sine(b.elevation) * b.distance),
            static_cast<float>(cosine(b.heading) * across)};
}

// Straight above or below the centre the heading says nothing; nor does a
// point at the centre.
bool hasHeading(vec3 v) { return v.x * v.x + v.z * v.z > 1e-6f; }

}  // namespace

vec3 blendAround(vec3 centre, vec3 from, vec3 to, float f) {
    f = std::clamp(f, 0.0f, 1.0f);
    vec3 a = from - centre, b = to - centre;
    if (!hasHeading(a) || !hasHeading(b)) return lerp(from, to, f);
    Bearing p = bearingOf(a), q = bearingOf(b);
    double turn = q.heading - p.heading;  // the shorter way round
    if (turn > Pi) turn -= 2.0 * Pi;
    if (turn < -Pi) turn += 2.0 * Pi;
    // Along one line from the centre: the straight blend, exactly.
    if (std::abs(turn) < 1e-6 && std::abs(q.elevation - p.elevation) < 1e-6) return lerp(from, to, f);
    Bearing mid{p.heading + turn * f, p.elevation + (q.elevation - p.elevation) * f,
                p.distance + (q.distance - p.distance) * f};
    return centre + fromBearing(mid);
}
