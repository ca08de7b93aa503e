/*
 * Lays out a form as indented text, one call per part, appending straight into the last line of
 * lines_ between at_ and limit_. A value runs through StartValue, which moves list items to a line
 * of their own, then the Put calls, then EndValue, which ends the property waiting for it. frames_
 * records what is open and level_ how deep the next line is indented, so each begin call needs its
 * matching end call, in nested order. Strings of different encodings are reduced to character
 * codes and meet in the same quoting state. The result leaves either whole through TakeLines or in
 * pieces through the sink, where Flush has to be called last for the remainder.
 */
#include "formfile/form_text_writer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/ascii.h"
#include "formfile/form_bytes.h"
#include "formfile/form_float.h"

namespace lumivex {
namespace {

constexpr size_t kBytesPerHexLine = FormTextWriter::kHexDigitsPerLine / 2;

// The two hex digits of every byte value.
struct HexPairs {
  char pairs[512];
  constexpr HexPairs() : pairs() {
    constexpr char kDigits[] = "0123456789ABCDEF";
    for (std::size_t b = 0; b < 256; ++b) {
      pairs[2 * b] = kDigits[b >> 4];
      pairs[2 * b + 1] = kDigits[b & 0x0F];
    }
  }
};
constexpr HexPairs kHexPairs;

// The two decimal digits of every number below 100.
struct DecimalPairs {
  // The pair for n starts at 2 * n: 42 is at offsets 84 and 85.
  char pairs[200];
  constexpr DecimalPairs() : pairs() {
    for (std::size_t n = 0; n < 100; ++n) {
      pairs[2 * n] = static_cast<char>('0' + n / 10);
      pairs[2 * n + 1] = static_cast<char>('0' + n % 10);
    }
  }
};
constexpr DecimalPairs kDecimalPairs;

// The same pairs as the 16-bit words that hold them in memory order.
struct HexWords {
  uint16_t words[256];
  constexpr HexWords() : words() {
    for (std::size_t b = 0; b < 256; ++b) {
      const auto high = static_cast<uint16_t>(static_cast<unsigned char>(kHexPairs.pairs[2 * b]));
      const auto low =
          static_cast<uint16_t>(static_cast<unsigned char>(kHexPairs.pairs[2 * b + 1]));
      // Byte 0xA5 has the digits 'A' (0x41) and '5' (0x35). A little-endian machine needs the word
      // 0x3541 so that a plain two-byte copy puts 'A' first.
      words[b] = std::endian::native == std::endian::little
                     ? static_cast<uint16_t>(high | low << 8)
                     : static_cast<uint16_t>(high << 8 | low);
    }
  }
};
constexpr HexWords kHexWords;

// Writes the digits of `count` bytes at `p` and returns their end.
char* WriteHex(char* p, const unsigned char* b, size_t count) {
  size_t i = 0;
#if defined(__SSE2__)
  // Sixteen bytes' digits at once: the high and low halves of each byte side
  // by side, 7 more above '9' for the letters.
  const __m128i halves = _mm_set1_epi8(0x0F), nine = _mm_set1_epi8(9), letters = _mm_set1_epi8(7);
  const __m128i zero = _mm_set1_epi8('0');
  const auto ascii = [&](__m128i values) {
    // A nibble of 12 becomes 12 + 48 + 7 = 67, 'C', while 3 gets no 7 and becomes '3'. The
    // comparison is signed, which is fine for values of 0 to 15.
    return _mm_add_epi8(_mm_add_epi8(values, zero),
                        _mm_and_si128(_mm_cmpgt_epi8(values, nine), letters));
  };
  for (; i + 16 <= count; i += 16, p += 32) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    // The shift works on 16-bit lanes, so bits of the neighbouring byte slide into the lower byte
    // of each lane; the mask drops them.
    const __m128i high = _mm_and_si128(_mm_srli_epi16(v, 4), halves);
    const __m128i low = _mm_and_si128(v, halves);
    // Interleaving high with low halves puts each byte's two digits next to each other, the first
    // eight bytes here and the last eight in the next store.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), ascii(_mm_unpacklo_epi8(high, low)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 16), ascii(_mm_unpackhi_epi8(high, low)));
  }
#endif
  // The shifts put the first byte's word in the lowest bits, which come first in memory only on a
  // little-endian machine. Others leave these bytes to the loop below.
  if constexpr (std::endian::native == std::endian::little) {
    // Four bytes' digits stored at once.
    for (; i + 4 <= count; i += 4, p += 8) {
      const uint64_t digits =
          uint64_t{kHexWords.words[b[i]]} | uint64_t{kHexWords.words[b[i + 1]]} << 16 |
          uint64_t{kHexWords.words[b[i + 2]]} << 32 | uint64_t{kHexWords.words[b[i + 3]]} << 48;
      std::memcpy(p, &digits, 8);
    }
  }
  for (; i < count; ++i, p += 2) std::memcpy(p, &kHexWords.words[b[i]], 2);
  return p;
}

// Length of the well-formed UTF-8 sequence at `p`, 0 if there is none.
size_t Utf8Sequence(const unsigned char* p, size_t left, uint32_t& code) {
  const unsigned char b0 = p[0];
  if (b0 < 0x80) {
    code = b0;
    return 1;
  }
  size_t length;
  // Bounds for the second byte only; later ones take the full 0x80 to 0xBF. They rule out longer
  // spellings of a code than needed (E0 below A0, F0 below 90) and codes above 0x10FFFF (F4 above
  // 8F).
  unsigned char low = 0x80, high = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
    code = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    code = b0 & 0x0F;
    if (b0 == 0xE0) low = 0xA0;
    if (b0 == 0xED) high = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    code = b0 & 0x07;
    if (b0 == 0xF0) low = 0x90;
    if (b0 == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the input counts as malformed. On a 0 result `code` may hold
  // a partial value, so callers must not use it.
  if (left < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    const unsigned char b = p[i];
    if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF)) return 0;
    // E2 82 AC goes from 0x2 to 0x82 to 0x20AC, six bits per byte.
    code = (code << 6) | (b & 0x3F);
  }
  return length;
}

}  // namespace

