#pragma once
// Reading a whole file into memory within bounds: at most a limit of bytes,
// however long a pipe or a device goes on, and its first bytes checked before
// the rest is read.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace lumivex {

struct ReadBounds {
  // A file of more bytes calls `too_long`, which raises.
  std::uint64_t max_bytes = UINT64_MAX;
  std::function<void()> too_long;
  // Shown the first bytes read until it returns true (they are enough to go
  // on); `file_size` is the size of the whole file where it is known (`first`
  // are then all of it when they are as long). Raises to refuse the file.
  // None: every file is read.
  std::function<bool(std::string_view first, std::optional<std::uint64_t> file_size)> header;
};

// The bytes of a file, in a block of about their size (from malloc: grown
// with realloc, which moves the pages of a large block rather than copy them).
struct ByteBlock {
  struct Free {
    void operator()(char* bytes) const { std::free(bytes); }
  };
  using Block = std::unique_ptr<char[], Free>;
  Block data;
  std::size_t size = 0;
  std::string_view View() const { return {data.get(), size}; }
};

// The bytes read at most this many at a time while the header is checked.
inline constexpr std::size_t kHeaderBlock = std::size_t{64} << 10;

// Reads a file through `read(to, count)`, which puts up to `count` bytes at
// `to` and returns how many (0 at the end, -1 on a failure). `known_size` is a
// regular file's size: a larger one is refused before anything is read, and
// the block is made once of that size. nullopt when a read fails (or the
// file is too long and `too_long` did not raise).
std::optional<ByteBlock> ReadWithin(const std::function<std::ptrdiff_t(char*, std::size_t)>& read,
                                    std::optional<std::uint64_t> known_size,
                                    const ReadBounds& bounds);

// False for a file of `size` bytes over the limit, after `bounds.too_long`
// (when it does not raise).
bool CheckSizeWithin(std::uint64_t size, const ReadBounds& bounds);

}  // namespace lumivex
