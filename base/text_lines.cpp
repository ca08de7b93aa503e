/*
 * Stores lines in one malloc'd byte buffer, with a parallel array of 32-bit offsets unless the
 * object is text only. Appending first makes room, then records the line's start at the current
 * size_, then writes the bytes and the CR LF that moves size_ past them. Growing may move the
 * buffer, so pointers and views into it hold only until it next grows. Reading back, removing and
 * replacing lines work from the offsets and so need an indexed object.
 */
#include "base/text_lines.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <utility>

namespace lumivex {

std::string CrLfText(const Lines& lines) {
  std::size_t bytes = 0;
  for (const std::string& line : lines) bytes += line.size() + TextLines::kLineEnd.size();
  std::string text;
  text.reserve(bytes);
  for (const std::string& line : lines) {
    text += line;
    text += TextLines::kLineEnd;
  }
  return text;
}

TextLines::TextLines(const Lines& lines) {
  std::size_t bytes = 0;
  for (const std::string& line : lines) bytes += line.size() + kLineEnd.size();
  // With both totals reserved, push_back fills the buffers without growing them; if the
  // reservation fails, they grow as lines arrive.
  reserve(bytes, lines.size());
  for (const std::string& line : lines) push_back(std::string_view(line));
}

TextLines::TextLines(std::initializer_list<std::string_view> lines) {
  for (const std::string_view line : lines) push_back(line);
}

TextLines::TextLines(const TextLines& other) : count_(other.count_), indexed_(other.indexed_) {
  if (other.size_ != 0) {
    Grow(other.size_);
    std::memcpy(data_, other.data_, other.size_);
    size_ = other.size_;
  }
  if (indexed_ && count_ != 0) {
    ResizeStarts(count_);
    std::memcpy(starts_, other.starts_, count_ * sizeof(std::uint32_t));
  }
}

// Leaves `other` empty with null blocks, so its destructor frees nothing and it can be filled
// again.
TextLines::TextLines(TextLines&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)),
      starts_(std::exchange(other.starts_, nullptr)),
      starts_capacity_(std::exchange(other.starts_capacity_, 0)),
      count_(std::exchange(other.count_, 0)),
      indexed_(other.indexed_) {}

TextLines& TextLines::operator=(const TextLines& other) {
  // The copy is made before anything here is freed, so a failed allocation leaves this object
  // unchanged.
  if (this != &other) *this = TextLines(other);
  return *this;
}

TextLines& TextLines::operator=(TextLines&& other) noexcept {
  if (this != &other) {
    std::free(data_);
    std::free(starts_);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    starts_ = std::exchange(other.starts_, nullptr);
    starts_capacity_ = std::exchange(other.starts_capacity_, 0);
    count_ = std::exchange(other.count_, 0);
    indexed_ = other.indexed_;
  }
  return *this;
}

TextLines::~TextLines() {
  std::free(data_);
  std::free(starts_);
}

// Equal text is not enough, since a line may itself contain CR LF: {"a\r\nb", "c"} and {"a",
// "b\r\nc"} have the same bytes and count, but their second offsets are 6 and 3.
bool TextLines::operator==(const TextLines& other) const {
  if (Text() != other.Text() || count_ != other.count_) return false;
  if (count_ == 0) return true;
  if (indexed_ != other.indexed_) return false;
  return !indexed_ || std::memcmp(starts_, other.starts_, count_ * sizeof(std::uint32_t)) == 0;
}

void TextLines::Grow(std::size_t bytes) {
  // Doubling keeps appends linear.
  if (bytes > capacity_) Resize(std::max({bytes, 2 * capacity_, std::size_t{64}}));
}

void TextLines::Resize(std::size_t capacity) {
  // realloc moves a large block by its pages instead of copying its bytes.
  void* const resized = std::realloc(data_, capacity);
  // A failed realloc leaves the old block in place, still owned by data_.
  if (resized == nullptr) throw std::bad_alloc();
  data_ = static_cast<char*>(resized);
  capacity_ = capacity;
}