void FormTextWriter::Reserve(std::size_t input_bytes, bool binary) {
  // A binary stream grows to about two and a half times its size as text (more
  // with many small numbers); a text form keeps about its size. Pages reserved
  // and never written cost nothing, a block that grows copies everything.
  const std::size_t bytes = binary ? input_bytes * 4 : input_bytes + input_bytes / 2;
  lines_.reserve(bytes + 4096, bytes / 16 + 64);
}

void FormTextWriter::StreamTo(std::function<void(std::string_view)> sink, std::size_t piece) {
  sink_ = std::move(sink);
  piece_ = piece;
  // The size is checked only when a line begins, so the text can run past `piece` by the line then
  // being written; the extra quarter leaves room for that.
  lines_.reserve(piece + piece / 4, 0);
}

TextLines FormTextWriter::TakeLines() {
  // Until EndLine is called, the end of the last line is known only as at_, so this must come
  // before the move.
  EndLine();
  return std::move(lines_);
}

void FormTextWriter::Flush() {
  EndLine();
  if (!sink_ || lines_.Bytes() == 0) return;
  // The view points into lines_, which is cleared right after, so the sink has to use or copy the
  // text before it returns.
  sink_(lines_.Text());
  lines_.clear();
}

void FormTextWriter::MoreRoom(std::size_t count) {
  if (!line_open_) BeginLine();
  // at_ is replaced by the returned position and limit_ worked out again from it, so a pointer
  // taken from PutRoom must not be kept across further writes.
  at_ = lines_.MoreRoom(at_, count);
  limit_ = at_ + lines_.RoomAt(at_);
}

void FormTextWriter::PutInteger(int64_t value) {
  // As std::to_chars writes it, two digits at a time from the end.
  char digits[20];
  char* const end = digits + sizeof digits;
  char* p = end;
  // Negating in unsigned arithmetic also works for the lowest int64_t, whose positive counterpart
  // does not fit the signed type.
  uint64_t u =
      value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  // For -1234 this writes "34" and leaves 12, the next branch puts "12" before it, and the sign
  // comes last. Zero skips the loop and gets its single digit below.
  while (u >= 100) {
    p -= 2;
    std::memcpy(p, kDecimalPairs.pairs + 2 * (u % 100), 2);
    u /= 100;
  }
  if (u >= 10) {
    p -= 2;
    std::memcpy(p, kDecimalPairs.pairs + 2 * u, 2);
  } else {
    *--p = static_cast<char>('0' + u);
  }
  if (value < 0) *--p = '-';
  Put(std::string_view(p, static_cast<size_t>(end - p)));
}

