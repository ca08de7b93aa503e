#include "engine/unit_text.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/ascii.h"

namespace lumivex {

namespace {

// Writes the whole array line of the 32 digits at `from` (not the last line)
// at `o`; returns its end.
char* WriteRow(char* o, const char* from) {
  o = std::copy_n("    ", 4, o);
#if defined(__SSE2__)
  // Each pair of digits becomes "_AB," in a 32-bit lane: the pair widened,
  // moved up a byte and framed.
  const __m128i frame = _mm_set1_epi32(0x2C00005F);
  const __m128i zero = _mm_setzero_si128();
  for (int k = 0; k < 2; ++k, from += 16, o += 32) {
    const __m128i pairs = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i low = _mm_or_si128(_mm_slli_epi32(_mm_unpacklo_epi16(pairs, zero), 8), frame);
    const __m128i high = _mm_or_si128(_mm_slli_epi32(_mm_unpackhi_epi16(pairs, zero), 8), frame);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), low);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 16), high);
  }
#else
  for (int k = 0; k < 16; ++k, o += 4, from += 2) {
    o[0] = '_';
    o[1] = from[0];
    o[2] = from[1];
    o[3] = ',';
  }
#endif
  return std::copy_n("\r\n", 2, o);
}

}  // namespace

void HexArrayLines::Write(const TextLines& form_text,
                          const std::function<void(std::string_view)>& sink) const {
  // The digits were checked when the value was read: all but blanks are
  // digits, and every blank is at or below ' ', every digit above it.
  constexpr std::size_t kBlock = std::size_t{1} << 16;
  constexpr std::size_t kLineBytes = 4 + 16 * 4 + 2;  // the longest array line
  char block[kBlock + kLineBytes];
  char* o = block;
  std::int64_t written = 0;  // digits written
  const auto flush_full = [&] {
    if (o - block >= static_cast<std::ptrdiff_t>(kBlock)) {
      sink(std::string_view(block, static_cast<std::size_t>(o - block)));
      o = block;
    }
  };
  // A whole line but the last.
  const auto row = [&](const char* from) {
    o = WriteRow(o, from);
    written += 32;
    flush_full();
  };
  // The last line, of the `count` digits at `from`.
  const auto last = [&](const char* from, std::int64_t count) {
    o = std::copy_n("    ", 4, o);
    for (std::int64_t k = 0; k < count; k += 2, o += 4) {
      o[0] = '_';
      o[1] = from[k];
      o[2] = from[k + 1];
      o[3] = ',';
    }
    o = std::copy_n(");\r\n", 4, o - 1);
    written += count;
  };
  const auto is_digit = [](char c) { return static_cast<unsigned char>(c) > ' '; };
  // A line's digits are taken straight from the form text where they stand in
  // one run, else gathered from the runs between blanks.
  char staged[32];
  std::int64_t have = 0;      // staged, not yet written
  std::int64_t gathered = 0;  // digits taken from the form text
  std::size_t line = first_line;
  std::size_t column = first_column;
  std::int64_t to_skip = skip;
  while (gathered < digits) {
    const std::string_view digits_line = form_text[line];
    const char* p = digits_line.data() + column;
    const char* const end = digits_line.data() + digits_line.size();
    while (p < end && gathered < digits) {
      if (!is_digit(*p)) {
        ++p;
        continue;
      }
      const char* run_end = p;
#if defined(__SSE2__)
      // Sixteen characters at a time: blanks are at or below ' ', digits
      // above it and below 0x80, so a signed comparison tells them apart.
      const __m128i blank = _mm_set1_epi8(' ');
      while (end - run_end >= 16) {
        const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(run_end));
        const auto digit_mask =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi8(sixteen, blank)));
        if (digit_mask != 0xFFFFU) {
          run_end += std::countr_one(digit_mask);
          break;
        }
        run_end += 16;
      }
