#include "formfile/form_bytes.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "base/ascii.h"

namespace lumivex {
namespace {

// The runs found eight or sixteen bytes at a time (a string's plain bytes,
// hexadecimal digits and whether one is lower case, blanks, names) agree with a byte-by-byte
// look at every length up to five groups of eight, with every byte value at
// every place (the one byte that ends the run, or the first of two), and with
// bytes after the run's end that must not count.
TEST(FormBytes, RunsAgreeWithEveryByteAtEveryPlace) {
  const auto plain_run = [](std::string_view s) {
    std::size_t n = 0;
    while (n < s.size() && static_cast<unsigned char>(s[n]) >= 32 && s[n] != '\'') ++n;
    return n;
  };
  const auto hex_run = [](std::string_view s, bool& lower) {
    std::size_t n = 0;
    for (; n < s.size() && HexDigitValue(s[n]) >= 0; ++n) lower = lower || s[n] >= 'a';
    return n;
  };
  for (std::size_t size = 0; size <= 40; ++size) {
    for (std::size_t at = 0; at < size; ++at) {
      for (int value = 0; value < 256; ++value) {
        for (const char fill : {'a', '\xE9', '7', 'C'}) {
          // Another byte that ends a run just after this one: what lies
          // above the first must not move it.
          std::string text(size, fill);
          text[at] = static_cast<char>(value);
          if (at + 1 < size) text[at + 1] = '\x1F';
          const std::string with_after = text + "fab'9\x01zzzzzzzzzzzzzzzz";
          const std::string_view view(with_after.data(), size);
          const char* const begin = view.data();
          SCOPED_TRACE(testing::Message() << "size " << size << " at " << at << " value " << value
                                          << " fill " << int(fill));
          ASSERT_EQ(form_bytes::PlainRun(begin, begin + size), plain_run(view));
          bool lower = false, expected_lower = false;
          ASSERT_EQ(form_bytes::HexRun(begin, begin + size, lower), hex_run(view, expected_lower));
          ASSERT_EQ(lower, expected_lower);
          std::size_t ident = 0;
          while (ident < size && IsIdentifierChar(view[ident])) ++ident;
          ASSERT_EQ(form_bytes::IdentRun(begin, begin + size), ident);
          const char* const readable = with_after.data() + with_after.size();
          ASSERT_EQ(form_bytes::IsName(view, readable), IsIdentifier(view));
          ASSERT_EQ(form_bytes::IsName(view, begin + size), IsIdentifier(view));
          ASSERT_EQ(form_bytes::IsDottedName(view, readable), IsDottedIdentifier(view));
          std::string blanks(size, fill == 'a' ? ' ' : fill == 'C' ? '\n' : '\t');
          blanks[at] = static_cast<char>(value);
          std::size_t skipped = 0;
          while (skipped < size && IsSpace(blanks[skipped])) ++skipped;
          ASSERT_EQ(form_bytes::SkipBlanks(blanks.data(), blanks.data() + size) - blanks.data(),
                    static_cast<std::ptrdiff_t>(skipped));
        }
      }
    }
  }
}

// Dotted names checked sixteen bytes at a time: where the dots may go, with
// identifier characters after the name that must not count.
TEST(FormBytes, DottedNames) {
  for (const std::string_view name :
       {"Font.Name", "a.b.c", "A_1.B_2", "_._", "Items.Strings.Text", "a..b", "a.", ".a", "a.1b",
        "x.y.", "1a", "a.b c", "a.\xC1", ".", "", "Abcdefghijklmno.p", "Abcdefghijklmnop.q"}) {
    const std::string padded = std::string(name) + "x.yz_0123456789abcdef";
    const std::string_view view(padded.data(), name.size());
    const char* const readable = padded.data() + padded.size();
    EXPECT_EQ(form_bytes::IsDottedName(view, readable), IsDottedIdentifier(name)) << name;
    EXPECT_EQ(form_bytes::IsName(view, readable), IsIdentifier(name)) << name;
  }
}

}  // namespace
}  // namespace lumivex