void FormTextWriter::NewLine(int level, std::string_view text) {
  BeginLine();
  PutIndent(level);
  Put(text);
}

// A property's value stays on the line that already ends in " = "; only a list directly on top of
// frames_ starts a new one.
void FormTextWriter::StartValue() {
  if (!frames_.empty() && frames_.back() == Frame::List) {
    BeginLine();
    PutIndent(level_);
  }
}

// A list stays open for its next item, so only a Property frame is popped here. Without this, the
// next Close would pop the property instead of the block around it.
void FormTextWriter::EndValue() {
  if (!frames_.empty() && frames_.back() == Frame::Property) frames_.pop_back();
}

void FormTextWriter::OpenBlock(Frame frame, std::string_view opener) {
  StartValue();
  Put(opener);
  Open(frame);
}

// Close has to come before EndValue: it uncovers the Property frame beneath the block. For a list
// nested in a list, EndValue then finds the outer List and leaves it.
void FormTextWriter::CloseBlock(std::string_view closer) {
  Put(closer);
  Close();
  EndValue();
}

void FormTextWriter::BeginQuote() {
  quote_open_ = false;
  quote_empty_ = true;
}

void FormTextWriter::QuoteBytes(std::string_view bytes) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t count = bytes.size();
  size_t at = 0;
  while (at < count) {
    const size_t end = at + form_bytes::PlainRun(bytes.data() + at, bytes.data() + count);
    if (end > at) {
      quote_empty_ = false;
      if (!quote_open_) Put('\'');
      quote_open_ = true;
      Put(bytes.substr(at, end - at));
      at = end;
    } else {
      // The byte that stopped the run is passed on singly, so the loop moves forward even when the
      // run is empty. The bytes a, b, 13, c give 'ab'#13'c'.
      Quote(b[at++]);
    }
  }
}

// Also reached from Quote for a quotable character when the line's room is used up; Put then makes
// more. Codes in a row need no separator, as in #13#10, and a quote inside text is written as #39.
void FormTextWriter::QuoteCode(uint32_t code) {
  quote_empty_ = false;
  if (IsQuotedCode(code)) {
    if (!quote_open_) Put('\'');
    quote_open_ = true;
    Put(static_cast<char>(code));
    return;
  }
  if (quote_open_) Put('\'');
  quote_open_ = false;
  Put('#');
  PutInteger(code);
}

// A string that ended in a "#" code has its quote closed already and needs nothing more; only one
// with no codes at all becomes ''.
void FormTextWriter::EndQuote() {
  if (quote_open_) {
    Put('\'');
  } else if (quote_empty_) {
    Put("''");
  }
}

