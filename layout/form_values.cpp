/*
 * Turns the value texts of a form's properties into numbers, strings, booleans, sets and colours,
 * and bytes in Windows-1252 or UTF-16 into UTF-8. The functions keep no state, and a text that
 * does not fit gives an empty optional or an empty list instead of an exception. Text goes out
 * through AppendUtf8, sets are searched through SetMembers, and colours that are not known by name
 * are read through IntegerValue.
 */
#include "layout/form_values.h"

#include <array>
#include <charconv>

#include "base/ascii.h"

namespace lumivex {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Writes one to four bytes by the size of the code; the first byte marks the length and each later
// one carries six bits. 0x20AC gives E2 82 AC. There is no range check here: the callers keep the
// code at or below 0x10FFFF.
void AppendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | code >> 6);
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | code >> 12);
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | code >> 18);
    out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Windows-1252 bytes 0x80..0x9F; the rest of the upper half is Latin-1.
constexpr std::array<std::uint16_t, 32> kCp1252High = {
    0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

// Plain colours have red in the lowest byte and blue in the third, so clRed is 0x0000FF and clBlue
// 0xFF0000.
struct NamedColor {
  std::string_view name;
  std::uint32_t value;
};

// The colours by name; system colours carry their index.
constexpr std::array<NamedColor, 47> kNamedColors = {{
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clGrey", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clLtGray", 0xC0C0C0},
    {"clDkGray", 0x808080},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clNone", 0x1FFFFFFF},
    {"clDefault", 0x20000000},
    {"clScrollBar", kSystemColorFlag | 0},
    {"clBackground", kSystemColorFlag | 1},
    {"clActiveCaption", kSystemColorFlag | 2},
    {"clInactiveCaption", kSystemColorFlag | 3},
    {"clMenu", kSystemColorFlag | 4},
    {"clWindow", kSystemColorFlag | 5},
    {"clWindowFrame", kSystemColorFlag | 6},
    {"clMenuText", kSystemColorFlag | 7},
    {"clWindowText", kSystemColorFlag | 8},
    {"clCaptionText", kSystemColorFlag | 9},
    {"clActiveBorder", kSystemColorFlag | 10},
    {"clInactiveBorder", kSystemColorFlag | 11},
    {"clAppWorkSpace", kSystemColorFlag | 12},
    {"clHighlight", kSystemColorFlag | 13},
    {"clHighlightText", kSystemColorFlag | 14},
    {"clBtnFace", kSystemColorFlag | 15},
    {"clBtnShadow", kSystemColorFlag | 16},
    {"clGrayText", kSystemColorFlag | 17},
    {"clBtnText", kSystemColorFlag | 18},
    {"clInactiveCaptionText", kSystemColorFlag | 19},
    {"clBtnHighlight", kSystemColorFlag | 20},
    {"clInfoBk", kSystemColorFlag | 24},
}};

}  // namespace

// Each byte is one character, so this cannot fail, but the result may be longer than the input:
// 0x80 becomes the three bytes of U+20AC, 0xE9 the two of U+00E9.
std::string Utf8FromWindows1252(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    AppendUtf8(out, byte >= 0x80 && byte < 0xA0 ? kCp1252High[byte - 0x80] : byte);
  }
  return out;
}

std::string Utf8FromUtf16(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  // Reads a unit with its low byte first; the caller must make sure that at + 1 is within the
  // bytes.
  auto unit = [bytes](std::size_t at) -> std::uint32_t {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
  };
  // An odd byte at the end makes no unit and is left out.
  for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
    const std::uint32_t u = unit(at);
    // A high surrogate needs a whole second unit after it, hence the check of at + 3.
    if (u >= 0xD800 && u < 0xDC00 && at + 3 < bytes.size()) {
      const std::uint32_t low = unit(at + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        // D83D followed by DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra step of 2
        // skips the low half, which is already used.
        AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        at += 2;
        continue;
      }
    }
    // A surrogate half without its partner becomes the replacement character U+FFFD.
    AppendUtf8(out, u >= 0xD800 && u < 0xE000 ? 0xFFFDu : u);
  }
  return out;
}

// Takes an optional sign, then decimal digits, or hexadecimal ones after a $. A sign or a $ with
// nothing behind it gives no value.
std::optional<std::int64_t> IntegerValue(std::string_view value) {
  value = Trim(value);
  if (value.empty()) return std::nullopt;
  bool negative = false;
  if (value.front() == '-' || value.front() == '+') {
    negative = value.front() == '-';
    value.remove_prefix(1);
  }
  int base = 10;
  if (!value.empty() && value.front() == '$') {
    base = 16;
    value.remove_prefix(1);
  }
  if (value.empty()) return std::nullopt;
  // Being unsigned, the number makes from_chars refuse a second minus, so "--5" gives no value.
  std::uint64_t number = 0;
  const auto result = std::from_chars(value.data(), value.data() + value.size(), number, base);
  // The whole text must be used up: "12px" fails, and so does a number too large for 64 bits.
  if (result.ec != std::errc() || result.ptr != value.data() + value.size()) return std::nullopt;
  // Exactly eight hexadecimal digits are read as a signed 32-bit number, so $FFFFFFFF is -1. With
  // another count of digits the value stays as written: $0FFFFFFFF is 4294967295.
  if (base == 16 && number <= 0xFFFFFFFFu && value.size() == 8) {
    number = static_cast<std::uint64_t>(
        static_cast<std::int64_t>(static_cast<std::int32_t>(static_cast<std::uint32_t>(number))));
  }
  const auto signed_number = static_cast<std::int64_t>(number);
  return negative ? -signed_number : signed_number;
}

