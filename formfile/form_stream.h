#pragma once
// The binary form: a 16-bit resource header and the "TPF0" stream it holds.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "formfile/form_text_writer.h"

namespace lumivex {

// The resource header at the start of a file: how long it is, and the size
// it gives the stream that follows.
struct ResourceHeader {
  std::size_t length = 0;
  std::uint64_t stream_size = 0;
};

// Reads the resource header at the start of `first`, the first bytes of a
// file (all of it when `whole`). nullopt while they are too few to hold it;
// raises "Invalid stream format" where FormResourceStream would.
std::optional<ResourceHeader> ReadResourceHeader(std::string_view first, bool whole);

// Raises unless the stream of `header` ends a file of `file_size` bytes.
void CheckResourceSize(const ResourceHeader& header, std::uint64_t file_size);

// Checks the resource header at the start of `file` (0xFF, type 10, a name,
// flags, size) and returns the stream it holds, which must end the file.
std::string_view FormResourceStream(std::string_view file);

// Reads a "TPF0" stream that fills `stream` exactly and hands its form to `out`.
// Errors name offsets in the file, where the stream begins at `file_offset`.
void ReadFormStream(std::string_view stream, FormTextWriter& out, std::uint64_t file_offset = 0);

// The checks of ReadFormStream alone: raises where it would, writes nothing.
void CheckFormStream(std::string_view stream, std::uint64_t file_offset = 0);

}  // namespace lumivex