// UTF-16 code units to code points; a surrogate without its partner stays a unit.
template <typename Units>
void FormTextWriter::QuoteUtf16(size_t count, Units unit) {
  for (size_t i = 0; i < count; ++i) {
    const uint32_t u = unit(i);
    // The index is checked before the next unit is read, so a high surrogate at the very end is
    // passed on alone. The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, written
    // #128512.
    if (IsHighSurrogate(u) && i + 1 < count && IsLowSurrogate(unit(i + 1))) {
      Quote(0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
      ++i;
    } else {
      Quote(u);
    }
  }
}

void FormTextWriter::BeginObject(ObjectKeyword keyword, std::string_view name,
                                 std::string_view class_name, std::optional<int64_t> position) {
  const std::string_view word = keyword == ObjectKeyword::Inline      ? "inline "
                                : keyword == ObjectKeyword::Inherited ? "inherited "
                                                                      : "object ";
  BeginLine();
  Put(Indent(level_), word, name);
  if (!name.empty()) Put(": ");
  Put(class_name);
  if (position) {
    Put(" [");
    PutInteger(*position);
    Put(']');
  }
  Open(Frame::Object);
}

void FormTextWriter::EndObject() {
  // Closing first brings level_ back to that of the opening line, so "end" lines up with it.
  Close();
  NewLine(level_, "end");
}

void FormTextWriter::BeginProperty(std::string_view name) {
  BeginLine();
  PutIndent(level_);
  Put(name);
  Put(" = ");
  // Pushed without raising level_, since the value belongs to the same line. The value's EndValue
  // pops it again, which is why a property must not be left without one.
  Push(Frame::Property);
}

void FormTextWriter::Integer(int64_t value) {
  StartValue();
  PutInteger(value);
  EndValue();
}

void FormTextWriter::Extended(const unsigned char* bytes) {
  Literal(FormatExtended(bytes));
}

void FormTextWriter::Double(uint64_t bits) {
  Literal(FormatDouble(bits));
}

void FormTextWriter::Single(uint32_t bits) {
  // The joined string is a temporary that lives until Literal returns, long enough for the view
  // made of it.
  Literal(FormatSingle(bits) + "s");
}

void FormTextWriter::Currency(int64_t scaled) {
  Literal(FormatCurrency(scaled) + "c");
}

void FormTextWriter::Date(uint64_t bits) {
  Literal(FormatDouble(bits) + "d");
}

void FormTextWriter::Literal(std::string_view text) {
  StartValue();
  Put(text);
  EndValue();
}

void FormTextWriter::AnsiString(std::string_view bytes) {
  StartValue();
  if (!bytes.empty() &&
      form_bytes::PlainRun(bytes.data(), bytes.data() + bytes.size()) == bytes.size()) {
    // One quoted run, as QuoteBytes would write it.
    char* const to = PutRoom(bytes.size() + 2);
    to[0] = '\'';
    form_bytes::CopyShort(to + 1, bytes.data(), bytes.size());
    to[bytes.size() + 1] = '\'';
    EndValue();
    return;
  }
  BeginQuote();
  QuoteBytes(bytes);
  EndQuote();
  EndValue();
}

void FormTextWriter::Utf16String(std::string_view little_endian) {
  StartValue();
  BeginQuote();
  const auto* p = reinterpret_cast<const unsigned char*>(little_endian.data());
  // Units are put together byte by byte, so neither alignment nor the machine's byte order
  // matters. An odd last byte is dropped by the division.
  QuoteUtf16(little_endian.size() / 2,
             [p](size_t i) { return uint32_t{p[2 * i]} | uint32_t{p[2 * i + 1]} << 8; });
  EndQuote();
  EndValue();
}

void FormTextWriter::Utf8String(std::string_view bytes) {
  StartValue();
  BeginQuote();
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  for (size_t i = 0; i < bytes.size();) {
    uint32_t code = 0;
    // C3 A9 decodes to 0xE9 and is written as that single byte inside quotes, while E2 82 AC lies
    // above 255 and becomes #8364.
    const size_t length = Utf8Sequence(p + i, bytes.size() - i, code);
    // A byte that is not part of well-formed UTF-8 passes through as itself.
    Quote(length == 0 ? p[i] : code);
    i += length == 0 ? 1 : length;
  }
  EndQuote();
  EndValue();
}

void FormTextWriter::CodeString(const std::u32string& codes) {
  StartValue();
  BeginQuote();
  QuoteUtf16(codes.size(), [&codes](size_t i) { return uint32_t{codes[i]}; });
  EndQuote();
  EndValue();
}

void FormTextWriter::Ident(std::string_view name) {
  Literal(name);
}

void FormTextWriter::Boolean(bool value) {
  Literal(value ? "True" : "False");
}

void FormTextWriter::Nil() {
  Literal("nil");
}

void FormTextWriter::Null() {
  Literal("Null");
}

void FormTextWriter::Binary(std::string_view bytes) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  StartValue();
  Put('{');
  // Up to 31 bytes stay on the property's line, and an empty value gives {}. From 32 on the digits
  // start on a new line: 70 bytes make lines of 64, 64 and 12 digits, with the brace right after
  // the last.
  if (bytes.size() < kBytesPerHexLine) {
    WriteHex(PutRoom(2 * bytes.size()), b, bytes.size());
    Put('}');
  } else {
    for (size_t at = 0; at < bytes.size(); at += kBytesPerHexLine) {
      const size_t count = std::min(kBytesPerHexLine, bytes.size() - at);
      BeginLine();
      // One level deeper than the property, without opening a frame, because nothing can nest
      // inside a binary value.
      PutIndent(level_ + 1);
      WriteHex(PutRoom(2 * count), b + at, count);
    }
    Put('}');
  }
  EndValue();
}

