#include "base/text_lines.h"

#include <new>
#include <stdexcept>

#include "base/large_blocks.h"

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
  reserve(bytes, lines.size());
  for (const std::string& line : lines) push_back(std::string_view(line));
}

TextLines::TextLines(std::initializer_list<std::string_view> lines) {
  for (const std::string_view line : lines) push_back(line);
}

void TextLines::pop_back() {
  text_.resize(starts_.back());
  starts_.pop_back();
  --count_;
}

void TextLines::Replace(std::size_t index, std::string_view line) {
  const std::size_t start = starts_[index];
  const std::size_t old_size = (*this)[index].size();
  if (text_.size() - old_size + line.size() > kMaxOffset) ThrowTooLong();
  text_.replace(start, old_size, line);
  for (std::size_t i = index + 1; i < starts_.size(); ++i) {
    starts_[i] = static_cast<std::uint32_t>(starts_[i] - old_size + line.size());
  }
}

void TextLines::ThrowTooLong() {
  throw std::length_error("a text of more than 4 GB");
}

void TextLines::clear() {
  text_.clear();
  starts_.clear();
  count_ = 0;
}

void TextLines::reserve(std::size_t bytes, std::size_t lines) {
  try {
    text_.reserve(bytes);
    if (indexed_) starts_.reserve(lines);
  } catch (const std::bad_alloc&) {
    return;
  }
  AdviseLargeBlock(text_.data(), text_.capacity());
  if (indexed_) AdviseLargeBlock(starts_.data(), starts_.capacity() * sizeof(std::uint32_t));
}

Lines TextLines::ToVector() const {
  Lines lines;
  lines.reserve(size());
  for (const std::string_view line : *this) lines.emplace_back(line);
  return lines;
}

bool operator==(const TextLines& a, const Lines& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < b.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace lumivex
