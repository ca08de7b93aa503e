#include "engine/unit_text.h"

#include <algorithm>
#include <cstring>

#include "base/ascii.h"

namespace lumivex {

void HexArrayLines::Write(const TextLines& form_text,
                          const std::function<void(std::string_view)>& sink) const {
  // The digits were checked when the value was read: all but blanks are digits.
  constexpr std::size_t kBlock = std::size_t{1} << 16;
  constexpr std::size_t kLineBytes = 4 + 16 * 4 + 2;  // the longest array line
  char block[kBlock + kLineBytes];
  std::size_t used = 0;
  std::size_t line = first_line;
  std::size_t column = first_column;
  std::int64_t to_skip = skip;
  std::int64_t written = 0;  // digits written
  char high = 0;
  bool have_high = false;
  while (written < digits) {
    const std::string_view digits_line = form_text[line];
    const char* p = digits_line.data() + column;
    const char* const end = digits_line.data() + digits_line.size();
    for (; p < end && written < digits; ++p) {
      const char c = *p;
      if (IsSpace(c)) continue;
      if (to_skip > 0) {
        --to_skip;
        continue;
      }
      if (!have_high) {
        high = c;
        have_high = true;
        continue;
      }
      have_high = false;
      char* o = block + used;
      if (written % 32 == 0) {
        std::memcpy(o, "    ", 4);
        o += 4;
      }
      o[0] = '_';
      o[1] = high;
      o[2] = c;
      o += 3;
      written += 2;
      if (written == digits) {
        std::memcpy(o, ");\r\n", 4);
        o += 4;
      } else if (written % 32 == 0) {
        std::memcpy(o, ",\r\n", 3);
        o += 3;
      } else {
        *o++ = ',';
      }
      used = static_cast<std::size_t>(o - block);
      if (used >= kBlock) {
        sink(std::string_view(block, used));
        used = 0;
      }
    }
    ++line;
    column = 0;
  }
  if (used > 0) sink(std::string_view(block, used));
}

void UnitText::Append(std::string_view line) {
  segments_[recorded_].lines.push_back(line);
  segments_[recorded_].origins.push_back(origin_);
}

void UnitText::Append(std::initializer_list<std::string_view> parts) {
  segments_[recorded_].lines.push_back(parts);
  segments_[recorded_].origins.push_back(origin_);
}

void UnitText::RecordMark(Mark mark) {
  // Lines appended from now on stand behind this mark (and every earlier one).
  recorded_ = static_cast<std::size_t>(mark) + 1;
}

void UnitText::InsertAtMark(Mark mark, std::string_view line) {
  At(mark).lines.push_back(line);
  At(mark).origins.push_back(origin_);
}

void UnitText::InsertAtMark(Mark mark, std::initializer_list<std::string_view> parts) {
  At(mark).lines.push_back(parts);
  At(mark).origins.push_back(origin_);
}

void UnitText::InsertAtMark(Mark mark, const HexArrayLines& array) {
  Segment& segment = At(mark);
  segment.arrays.emplace_back(segment.lines.size(), array);
}

void UnitText::ExpandArrays(const TextLines& form_text, Segment& segment) {
  TextLines lines;
  std::vector<std::int32_t> origins;
  std::size_t next = 0;
  auto copy_until = [&](std::size_t until) {
    for (; next < until; ++next) {
      lines.push_back(segment.lines[next]);
      origins.push_back(segment.origins[next]);
    }
  };
  for (const auto& [before, array] : segment.arrays) {
    copy_until(before);
    std::string text;
    array.Write(form_text, [&text](std::string_view piece) { text += piece; });
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = text.find(TextLines::kLineEnd, at);
      lines.push_back(std::string_view(text).substr(at, end - at));
      origins.push_back(static_cast<std::int32_t>(array.first_line));
      at = end + TextLines::kLineEnd.size();
    }
  }
  copy_until(segment.lines.size());
  segment.lines = std::move(lines);
  segment.origins = std::move(origins);
  segment.arrays.clear();
}

void UnitText::RemoveLast() {
  for (std::size_t k = kMarkCount + 1; k-- > 0;) {
    Segment& segment = segments_[k];
    if (segment.lines.empty()) continue;
    segment.lines.pop_back();
    segment.origins.pop_back();
    // Arrays behind the line now stand behind the line before it.
    for (auto& entry : segment.arrays) entry.first = std::min(entry.first, segment.lines.size());
    return;
  }
}

void UnitText::ReplaceFirst(std::string_view line) {
  for (Segment& segment : segments_) {
    if (segment.lines.empty()) continue;
    segment.lines.Replace(0, line);
    return;
  }
}

std::size_t UnitText::LineCount() const {
  std::size_t n = 0;
  for (const Segment& s : segments_) {
    n += s.lines.size();
    for (const auto& entry : s.arrays) n += entry.second.LineCount();
  }
  return n;
}

void UnitText::Reserve(std::size_t bytes) {
  segments_[kMarkCount].lines.reserve(bytes, bytes / 32);
}

void UnitText::Write(const TextLines& form_text, const ByteSink& sink) const {
  for (const Segment& s : segments_) {
    const std::string_view text = s.lines.Text();
    std::size_t at = 0;
    for (const auto& [before, array] : s.arrays) {
      const std::size_t until = s.lines.Offset(before);
      if (until > at) sink(text.substr(at, until - at));
      at = until;
      array.Write(form_text, sink);
    }
    if (text.size() > at) sink(text.substr(at));
  }
}

void UnitText::VisitLines(const TextLines& form_text, const LineVisitor& visit) const {
  std::string pending;  // an array line split between two pieces
  for (const Segment& s : segments_) {
    std::size_t next = 0;
    auto visit_until = [&](std::size_t until) {
      for (; next < until; ++next) visit(s.lines[next], s.origins[next]);
    };
    for (const auto& [before, array] : s.arrays) {
      visit_until(before);
      const auto origin = static_cast<std::int32_t>(array.first_line);
      array.Write(form_text, [&](std::string_view piece) {
        while (!piece.empty()) {
          const std::size_t end = piece.find(TextLines::kLineEnd);
          if (end == std::string_view::npos) {
            pending += piece;
            return;
          }
          if (pending.empty()) {
            visit(piece.substr(0, end), origin);
          } else {
            pending += piece.substr(0, end);
            visit(pending, origin);
            pending.clear();
          }
          piece.remove_prefix(end + TextLines::kLineEnd.size());
        }
      });
    }
    visit_until(s.lines.size());
  }
}

std::vector<std::string> UnitText::Lines(const TextLines& form_text) const {
  std::vector<std::string> out;
  out.reserve(LineCount());
  for (const Segment& s : segments_) {
    Segment copy;
    const Segment* segment = &s;
    if (!s.arrays.empty()) {
      copy = s;
      ExpandArrays(form_text, copy);
      segment = &copy;
    }
    for (const std::string_view line : segment->lines) out.emplace_back(line);
  }
  return out;
}

}  // namespace lumivex
