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

constexpr std::size_t kRowDigits = 32;  // the digits of a whole array line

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

// The last array line, of the `count` digits at `from`, at `o`; returns its end.
char* WriteLastRow(char* o, const char* from, std::size_t count) {
  o = std::copy_n("    ", 4, o);
  for (std::size_t k = 0; k < count; k += 2, o += 4) {
    o[0] = '_';
    o[1] = from[k];
    o[2] = from[k + 1];
    o[3] = ',';
  }
  return std::copy_n(");\r\n", 4, o - 1);
}

// The digits were checked when the value was read: all but blanks are
// digits, and every blank is at or below ' ', every digit above it.
bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

#if defined(__SSE2__)
// Which of the sixteen bytes at `p` are digits, a bit each.
unsigned DigitMask(const char* p) {
  const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i above_blank = _mm_set1_epi8(' ' + 1);
  return static_cast<unsigned>(
      _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(sixteen, above_blank), sixteen)));
}
#endif

const char* SkipBlanks(const char* p, const char* end) {
#if defined(__SSE2__)
  // Sixteen at a time: a line of digits is indented.
  for (; end - p >= 16; p += 16) {
    if (const unsigned digits = DigitMask(p)) return p + std::countr_zero(digits);
  }
#endif
  while (p != end && IsBlank(*p)) ++p;
  return p;
}

// Copies the run of digits at `p`, at most `most` of them, to `to`; returns
// how many it copied.
std::size_t CopyDigits(const char* p, const char* end, char* to, std::size_t most) {
  const char* const from = p;
  const char* const stop = p + std::min(most, static_cast<std::size_t>(end - p));
#if defined(__SSE2__)
  // Sixteen bytes at a time, copied whole and counted up to the first blank.
  for (; stop - p >= 16; p += 16, to += 16) {
    std::memcpy(to, p, 16);
    if (const unsigned mask = DigitMask(p); mask != 0xFFFFU) {
      return static_cast<std::size_t>(p - from) + static_cast<std::size_t>(std::countr_one(mask));
    }
  }
#endif
  while (p != stop && !IsBlank(*p)) *to++ = *p++;
  return static_cast<std::size_t>(p - from);
}

}  // namespace

void HexArrayLines::Write(const TextLines& form_text,
                          const std::function<void(std::string_view)>& sink) const {
  // The digits are gathered from the form text's runs into `staged` until it
  // is full, and the lines written from there into `block`, which goes to
  // `sink` when full.
  constexpr std::size_t kBlock = std::size_t{1} << 16;
  constexpr std::size_t kLineBytes = 4 + 16 * 4 + 2;  // the longest array line
  constexpr std::size_t kStaged = 4096;
  char block[kBlock + kLineBytes];
  char staged[kStaged];
  char* o = block;
  const auto count = static_cast<std::size_t>(digits);
  const std::size_t whole_rows = (count - 1) / kRowDigits;  // the lines before the last
  std::size_t rows = 0;                                     // of them, those written
  std::size_t to_skip = static_cast<std::size_t>(skip);
  std::size_t to_read = to_skip + count;  // digits still to be read from the form text
  std::size_t have = 0;                   // digits in `staged`
  std::size_t at = 0;                     // of them, those written or left out
  std::size_t line = first_line;
  const char* p = form_text[line].data() + first_column;
  const char* end = form_text[line].data() + form_text[line].size();
  for (;;) {
    while (to_read > 0 && have < kStaged) {
      if ((p = SkipBlanks(p, end)) == end) {
        const std::string_view next = form_text[++line];
        p = next.data();
        end = next.data() + next.size();
        continue;
      }
      const std::size_t copied =
          CopyDigits(p, end, staged + have, std::min(kStaged - have, to_read));
      p += copied;
      to_read -= copied;
      have += copied;
    }
    const std::size_t left_out = std::min(to_skip, have - at);
    at += left_out;
    to_skip -= left_out;
    for (; rows < whole_rows && have - at >= kRowDigits; ++rows, at += kRowDigits) {
      o = WriteRow(o, staged + at);
      if (o - block >= static_cast<std::ptrdiff_t>(kBlock)) {
        sink(std::string_view(block, static_cast<std::size_t>(o - block)));
        o = block;
      }
    }
    if (to_read == 0) break;
    std::memmove(staged, staged + at, have - at);
    have -= at;
    at = 0;
  }
  o = WriteLastRow(o, staged + at, count - rows * kRowDigits);
  sink(std::string_view(block, static_cast<std::size_t>(o - block)));
}

void UnitText::Append(std::string_view line) {
  segments_[recorded_].lines.push_back(line);
  segments_[recorded_].origins.push_back(origin_);
  AfterTailAppend();
}

void UnitText::SpillTail(std::function<UnitStore*()> open_store, LinesCheck check,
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
  check_(tail.lines, std::span(tail.origins).first(moved));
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

void UnitText::InsertAtMark(Mark mark, const HexArrayLines& array) {
  Segment& segment = At(mark);
  segment.arrays.emplace_back(segment.lines.size(), array);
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

std::vector<std::string> UnitText::Lines(const TextLines& form_text) const {
  std::vector<std::string> out;
  out.reserve(LineCount());
  VisitLines(form_text, [&out](std::string_view line, std::int32_t) { out.emplace_back(line); });
  return out;
}

}  // namespace lumivex
