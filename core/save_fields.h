// The one writer and reader of saved state. A save hook names the fields of
// its object once, in one order, and the same list writes them out or reads
// them back: which of the two is the Fields' business, so the two directions
// cannot drift apart. Values go little-endian whatever the host and floats
// bit for bit, so a save made on one platform loads on another.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "core/math.h"

class Fields {
public:
    // Writes, appending to out.
    explicit Fields(std::vector<uint8_t>& out) : sink(&out) {}
    // Reads the block [data, data + size), which must outlive the Fields.
    Fields(const uint8_t* data, size_t size) : source(data), size(size), readsBack(true) {}

    bool reading() const { return readsBack; }
    // Reading went past the end or met a value no writer writes: what was
    // read is not to be used. Every read after that gives zero.
    bool failed() const { return bad; }
    void fail() { bad = true; }
    // Nothing failed, and a reader has taken every byte of its block.
    bool finished() const { return !bad && (!reading() || at == size); }
    // Bytes read so far.
    size_t position() const { return at; }

    template <typename T>
    requires std::is_arithmetic_v<T> || std::is_enum_v<T>
    void operator()(T& value) {
        if constexpr (std::is_enum_v<T>) {
            auto raw = static_cast<std::underlying_type_t<T>>(value);
            (*this)(raw);
            value = static_cast<T>(raw);
        } else if constexpr (std::is_same_v<T, bool>) {
            uint8_t b = value ? 1 : 0;
            (*this)(b);
            if (b > 1) fail();
            value = b == 1;
        } else if constexpr (std::is_floating_point_v<T>) {
            // Bit for bit (memcpy: the browser build's library has no bit_cast).
            using Bits = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;
            Bits bits;
            std::memcpy(&bits, &value, sizeof bits);
            (*this)(bits);
            std::memcpy(&value, &bits, sizeof bits);
        } else {
            uint64_t bits = static_cast<uint64_t>(value);
            transfer(bits, sizeof(T));
            value = static_cast<T>(bits);
        }
    }
    void operator()(vec2& v) {
        (*this)(v.x);
        (*this)(v.y);
    }
    void operator()(vec3& v) {
        (*this)(v.x);
        (*this)(v.y);
        (*this)(v.z);
    }
    void operator()(mat4& m) { (*this)(m.m); }
    template <typename T, size_t N>
    void operator()(T (&values)[N]) {
        for (T& v : values) (*this)(v);
    }
    template <typename T, size_t N>
    void operator()(std::array<T, N>& values) {
        for (T& v : values) (*this)(v);
    }

    // The length of a list that follows: n is written; read back, a length
    // above limit fails (and reads as 0), so no file makes a reader allocate
    // more than the list can hold.
    uint32_t count(uint32_t n, uint32_t limit);
    void text(std::string& s, uint32_t limit);
    void bytes(std::vector<uint8_t>& b, uint32_t limit);

    // A value the reader must find as the writer wrote it (an object's kind
    // or its own index); anything else fails.
    template <typename T>
    void expect(T value) {
        T read = value;
        (*this)(read);
        if (read != value) fail();
    }

    // Pointers between saved objects go as their index in a table that the
    // writer and the reader each build alike from the objects they hold; -1
    // is null. An index outside the table fails.
    void setReferences(std::vector<const void*> table) { references = std::move(table); }
    template <typename T>
    void reference(T*& pointer) {
        int32_t index = indexOf(pointer);
        (*this)(index);
        if (reading()) pointer = static_cast<T*>(const_cast<void*>(referenceAt(index)));
    }

private:
    void transfer(uint64_t& bits, size_t n);
    int32_t indexOf(const void* pointer);
    const void* referenceAt(int32_t index);

    std::vector<uint8_t>* sink = nullptr;
    const uint8_t* source = nullptr;
    size_t size = 0;
    size_t at = 0;
    bool readsBack = false;
    bool bad = false;
    std::vector<const void*> references;
};
