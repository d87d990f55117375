/*
 * Moves saved values between memory and a byte block, in whichever direction the Fields was
 * constructed for. Numbers pass through transfer, lists put a length from count in front of their
 * contents, and pointers travel as indexes into references.
 */
#include "core/save_fields.h"

#include <algorithm>

void Fields::transfer(uint64_t& bits, size_t n) {
    if (!reading()) {
        uint8_t bytes[8];
        // Lowest byte first: 0x1234 with n = 2 is stored as 34 12.
        for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
        sink->insert(sink->end(), bytes, bytes + n);
        return;
    }
    bits = 0;
    // at never exceeds size, so the subtraction cannot wrap.
    if (bad || size - at < n) {
        bad = true;
        return;
    }
    for (size_t i = 0; i < n; ++i) bits |= static_cast<uint64_t>(source[at + i]) << (8 * i);
    at += n;
}

uint32_t Fields::count(uint32_t n, uint32_t limit) {
    (*this)(n);
    // Checked when writing too, so a list too long to be read back fails the save.
    if (n > limit) {
        fail();
        return 0;
    }
    return bad ? 0 : n;
}

void Fields::text(std::string& s, uint32_t limit) {
    uint32_t n = count(static_cast<uint32_t>(s.size()), limit);
    if (reading()) s.assign(n, '\0');
    for (char& c : s) (*this)(c);
}

void Fields::bytes(std::vector<uint8_t>& b, uint32_t limit) {
    uint32_t n = count(static_cast<uint32_t>(b.size()), limit);
    if (!reading()) {
        sink->insert(sink->end(), b.begin(), b.end());
        return;
    }
    b.clear();
    if (bad || size - at < n) {
        bad = true;
        return;
    }
    b.assign(source + at, source + at + n);
    at += n;
}

int32_t Fields::indexOf(const void* pointer) {
    // When reading, -1 is a placeholder that reference overwrites with the stored index.
    if (reading() || !pointer) return -1;
    auto found = std::find(references.begin(), references.end(), pointer);
    // A pointer the table does not know cannot be read back: the save would
    // not load, so it is not written.
    if (found == references.end()) {
        fail();
        return -1;
    }
    return static_cast<int32_t>(found - references.begin());
}

const void* Fields::referenceAt(int32_t index) {
    if (index == -1) return nullptr;
    if (index < 0 || static_cast<size_t>(index) >= references.size()) {
        fail();
        return nullptr;
    }
    return references[static_cast<size_t>(index)];
}
