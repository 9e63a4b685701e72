#pragma once
// Numbers stored least significant byte first, as every field of a PC disk's
// partition table and FAT file system is; big-endian for the container
// formats that store them so.

#include <cstddef>
#include <cstdint>
#include <span>

inline std::uint16_t littleEndian16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

inline std::uint32_t littleEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(littleEndian16(bytes, at)) |
           (static_cast<std::uint32_t>(littleEndian16(bytes, at + 2)) << 16);
}

inline std::uint32_t bigEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return (static_cast<std::uint32_t>(bytes[at]) << 24) | (static_cast<std::uint32_t>(bytes[at + 1]) << 16) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 8) | bytes[at + 3];
}
