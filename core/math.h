// Float math shared by every module: vectors, column-major matrices, quaternions,
// boxes, angle helpers and the one random generator. Single-precision results;
// transcendental functions are evaluated in double and rounded to float.
#pragma once
#include <cstdint>

constexpr float PI = 3.1415927f;
constexpr float TwoPi = PI * 2.0f;

struct vec2 {
    float x = 0, y = 0;
};

struct vec3 {
    float x = 0, y = 0, z = 0;
};

struct vec4 {
    float x = 0, y = 0, z = 0, w = 0;
};

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
};

struct BoundingBox {
    vec3 min, max;
};

inline vec2 operator+(vec2 a, vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline vec2 operator-(vec2 a, vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline vec2 operator*(vec2 a, float s) { return {a.x * s, a.y * s}; }

inline vec3 operator+(vec3 a, vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline vec3 operator-(vec3 a, vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline vec3 operator-(vec3 a) { return {-a.x, -a.y, -a.z}; }
inline vec3 operator*(vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline vec3 operator/(vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
inline vec3& operator+=(vec3& a, vec3 b) {
    a = a + b;
    return a;
}
inline vec3& operator-=(vec3& a, vec3 b) {
    a = a - b;
    return a;
}
inline bool operator==(vec3 a, vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

inline float dot(vec3 a, vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline vec3 cross(vec3 a, vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Scalar functions: double in, double out, as the x87 unit computes them.
double squareRoot(double x);
double sine(double x);
double cosine(double x);
double tangent(double x);
double absolute(double x);
double arcCosine(double x);  // atan2(sqrt(1 - x*x), x): [0, PI] for x in [-1, 1]
float sinFloat(float x);
float cosFloat(float x);

// A coordinate in whole world units, truncated toward zero as a cast would,
// but held within +-MaxWholeUnits (NaN reads 0). Level coordinates lie far
// inside that range; the bound is for positions that play has carried
// anywhere, so that they and sums of a few of them stay clear of the 32-bit
// limit instead of overflowing.
constexpr float MaxWholeUnits = 1073741824.0f;  // 2^30
int32_t wholeUnits(float v);
// The position held within +-MaxWholeUnits on each axis (NaN reads 0).
vec3 heldInWorld(vec3 p);

float length(vec3 v);
vec3 normalize(vec3 v);
vec3 lerp(vec3 from, vec3 to, float t);

float wrapAngle(float a);
float angleDelta(float from, float to);

Quat slerp(Quat from, Quat to, float t);

// Column-major: element index = column * 4 + row; 12, 13, 14 hold the translation.
struct mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& operator[](int i) { return m[i]; }
    float operator[](int i) const { return m[i]; }

    // Each of these post-multiplies: this = this x M, so M applies first.
    void translate(vec3 v);
    void rotateX(float a);
    void rotateY(float a);
    void rotateZ(float a);
};

mat4 identity();
mat4 multiply(const mat4& a, const mat4& b);
mat4 inverse(const mat4& m);
vec3 transformPoint(const mat4& m, vec3 p);   // m x (p, 1), w dropped
mat4 lookAt(vec3 eye, vec3 target, vec3 up);  // camera-to-world, not its inverse
Quat quatFromMatrix(const mat4& m);

void rotateQuarterTurns(BoundingBox& box, int k);

// LCG with one global state, initially 1.
int32_t randomNumber();
void resetRandom(uint32_t state = 1);
// The generator's state now, which resetRandom takes back (for saves).
uint32_t randomState();
