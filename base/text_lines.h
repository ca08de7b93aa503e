#pragma once
// Lines of text in one buffer, each followed by CR LF, with the offset of
// every line: no heap string per line, and the buffer is the text as a file
// holds it.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace lumivex {

// Lines of text, one string each.
using Lines = std::vector<std::string>;

// The `count` bytes at `from`, sizeof(Word) to 2 * sizeof(Word) of them, as
// two words that overlap.
template <typename Word>
inline void CopyHeadAndTail(char* to, const char* from, std::size_t count) {
  Word head = 0, tail = 0;
  std::memcpy(&head, from, sizeof head);
  std::memcpy(&tail, from + count - sizeof tail, sizeof tail);
  std::memcpy(to, &head, sizeof head);
  std::memcpy(to + count - sizeof tail, &tail, sizeof tail);
}

// memcpy for the few bytes of a name, a number or a piece of a line, without
// a call.
inline void CopyShort(char* to, const char* from, std::size_t count) {
  if (count > 16) {
    std::memcpy(to, from, count);
  } else if (count >= 8) {
    CopyHeadAndTail<std::uint64_t>(to, from, count);
  } else if (count >= 4) {
    CopyHeadAndTail<std::uint32_t>(to, from, count);
  } else if (count > 0) {
    to[0] = from[0];
    to[count / 2] = from[count / 2];
    to[count - 1] = from[count - 1];
  }
}

// `lines` as a file holds them: every line followed by CR LF.
std::string CrLfText(const Lines& lines);

class TextLines {
  // A part of a line: a string literal without its terminating zero (its
  // length is the array's, never counted), anything else as its view.
  template <std::size_t N>
  static constexpr std::string_view PartOf(const char (&literal)[N]) {
    return {literal, N - 1};
  }
  static constexpr std::string_view PartOf(std::string_view part) { return part; }

 public:
  static constexpr std::string_view kLineEnd = "\r\n";

  TextLines() = default;
  // Lines kept as text only, without the offsets of lines: size() counts
  // them, but no line can be read back or removed (for text only written out).
  static TextLines TextOnly() {
    TextLines lines;
    lines.indexed_ = false;
    return lines;
  }
  TextLines(const Lines& lines);  // NOLINT: converts implicitly
  TextLines(std::initializer_list<std::string_view> lines);
  TextLines(const TextLines& other);
  TextLines(TextLines&& other) noexcept;
  TextLines& operator=(const TextLines& other);
  TextLines& operator=(TextLines&& other) noexcept;
  ~TextLines();

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  std::string_view operator[](std::size_t index) const {
    const std::size_t start = starts_[index];
    const std::size_t end = (index + 1 < count_ ? starts_[index + 1] : size_) - kLineEnd.size();
    return {data_ + start, end - start};
  }
  std::string_view front() const { return (*this)[0]; }
  std::string_view back() const { return (*this)[size() - 1]; }

  void push_back(std::string_view line) {
    char* const to = Room(line.size() + kLineEnd.size());
    Start();
    if (!line.empty()) std::memcpy(to, line.data(), line.size());
    EndAt(to + line.size());
  }
  // A new line made of `parts` (strings, views, string literals): a
  // literal's length is its array's, known where it is called, and each part
  // is one copy of its own.
  template <typename... Parts>
  void PushParts(const Parts&... parts) {
    const std::size_t bytes = (kLineEnd.size() + ... + PartOf(parts).size());
    char* to = Room(bytes);
    Start();
    const auto copy = [&to](std::string_view part) {
      CopyShort(to, part.data(), part.size());
      to += part.size();
    };
    (copy(PartOf(parts)), ...);
    EndAt(to);
  }
  void pop_back();
  void clear();
  // Replaces line `index` by `line`; later lines move.
  void Replace(std::size_t index, std::string_view line);
  // Where line `index` begins in Text(); size() gives the end of the text.
  std::size_t Offset(std::size_t index) const {
    return index < count_ && indexed_ ? starts_[index] : size_;
  }
  // Room for `bytes` of text and `lines` lines; nothing is touched until used,
  // and room that cannot be had is simply not taken.
  void reserve(std::size_t bytes, std::size_t lines);

