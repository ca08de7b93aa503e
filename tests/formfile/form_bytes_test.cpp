#include "formfile/form_bytes.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace lumivex {
namespace {

// The run of a string's plain bytes, found eight at a time, agrees with a
// byte-by-byte look at every length up to three words, with every byte value
// at every place (the one byte that ends the run, or the first of two), and
// with bytes after the run's end that must not count.
TEST(FormBytes, PlainRunAgreesWithEveryByteAtEveryPlace) {
  const auto plain_run = [](std::string_view s) {
    std::size_t n = 0;
    while (n < s.size() && static_cast<unsigned char>(s[n]) >= 32 && s[n] != '\'') ++n;
    return n;
  };
  for (std::size_t size = 0; size <= 24; ++size) {
    for (std::size_t at = 0; at < size; ++at) {
      for (int value = 0; value < 256; ++value) {
        for (const char fill : {'a', '\xE9'}) {
          // Another byte that ends a run just after this one: what lies
          // above the first must not move it.
          std::string text(size, fill);
          text[at] = static_cast<char>(value);
          if (at + 1 < size) text[at + 1] = '\x1F';
          const std::string with_after = text + "_b9.x\x01zzzzzzzz";
          const std::string_view view(with_after.data(), size);
          const char* const begin = view.data();
          SCOPED_TRACE(testing::Message() << "size " << size << " at " << at << " value " << value
                                          << " fill " << int(fill));
          ASSERT_EQ(form_bytes::PlainRun(begin, begin + size), plain_run(view));
        }
      }
    }
  }
}

}  // namespace
}  // namespace lumivex
