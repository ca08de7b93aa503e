#pragma once
// Lines of text in one buffer, each followed by CR LF, with the offset of
// every line: no heap string per line, and the buffer is the text as a file
// holds it.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace lumivex {

// Lines of text, one string each.
using Lines = std::vector<std::string>;

// `lines` as a file holds them: every line followed by CR LF.
std::string CrLfText(const Lines& lines);

class TextLines {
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

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  std::string_view operator[](std::size_t index) const {
    const std::size_t start = starts_[index];
    const std::size_t end =
        (index + 1 < starts_.size() ? starts_[index + 1] : text_.size()) - kLineEnd.size();
    return std::string_view(text_).substr(start, end - start);
  }
  std::string_view front() const { return (*this)[0]; }
  std::string_view back() const { return (*this)[size() - 1]; }

  void push_back(std::string_view line) {
    Start();
    text_.append(line.data(), line.size());
    text_.append(kLineEnd.data(), kLineEnd.size());
  }
  // A new line made of `parts`.
  void push_back(std::initializer_list<std::string_view> parts) {
    Start();
    for (const std::string_view part : parts) text_.append(part.data(), part.size());
    text_.append(kLineEnd.data(), kLineEnd.size());
  }
  void pop_back();
  void clear();
  // Replaces line `index` by `line`; later lines move.
  void Replace(std::size_t index, std::string_view line);
  // Where line `index` begins in Text(); size() gives the end of the text.
  std::size_t Offset(std::size_t index) const {
    return index < starts_.size() ? starts_[index] : text_.size();
  }
  // Room for `bytes` of text and `lines` lines; nothing is touched until used,
  // and room that cannot be had is simply not taken.
  void reserve(std::size_t bytes, std::size_t lines);

  // Appending to the last line: OpenLast strips its line end and returns the
  // buffer, which the caller may only append to; CloseLast ends the line again.
  std::string& OpenLast() {
    text_.resize(text_.size() - kLineEnd.size());
    return text_;
  }
  void CloseLast() { text_.append(kLineEnd.data(), kLineEnd.size()); }

  // Every line followed by CR LF.
  const std::string& Text() const { return text_; }
  std::string TakeText() && { return std::move(text_); }
  std::size_t Bytes() const { return text_.size(); }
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

  bool operator==(const TextLines& other) const {
    return text_ == other.text_ && starts_ == other.starts_ && count_ == other.count_;
  }
  friend bool operator==(const TextLines& a, const Lines& b);

 private:
  void Start() {
    if (indexed_) {
      if (text_.size() > kMaxOffset) ThrowTooLong();
      starts_.push_back(static_cast<std::uint32_t>(text_.size()));
    }
    ++count_;
  }
  // Offsets of lines take 32 bits: half the memory of a line's index, and
  // far more text than a form file of at most 256 MB makes.
  static constexpr std::size_t kMaxOffset = UINT32_MAX;
  [[noreturn]] static void ThrowTooLong();

  std::string text_;
  std::vector<std::uint32_t> starts_;
  std::size_t count_ = 0;
  bool indexed_ = true;
};

}  // namespace lumivex
