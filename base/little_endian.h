#pragma once
// Unsigned integers stored least significant byte first.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lumivex {

// The first `count` bytes (at most 8) of `bytes` as a little-endian integer.
inline std::uint64_t LoadLittleEndian(const unsigned char* bytes, std::size_t count) {
  std::uint64_t value = 0;
  for (std::size_t i = count; i-- > 0;) value = (value << 8) | bytes[i];
  return value;
}

inline std::uint64_t LoadLittleEndian(std::string_view bytes) {
  return LoadLittleEndian(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

}  // namespace lumivex
