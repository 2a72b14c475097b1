#pragma once
// A 64-bit FNV-1a hash of values fed in a fixed order, for checksums of the world state that
// two builds or two runs can compare. Floats are hashed by their exact bits and every value
// byte by byte from its low byte up, so the hash does not depend on the compiler, the
// optimisation level or the machine's byte order. Nothing here allocates.
#include <array>
#include <cstdint>
#include <cstring>

#include "platform/core/types.h"

namespace sky {

class StateHash {
public:
    static constexpr std::uint64_t kOffsetBasis = 14695981039346656037ull;
    static constexpr std::uint64_t kPrime = 1099511628211ull;

    void AddByte(std::uint8_t byte) {
        value_ ^= byte;
        value_ *= kPrime;
    }
    void AddU32(std::uint32_t value) { AddBytes(value, 4); }
    void AddU64(std::uint64_t value) { AddBytes(value, 8); }
    // memcpy rather than std::bit_cast, which the browser build's standard library lacks.
    void AddFloat(float value) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        AddU32(bits);
    }
    void AddVector(const Vector3& value) {
        AddFloat(value.x);
        AddFloat(value.y);
        AddFloat(value.z);
    }
    // In the order w, x, y, z whatever the library's own layout.
    void AddQuaternion(const Quaternion& value) {
        AddFloat(value.w);
        AddFloat(value.x);
        AddFloat(value.y);
        AddFloat(value.z);
    }

    std::uint64_t value() const { return value_; }
    // Sixteen lower-case hex digits and a terminating NUL.
    std::array<char, 17> Hex() const;

private:
    void AddBytes(std::uint64_t value, int count) {
        for (int i = 0; i < count; ++i) {
            AddByte(static_cast<std::uint8_t>(value >> (8 * i)));
        }
    }

    std::uint64_t value_ = kOffsetBasis;
};

}  // namespace sky
