#include "base/bounded_read.h"

#include <algorithm>
#include <cstdlib>

namespace lumivex {

bool CheckSizeWithin(std::uint64_t size, const ReadBounds& bounds) {
  if (size <= bounds.max_bytes) return true;
  if (bounds.too_long) bounds.too_long();
  return false;
}

std::optional<ByteBlock> ReadWithin(const std::function<std::ptrdiff_t(char*, std::size_t)>& read,
                                    std::optional<std::uint64_t> known_size,
                                    const ReadBounds& bounds) {
  if (known_size && !CheckSizeWithin(*known_size, bounds)) return std::nullopt;
  // A file that fills the limit is read one byte further to tell whether it
  // goes on; one more byte than a known size shows a file that grew since.
  const auto capped = [&bounds](std::uint64_t wanted) {
    return static_cast<std::size_t>(std::min<std::uint64_t>(
        {wanted, bounds.max_bytes, static_cast<std::uint64_t>(SIZE_MAX / 2)}));
  };
  std::size_t capacity =
      std::max<std::size_t>(capped(known_size ? *known_size + 1 : kHeaderBlock), 1);
  ByteBlock bytes{ByteBlock::Block(static_cast<char*>(std::malloc(capacity))), 0};
  if (!bytes.data) return std::nullopt;
  bool header_known = !bounds.header;
  for (;;) {
    if (bytes.size == capacity) {
      const std::size_t larger = capped(std::uint64_t{capacity} * 2);
      if (larger <= capacity) {
        char next = 0;
        const std::ptrdiff_t got = read(&next, 1);
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        CheckSizeWithin(std::uint64_t{bytes.size} + 1, bounds);  // or more than memory holds
        return std::nullopt;
      }
      char* const grown = static_cast<char*>(std::realloc(bytes.data.get(), larger));
      if (grown == nullptr) return std::nullopt;
      static_cast<void>(bytes.data.release());  // realloc has taken it
      bytes.data.reset(grown);
      capacity = larger;
    }
    // Until the header is known good, only a block of it at a time.
    std::size_t count = capacity - bytes.size;
    if (!header_known) count = std::min(count, kHeaderBlock);
    const std::ptrdiff_t got = read(bytes.data.get() + bytes.size, count);
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    bytes.size += static_cast<std::size_t>(got);
    if (!header_known) {
      // A file that grew since its size was taken has no size known.
      const bool size_holds = known_size && bytes.size <= *known_size;
      header_known = bounds.header(bytes.View(), size_holds ? known_size : std::nullopt);
    }
  }
  if (!CheckSizeWithin(bytes.size, bounds)) return std::nullopt;
  if (!header_known) bounds.header(bytes.View(), bytes.size);
  return bytes;
}

}  // namespace lumivex