  // Appends `text` to the last line, before its line end.
  void AppendToLast(std::string_view text);

  // A line written in place: BeginLine starts it and returns where it goes,
  // with room for `bytes` and its line end; MoreRoom(at, bytes) gives room for
  // `bytes` more after `at` (the text may move: what it returns replaces
  // `at`); EndLine(at) ends the line at `at`. Until then the line is not in
  // the text.
  char* BeginLine(std::size_t bytes) {
    char* const at = Room(bytes + kLineEnd.size());
    Start();
    return at;
  }
  char* MoreRoom(char* at, std::size_t bytes) {
    if (static_cast<std::size_t>(data_ + capacity_ - at) >= bytes + kLineEnd.size()) return at;
    const std::size_t used = static_cast<std::size_t>(at - data_);
    Grow(used + bytes + kLineEnd.size());
    return data_ + used;
  }
  // How many bytes may be written at `at` before MoreRoom is needed.
  std::size_t RoomAt(const char* at) const {
    return static_cast<std::size_t>(data_ + capacity_ - at) - kLineEnd.size();
  }
  void EndLine(char* at) { EndAt(at); }
  // Lines copied in one piece, the last of them begun as BeginLine begins
  // one: `text` holds them, each but the last followed by CR LF, and each of
  // the `count` (at least one) `starts` says where one begins in it (the
  // first at 0). Returns where the last one's next byte goes, with room for
  // `bytes`.
  char* BeginLines(std::string_view text, const std::uint32_t* starts, std::size_t count,
                   std::size_t bytes);

  // Every line followed by CR LF.
  std::string_view Text() const { return {data_, size_}; }
  std::string TakeText() && { return std::string(data_, size_); }
  std::size_t Bytes() const { return size_; }
  Lines ToVector() const;

  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;
    const_iterator() = default;
    const_iterator(const TextLines* lines, std::size_t index) : lines_(lines), index_(index) {}
    std::string_view operator*() const { return (*lines_)[index_]; }
    const_iterator& operator++() {
      ++index_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator old = *this;
      ++index_;
      return old;
    }
    difference_type operator-(const const_iterator& other) const {
      return static_cast<difference_type>(index_) - static_cast<difference_type>(other.index_);
    }
    bool operator==(const const_iterator& other) const { return index_ == other.index_; }

   private:
    const TextLines* lines_ = nullptr;
    std::size_t index_ = 0;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

  bool operator==(const TextLines& other) const;
  friend bool operator==(const TextLines& a, const Lines& b);

 private:
  void Start() {
    if (indexed_) {
      if (size_ > kMaxOffset || count_ == starts_capacity_) [[unlikely]]
        MakeStart();
      starts_[count_] = static_cast<std::uint32_t>(size_);
    }
    ++count_;
  }
  // Room for one more offset of a line starting at size_, or the error.
  void MakeStart();
  void ResizeStarts(std::size_t capacity);
  // Room for `bytes` at the end of the text.
  char* Room(std::size_t bytes) {
    if (capacity_ - size_ < bytes) Grow(size_ + bytes);
    return data_ + size_;
  }
  // Ends the line being written at `at` with CR LF; the room is there.
  void EndAt(char* at) {
    std::memcpy(at, kLineEnd.data(), kLineEnd.size());
    size_ = static_cast<std::size_t>(at - data_) + kLineEnd.size();
  }
  // Capacity for at least `bytes`, keeping the text.
  void Grow(std::size_t bytes);
  void Resize(std::size_t capacity);
  // Offsets of lines take 32 bits: half the memory of a line's index, and
  // far more text than a form file of at most 256 MB makes.
  static constexpr std::size_t kMaxOffset = UINT32_MAX;
  [[noreturn]] static void ThrowTooLong();

  // The text, in a block of its own that grows in place where the system
  // can (a large block is moved by its pages, not copied).
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  // Where each line begins: count_ of them when indexed_, in a block that
  // grows like the text.
  std::uint32_t* starts_ = nullptr;
  std::size_t starts_capacity_ = 0;
  std::size_t count_ = 0;
  bool indexed_ = true;
};

}  // namespace lumivex
