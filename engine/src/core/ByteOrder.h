#pragma once

#include <cstdint>

namespace Marrowvane
{

// Unsigned integers as a file stores them, little- or big-endian, from the
// bytes at the pointer; the caller has checked that they are all there.
inline std::uint16_t LoadLittleEndian16(const std::uint8_t* bytes)
{
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

inline std::uint32_t LoadLittleEndian32(const std::uint8_t* bytes)
{
    return std::uint32_t{LoadLittleEndian16(bytes)} | (std::uint32_t{LoadLittleEndian16(bytes + 2)} << 16);
}

inline std::uint16_t LoadBigEndian16(const std::uint8_t* bytes)
{
    return static_cast<std::uint16_t>((bytes[0] << 8) | bytes[1]);
}

inline std::uint32_t LoadBigEndian32(const std::uint8_t* bytes)
{
    return (std::uint32_t{LoadBigEndian16(bytes)} << 16) | LoadBigEndian16(bytes + 2);
}

} // namespace Marrowvane