namespace {

// Copies the next `count` digits of `runs` to `to`, from `run` and `at` in
// it, which move on; in upper case when `lower`.
void CopyDigits(char* to, size_t count, const std::vector<std::string_view>& runs, size_t& run,
                size_t& at, bool lower) {
  char* const start = to;
  while (count > 0) {
    const std::string_view from = runs[run];
    // The runs must hold at least `count` more digits, as nothing here checks for their end. An
    // empty run takes nothing and is stepped over.
    const size_t take = std::min(count, from.size() - at);
    form_bytes::CopyShort(to, from.data() + at, take);
    to += take;
    count -= take;
    at += take;
    if (at == from.size()) {
      ++run;
      at = 0;
    }
  }
  if (lower) {
    // Letters are the digits with bit 6 set; bit 5 makes them lower case.
    for (char* p = start; p != to; ++p) *p = static_cast<char>(*p & ~((*p & 0x40) >> 1));
  }
}

}  // namespace

void FormTextWriter::HexDigits(const std::vector<std::string_view>& runs, size_t digits,
                               bool lower) {
  size_t run = 0, at = 0;
  StartValue();
  Put('{');
  // The same limit as in Binary, counted in digits. Lines are filled regardless of how the runs
  // were split: runs of 40 and 60 digits give a line of 40 + 24 and one of 36.
  if (digits < 2 * kBytesPerHexLine) {
    CopyDigits(PutRoom(digits), digits, runs, run, at, lower);
  } else {
    for (size_t done = 0; done < digits; done += 2 * kBytesPerHexLine) {
      const size_t count = std::min(2 * kBytesPerHexLine, digits - done);
      BeginLine();
      PutIndent(level_ + 1);
      CopyDigits(PutRoom(count), count, runs, run, at, lower);
    }
  }
  Put('}');
  EndValue();
}

void FormTextWriter::Set(const std::vector<std::string_view>& members) {
  StartValue();
  Put('[');
  for (size_t i = 0; i < members.size(); ++i) {
    if (i > 0) Put(", ");
    Put(members[i]);
  }
  Put(']');
  EndValue();
}

void FormTextWriter::BeginList() {
  OpenBlock(Frame::List, "(");
}

void FormTextWriter::EndList() {
  CloseBlock(")");
}

void FormTextWriter::BeginCollection() {
  OpenBlock(Frame::Collection, "<");
}

void FormTextWriter::BeginItem(std::optional<int64_t> index) {
  NewLine(level_, "item");
  if (index) {
    Put(" [");
    PutInteger(*index);
    Put(']');
  }
  Open(Frame::Item);
}

void FormTextWriter::EndItem() {
  Close();
  NewLine(level_, "end");
}

void FormTextWriter::EndCollection() {
  // The last item's "end" is still the open line, so the closer joins it as "end>".
  CloseBlock(">");
}

void FormTextWriter::CopyLines(std::string_view text, std::span<const std::uint32_t> starts,
                               std::span<const LineRole> roles) {
  // Only frames_ and level_ are brought up to date here, as the text already holds the names,
  // brackets and indentation. The roles must be taken in order, because each acts on the frame the
  // one before left on top.
  for (const LineRole role : roles) {
    switch (role) {
      case LineRole::Plain:
        // A property with a simple value would push one frame and pop it again, so nothing
        // changes.
        break;
      case LineRole::OpensList:
        Push(Frame::Property);
        Open(Frame::List);
        break;
      case LineRole::OpensCollection:
        Push(Frame::Property);
        Open(Frame::Collection);
        break;
      case LineRole::ClosesList:
        Close();
        EndValue();
        break;
      case LineRole::OpensObject:
        Open(Frame::Object);
        break;
      case LineRole::OpensItem:
        Open(Frame::Item);
        break;
      case LineRole::Closes:
        Close();
        break;
      case LineRole::ClosesCollection:
        // Item, then Collection, then the property that held them: Object, Property, Collection,
        // Item shrinks to Object, and level_ drops by two because Property never raised it.
        Close();
        Close();
        EndValue();
        break;
    }
  }
  // As BeginLine, for all the lines at once.
  EndLine();
  // Checked before the new lines are added, since Flush would end the last of them, which has to
  // stay open.
  if (lines_.Bytes() >= piece_) [[unlikely]] {
    Flush();
  }
  at_ = lines_.BeginLines(text, starts.data(), starts.size(), kLineRoom);
  limit_ = at_ + lines_.RoomAt(at_);
  // The last copied line has no line break yet, so later calls can still add to it, and the next
  // EndLine finishes it at at_.
  line_open_ = true;
  copied_lines_ += starts.size();
}

}  // namespace lumivex