#endif
      // Eight characters at a time while none is a blank.
      constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
      while (end - run_end >= 8) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, run_end, 8);
        if (((eight - kOnes * 0x21) & ~eight & kOnes * 0x80) != 0) break;  // one at or below ' '
        run_end += 8;
      }
      while (run_end < end && is_digit(*run_end)) ++run_end;
      if (to_skip > 0) {
        const std::int64_t left_out = std::min<std::int64_t>(to_skip, run_end - p);
        p += left_out;
        to_skip -= left_out;
      }
      while (p < run_end && gathered < digits) {
        const std::int64_t line_digits = std::min<std::int64_t>(32, digits - written);
        if (have == 0 && run_end - p >= line_digits) {
          if (line_digits == 32 && written + 32 < digits) {
            row(p);
          } else {
            last(p, line_digits);
          }
          p += line_digits;
          gathered += line_digits;
          continue;
        }
        const std::int64_t take = std::min<std::int64_t>(run_end - p, line_digits - have);
        std::memcpy(staged + have, p, static_cast<std::size_t>(take));
        have += take;
        p += take;
        gathered += take;
        if (have == line_digits) {
          if (line_digits == 32 && written + 32 < digits) {
            row(staged);
          } else {
            last(staged, line_digits);
          }
          have = 0;
        }
      }
      p = run_end;
    }
    ++line;
    column = 0;
  }
  if (o > block) sink(std::string_view(block, static_cast<std::size_t>(o - block)));
}

void UnitText::Append(std::string_view line) {
  segments_[recorded_].lines.push_back(line);
  segments_[recorded_].origins.push_back(origin_);
  AfterTailAppend();
}

void UnitText::Append(std::initializer_list<std::string_view> parts) {
  segments_[recorded_].lines.push_back(parts);
  segments_[recorded_].origins.push_back(origin_);
  AfterTailAppend();
}

void UnitText::SpillTail(std::function<UnitStore*()> open_store, LineVisitor check,
                         std::size_t start_bytes, std::size_t hold_bytes) {
  open_store_ = std::move(open_store);
  check_ = std::move(check);
  start_bytes_ = start_bytes;
  hold_bytes_ = hold_bytes;
}

void UnitText::EndSpill() {
  open_store_ = nullptr;
  check_ = nullptr;
}

void UnitText::MoveTailToStore() {
  Segment& tail = segments_[kMarkCount];
  if (!tail.arrays.empty() || tail.lines.size() < 2) return;
  if (store_ == nullptr) {
    store_ = open_store_ ? open_store_() : nullptr;
    open_store_ = nullptr;
    if (store_ == nullptr) {
      check_ = nullptr;  // the lines stay in memory
      return;
    }
  }
  const std::size_t moved = tail.lines.size() - 1;
  for (std::size_t i = 0; i < moved; ++i) check_(tail.lines[i], tail.origins[i]);
  store_->Put(std::string_view(tail.lines.Text()).substr(0, tail.lines.Offset(moved)));
  spilled_lines_ += moved;
  const std::string last(tail.lines.back());
  const std::int32_t last_origin = tail.origins.back();
  tail.lines.clear();  // keeps its room, which the next lines reuse
  tail.origins.clear();
  tail.lines.push_back(last);
  tail.origins.push_back(last_origin);
}

void UnitText::RefuseSpilled() const {
  if (Spilled()) throw std::logic_error("the unit's last lines are in its store");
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
  if (Spilled() && segments_[kMarkCount].lines.empty()) RefuseSpilled();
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
  std::size_t n = spilled_lines_;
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
    if (&s == &segments_[kMarkCount] && store_ != nullptr) store_->Replay(sink);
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

void UnitText::VisitSegment(const Segment& s, const TextLines& form_text, const LineVisitor& visit,
                            const ArrayVisitor& arrays) {
  std::string pending;  // an array line split between two pieces
  std::size_t next = 0;
  auto visit_until = [&](std::size_t until) {
    for (; next < until; ++next) visit(s.lines[next], s.origins[next]);
  };
  for (const auto& [before, array] : s.arrays) {
    visit_until(before);
    const auto origin = static_cast<std::int32_t>(array.first_line);
    if (arrays) {
      array.Write(form_text, [&](std::string_view piece) { arrays(piece, origin); });
      continue;
    }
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

void UnitText::VisitLines(const TextLines& form_text, const LineVisitor& visit,
                          const ArrayVisitor& arrays) const {
  RefuseSpilled();
  for (const Segment& s : segments_) VisitSegment(s, form_text, visit, arrays);
}

void UnitText::VisitHead(const TextLines& form_text, const LineVisitor& visit,
                         const ArrayVisitor& arrays) const {
  for (std::size_t k = 0; k < kMarkCount; ++k) {
    VisitSegment(segments_[k], form_text, visit, arrays);
  }
}

void UnitText::VisitTail(const TextLines& form_text, const LineVisitor& visit,
                         const ArrayVisitor& arrays) const {
  VisitSegment(segments_[kMarkCount], form_text, visit, arrays);
}

std::vector<std::string> UnitText::Lines(const TextLines& form_text) const {
  RefuseSpilled();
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