// Joins quoted pieces and # codes, with blanks and plus signs allowed between them: 'It''s'#13#10
// gives It's followed by a carriage return and a line feed. Anything else outside quotes makes the
// whole value fail.
std::optional<std::string> StringValue(std::string_view value) {
  std::string out;
  std::size_t i = 0;
  bool any = false;
  while (i < value.size()) {
    const char c = value[i];
    if (c == ' ' || c == '+') {
      ++i;
    } else if (c == '\'') {
      ++i;
      while (true) {
        // The text ended inside the quotes.
        if (i >= value.size()) return std::nullopt;
        if (value[i] == '\'') {
          // Two quotes in a row stand for one and do not end the piece.
          if (i + 1 < value.size() && value[i + 1] == '\'') {
            out += '\'';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        // Bytes inside quotes are read as Windows-1252, as in Utf8FromWindows1252.
        const auto byte = static_cast<unsigned char>(value[i++]);
        AppendUtf8(out, byte >= 0x80 && byte < 0xA0 ? kCp1252High[byte - 0x80] : byte);
      }
      any = true;
    } else if (c == '#') {
      ++i;
      std::uint32_t code = 0;
      const std::size_t start = i;
      while (i < value.size() && IsDigit(value[i])) {
        code = code * 10 + static_cast<std::uint32_t>(value[i] - '0');
        // Testing after each digit also keeps code from overflowing, however many digits follow.
        if (code > 0x10FFFF) return std::nullopt;
        ++i;
      }
      // A # must have at least one digit.
      if (i == start) return std::nullopt;
      AppendUtf8(out, code);
      any = true;
    } else {
      return std::nullopt;
    }
  }
  // Tells a quoted empty string, which is a value, from a text with no piece at all, which is not.
  if (!any) return std::nullopt;
  return out;
}

std::optional<bool> BooleanValue(std::string_view value) {
  value = Trim(value);
  if (EqualsNoCase(value, "True")) return true;
  if (EqualsNoCase(value, "False")) return false;
  // Other texts give no value instead of false, so the caller can tell them apart from a real
  // False.
  return std::nullopt;
}

// The members are views into value, in their written order: [akLeft, akTop] gives akLeft and
// akTop. A text without both brackets gives an empty list, just as "[]" does.
std::vector<std::string_view> SetMembers(std::string_view value) {
  std::vector<std::string_view> members;
  value = Trim(value);
  if (value.size() < 2 || value.front() != '[' || value.back() != ']') return members;
  value = value.substr(1, value.size() - 2);
  while (!value.empty()) {
    const std::size_t comma = value.find(',');
    const std::string_view member = Trim(value.substr(0, comma));
    if (!member.empty()) members.push_back(member);
    // Without a further comma the member just taken was the last one.
    if (comma == std::string_view::npos) break;
    value.remove_prefix(comma + 1);
  }
  return members;
}

// Compares whole members with letter case ignored, so akLeft is not found in a set that holds only
// akLeftTop.
bool SetHas(std::string_view value, std::string_view member) {
  for (const std::string_view m : SetMembers(value)) {
    if (EqualsNoCase(m, member)) return true;
  }
  return false;
}

// Names are tried first and their values returned as the table has them; the masks below apply to
// numbers alone.
std::optional<std::uint32_t> ColorValue(std::string_view value) {
  value = Trim(value);
  for (const NamedColor& named : kNamedColors) {
    if (EqualsNoCase(named.name, value)) return named.value;
  }
  const std::optional<std::int64_t> number = IntegerValue(value);
  if (!number) return std::nullopt;
  // IntegerValue gives $8000000F as a negative number; keeping its low 32 bits brings back
  // 0x8000000F for the tests of the high byte.
  const auto bits = static_cast<std::uint32_t>(*number);
  // A system colour is its index with the high byte set (clBtnFace = $8000000F).
  if ((bits & 0xFF000000u) == 0x80000000u) return kSystemColorFlag | (bits & 0xFF);
  // A high byte of 0xFF is treated like 0x80: -16777201 is 0xFF00000F and gives the system colour
  // of index 15.
  if ((bits & 0xFF000000u) == 0xFF000000u) return kSystemColorFlag | (bits & 0xFF);
  // Other numbers keep their low three bytes, the colour itself.
  return bits & 0x00FFFFFFu;
}

}  // namespace lumivex
