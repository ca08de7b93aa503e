#include "engine/unit_name.h"

#include <array>
#include <cstdint>
#include <iterator>

#include "base/ascii.h"

namespace lumivex {

namespace {

// The words no unit or class can be named, by length (2 to 14 letters).
constexpr std::string_view kReservedWords[] = {
    "",
    "",
    " as do if in is of or to ",
    " and asm div end for mod nil not set shl shr try var xor ",
    " case else file goto self then type unit uses with ",
    " array begin class const label raise until while ",
    " downto except inline object packed record repeat string ",
    " exports finally library program ",
    " function property ",
    " inherited interface procedure threadvar ",
    " destructor ",
    " constructor ",
    " finalization ",
    " dispinterface ",
    " implementation initialization resourcestring ",
};

constexpr std::size_t kLongestWord = std::size(kReservedWords) - 1;

constexpr bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The letter's place in the alphabet, either case.
constexpr std::size_t LetterIndex(char c) {
  return static_cast<std::size_t>((c | 0x20) - 'a');
}

// For each length and first letter, the last letters of the words: most
// names are told apart by these alone.
constexpr auto kLastLetters = [] {
  std::array<std::uint32_t, (kLongestWord + 1) * 26> masks{};
  for (std::size_t length = 2; length <= kLongestWord; ++length) {
    const std::string_view words = kReservedWords[length];
    for (std::size_t at = 1; at + length < words.size(); at += length + 1) {
      masks[length * 26 + LetterIndex(words[at])] |= std::uint32_t{1}
                                                     << LetterIndex(words[at + length - 1]);
    }
  }
  return masks;
}();

// The words of up to eight letters, each as one number of its letters.
constexpr std::size_t kPackedLongest = 8;
constexpr std::size_t kMostOfOneLength = 16;

constexpr std::uint64_t Packed(std::string_view lower_word) {
  std::uint64_t packed = 0;
  for (std::size_t i = 0; i < lower_word.size(); ++i) {
    packed |= std::uint64_t{static_cast<unsigned char>(lower_word[i])} << (8 * i);
  }
  return packed;
}

struct PackedWords {
  std::array<std::uint64_t, kMostOfOneLength> words{};
  std::size_t count = 0;
};

constexpr auto kPackedWords = [] {
  std::array<PackedWords, kPackedLongest + 1> packed{};
  for (std::size_t length = 2; length <= kPackedLongest; ++length) {
    const std::string_view words = kReservedWords[length];
    for (std::size_t at = 1; at + length < words.size(); at += length + 1) {
      PackedWords& of_length = packed[length];
      of_length.words[of_length.count++] = Packed(words.substr(at, length));
    }
  }
  return packed;
}();

}  // namespace

bool IsReservedWord(std::string_view word) {
  if (word.size() < 2 || word.size() > kLongestWord) return false;
  const char first = word.front(), last = word.back();
  if (!IsLetter(first) || !IsLetter(last)) return false;
  if ((kLastLetters[word.size() * 26 + LetterIndex(first)] >> LetterIndex(last) & 1U) == 0) {
    return false;
  }
  if (word.size() <= kPackedLongest) {
    std::uint64_t packed = 0;
    for (std::size_t i = 0; i < word.size(); ++i) {
      if (!IsLetter(word[i])) return false;
      packed |= std::uint64_t{static_cast<unsigned char>(AsciiLower(word[i]))} << (8 * i);
    }
    const PackedWords& words = kPackedWords[word.size()];
    for (std::size_t k = 0; k < words.count; ++k) {
      if (words.words[k] == packed) return true;
    }
    return false;
  }
  // Lower case on the stack, compared letter by letter: this runs for every
  // name of every line, and a call to compare costs more than a few letters.
  char lowered[std::size(kReservedWords)];
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (!IsIdentifierStart(word[i])) return false;  // letters and "_"
    lowered[i] = static_cast<char>(AsciiLower(word[i]));
  }
  // The words of this length, each after a blank.
  const std::string_view words = kReservedWords[word.size()];
  for (std::size_t at = 1; at + word.size() < words.size(); at += word.size() + 1) {
    std::size_t i = 0;
    while (i < word.size() && words[at + i] == lowered[i]) ++i;
    if (i == word.size()) return true;
  }
  return false;
}

bool IsPascalIdentifier(std::string_view name) {
  return IsIdentifier(name) && !IsReservedWord(name);
}

bool IsPascalUnitName(std::string_view name) {
  if (!IsDottedIdentifier(name)) return false;
  for (std::size_t at = 0;;) {
    const std::size_t dot = name.find('.', at);
    if (IsReservedWord(name.substr(at, dot == std::string_view::npos ? dot : dot - at))) {
      return false;
    }
    if (dot == std::string_view::npos) return true;
    at = dot + 1;
  }
}

std::string UnitNameFromFileName(const std::string& file_name) {
  return file_name.substr(0, file_name.rfind('.'));
}

}  // namespace lumivex