void TextLines::MakeStart() {
  if (size_ > kMaxOffset) ThrowTooLong();
  ResizeStarts(std::max(2 * starts_capacity_, std::size_t{16}));
}

void TextLines::ResizeStarts(std::size_t capacity) {
  if (capacity > SIZE_MAX / sizeof(std::uint32_t)) throw std::bad_alloc();
  void* const resized = std::realloc(starts_, capacity * sizeof(std::uint32_t));
  if (resized == nullptr) throw std::bad_alloc();
  starts_ = static_cast<std::uint32_t*>(resized);
  starts_capacity_ = capacity;
}

char* TextLines::BeginLines(std::string_view text, const std::uint32_t* starts, std::size_t count,
                            std::size_t bytes) {
  char* const to = Room(text.size() + bytes + kLineEnd.size());
  std::memcpy(to, text.data(), text.size());
  // With size_ 10 and `text` "ab\r\ncd", whose starts are 0 and 4, the stored offsets are 10 and
  // 14, size_ becomes 14, and writing goes on at 16.
  const std::size_t last = size_ + starts[count - 1];
  if (indexed_) {
    if (last > kMaxOffset) ThrowTooLong();
    if (count_ + count > starts_capacity_) {
      ResizeStarts(std::max({2 * starts_capacity_, count_ + count, std::size_t{16}}));
    }
    for (std::size_t i = 0; i < count; ++i) {
      starts_[count_ + i] = static_cast<std::uint32_t>(size_ + starts[i]);
    }
  }
  count_ += count;
  // The last line is not in the text until EndLine.
  size_ = last;
  return to + text.size();
}

void TextLines::pop_back() {
  // The removed line's start is where the text now ends; there must be a line to remove.
  size_ = starts_[--count_];
}

void TextLines::AppendToLast(std::string_view text) {
  // Steps back over the last CR LF, whose two bytes are reused: appending "c" to a sole line "ab"
  // writes at 2, puts the line end at 3 and takes size_ from 4 to 5.
  char* const at = Room(text.size()) - kLineEnd.size();
  if (!text.empty()) std::memcpy(at, text.data(), text.size());
  EndAt(at + text.size());
}

void TextLines::Replace(std::size_t index, std::string_view line) {
  const std::size_t start = starts_[index];
  const std::size_t old_size = (*this)[index].size();
  if (size_ - old_size + line.size() > kMaxOffset) ThrowTooLong();
  const std::size_t after = start + old_size;
  if (line.size() > old_size) Grow(size_ + line.size() - old_size);
  // The tail moves before the new line is copied, or a longer line would overwrite it; the ranges
  // may overlap, hence memmove.
  std::memmove(data_ + start + line.size(), data_ + after, size_ - after);
  if (!line.empty()) std::memcpy(data_ + start, line.data(), line.size());
  size_ = size_ - old_size + line.size();
  for (std::size_t i = index + 1; i < count_; ++i) {
    starts_[i] = static_cast<std::uint32_t>(starts_[i] - old_size + line.size());
  }
}

void TextLines::ThrowTooLong() {
  throw std::length_error("a text of more than 4 GB");
}

void TextLines::clear() {
  // Both blocks are kept for reuse.
  size_ = 0;
  count_ = 0;
}

void TextLines::reserve(std::size_t bytes, std::size_t lines) {
  try {
    if (bytes > capacity_) Resize(bytes);
    if (indexed_ && lines > starts_capacity_) ResizeStarts(lines);
  } catch (const std::bad_alloc&) {
    return;
  }
}

Lines TextLines::ToVector() const {
  Lines lines;
  lines.reserve(size());
  for (const std::string_view line : *this) lines.emplace_back(line);
  return lines;
}

bool operator==(const TextLines& a, const Lines& b) {
  if (a.size() != b.size()) return false;
  // Reads `a` through its offsets, so a text-only object cannot be compared this way.
  for (std::size_t i = 0; i < b.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace lumivex
