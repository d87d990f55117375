/* Included by the stb_vorbis build (sound/vorbis_library.c) before the
 * library, so that no stream, however damaged, takes it into undefined
 * behaviour. Two kinds of arithmetic in it depend on values from the stream:
 *
 * - Codebook setup counts the values of a lattice codebook with
 *   (int) floor(pow(r + 1, dimensions)); a codebook of many dimensions
 *   makes the power larger than any int, and the cast is then undefined.
 *   Here floor saturates to the int range (NaN gives 0), which gives the
 *   count the library meant, or one it refuses the stream for.
 * - Samples become 16-bit values by adding a magic number to the float and
 *   subtracting another from its bits as a signed int; a sample hundreds of
 *   times louder than full scale (damaged floor or residue data) overflows
 *   the subtraction. The library is built with -fwrapv (sound/CMakeLists.txt),
 *   so that subtraction wraps and the clamp after it holds the sample at
 *   full scale, as it does for every value within range.
 *
 * Streams within range decode bit for bit as before. */
#ifndef KESTRUNE_VORBIS_GUARDS_H
#define KESTRUNE_VORBIS_GUARDS_H

#include <limits.h>
#include <math.h>

static double vorbisIntRangeFloor(double v) {
    if (!(v == v)) return 0.0;
    if (v >= (double)INT_MAX) return (double)INT_MAX;
    if (v <= (double)INT_MIN) return (double)INT_MIN;
    return floor(v);
}

/* Every floor in the library is the one of a value about to become an int. */
#define floor(v) vorbisIntRangeFloor(v)

#endif
