// Every line of the unit, lexed as Pascal: strings and comments closed where
// they open, and the tokens outside them in one of the shapes that the
// converter writes. Text from the form that would be more than a value shows
// here as a line of no known shape. The commonest lines are told on their
// characters in one pass by the same rules; the rest are taken into tokens.

#include "engine/statement_check.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/ascii.h"
#include "engine/target_table.h"
#include "engine/unit_name.h"

namespace lumivex {

namespace {

enum class Kind { Ident, Number, String, Symbol, Comment };

struct Token {
  Kind kind;
  std::string_view text;
  bool name = false;  // an identifier that is no reserved word, told once per token
};

// The characters that are symbols alone, by character.
constexpr auto kSymbolChar = [] {
  std::array<bool, 256> table{};
  for (const char c : std::string_view("=;:,.()[]+-")) table[static_cast<unsigned char>(c)] = true;
  return table;
}();

// Letters, digits and "_", by character.
constexpr auto kIdentifierChar = [] {
  std::array<bool, 256> table{};
  for (const char c :
       std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_0123456789")) {
    table[static_cast<unsigned char>(c)] = true;
  }
  return table;
}();

// Splits `text` into tokens; returns the fault, or nullptr. Comments may
// span lines only when `multi_line` (the companion's uses clause).
const char* Lex(std::string_view text, bool multi_line, std::vector<Token>& tokens) {
  tokens.clear();
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    const char c = text[i];
    const auto u = static_cast<unsigned char>(c);
    if (c == ' ' || c == '\t' || (multi_line && (c == '\n' || c == '\r'))) {
      ++i;
      continue;
    }
    if (u < 0x20 || u == 0x7F) return "holds a control character";
    const std::size_t start = i;
    if (IsIdentifierStart(c)) {
      while (i < n && kIdentifierChar[static_cast<unsigned char>(text[i])]) ++i;
      const std::string_view word = text.substr(start, i - start);
      tokens.push_back({Kind::Ident, word, !IsReservedWord(word)});
    } else if (IsDigit(c) || (c == '$' && i + 1 < n && HexDigitValue(text[i + 1]) >= 0)) {
      if (c == '$') {
        for (++i; i < n && HexDigitValue(text[i]) >= 0;) ++i;
      } else {
        while (i < n && IsDigit(text[i])) ++i;
        if (i + 1 < n && text[i] == '.' && IsDigit(text[i + 1])) {
          for (++i; i < n && IsDigit(text[i]);) ++i;
        }
        if (i < n && (text[i] == 'e' || text[i] == 'E')) {
          std::size_t e = i + 1;
          if (e < n && (text[e] == '+' || text[e] == '-')) ++e;
          if (e < n && IsDigit(text[e])) {
            for (i = e; i < n && IsDigit(text[i]);) ++i;
          }
        }
      }
      if (i < n && IsIdentifierChar(text[i])) return "holds a letter right after a number";
      tokens.push_back({Kind::Number, text.substr(start, i - start)});
    } else if (c == '\'') {
      // From quote to quote, a doubled quote staying inside.
      for (++i;;) {
        // Strings are short: looked through here rather than searched.
        std::size_t quote = i;
        while (quote < n && text[quote] != '\'' && text[quote] != '\n' && text[quote] != '\r') {
          ++quote;
        }
        if (quote == n || text[quote] != '\'') return "holds a string that is not closed";
        i = quote + 1;
        if (i >= n || text[i] != '\'') break;
        ++i;
      }
      tokens.push_back({Kind::String, text.substr(start, i - start)});
    } else if (c == '#') {
      ++i;
      const bool hex = i < n && text[i] == '$';
      if (hex) ++i;
      const std::size_t digits = i;
      while (i < n && (hex ? HexDigitValue(text[i]) >= 0 : IsDigit(text[i]))) ++i;
      if (i == digits) return "holds a '#' without a character code";
      tokens.push_back({Kind::String, text.substr(start, i - start)});
    } else if (c == '{') {
      const std::size_t close = text.find('}', i + 1);
      const std::string_view body =
          text.substr(i + 1, close == std::string_view::npos ? n : close - i - 1);
      if (close == std::string_view::npos) return "holds a comment that is not closed";
      if (!multi_line && body.find_first_of("{\r\n") != std::string_view::npos) {
        return "holds a comment inside a comment";
      }
      i = close + 1;
      tokens.push_back({Kind::Comment, text.substr(start, i - start)});
    } else if (c == '(' && i + 1 < n && text[i + 1] == '*') {
      const std::size_t close = text.find("*)", i + 2);
      if (close == std::string_view::npos) return "holds a comment that is not closed";
      const std::string_view body = text.substr(i + 2, close - i - 2);
      if (!multi_line && body.find("(*") != std::string_view::npos) {
        return "holds a comment inside a comment";
      }
      i = close + 2;
      tokens.push_back({Kind::Comment, text.substr(start, i - start)});
    } else if (c == '/' && i + 1 < n && text[i + 1] == '/') {
      if (!multi_line) return "holds a line comment";
      while (i < n && text[i] != '\n' && text[i] != '\r') ++i;
      tokens.push_back({Kind::Comment, text.substr(start, i - start)});
    } else if (c == '}' || (c == '*' && i + 1 < n && text[i + 1] == ')')) {
      return "closes a comment that is not open";
    } else if ((c == ':' && i + 1 < n && text[i + 1] == '=') ||
               (c == '.' && i + 1 < n && text[i + 1] == '.')) {
      i += 2;
      tokens.push_back({Kind::Symbol, text.substr(start, 2)});
    } else if (kSymbolChar[u]) {
      ++i;
      tokens.push_back({Kind::Symbol, text.substr(start, 1)});
    } else {
      return "holds a character that is no Pascal token";
    }
  }
  return nullptr;
}

// Lines of the skeleton and of the support routines, as written.
constexpr std::array<std::string_view, 24> kFixedLines = {
    "constructor Create;",
    "destructor Destroy; override;",
    "procedure CreateForm1;",
    "Procedure CreateForm1;",
    "constructor .Create;",
    "destructor .Destroy;",
    "Procedure .CreateForm1;",
    "inherited Create;",
    "inherited Destroy;",
    "CreateForm1;",
    "function HexToStream( const HexArray : array of THex ) : TMemoryStream;",
    "function .HexToStream( const HexArray : array of THex ) : TMemoryStream;",
    "function NameToPage( NB: TNotebook; S : string): TPage;",
    "function .NameToPage( NB: TNotebook; S : string): TPage;",
    "function TabNameToPage( NB: TTabbedNotebook; S : string): TTabPage;",
    "function .TabNameToPage( NB: TTabbedNotebook; S : string): TTabPage;",
    "for x:= 0 to NB.ComponentCount -1 do",
    "for x:= 0 to High(HexArray) do begin",
    "b:= Ord(HexArray[x]);",
    "MStream.Write( b, 1);",
    "MStream.Seek(0,0);",
    "MStream.Free;",
    "Result := MStream;",
    "MStream:= TMemoryStream.Create;",
};

// The lines of the page-finding routine for one page class.
bool IsPageRoutineLine(std::string_view line) {
  for (const std::string_view page : {"TPage", "TTabPage"}) {
    const auto with_page = [&](std::string_view before, std::string_view after) {
      return line.size() == before.size() + page.size() + after.size() &&
             line.starts_with(before) && line.substr(before.size()).starts_with(page) &&
             line.ends_with(after);
    };
    if (with_page("if NB.Components[x] is ", " then") ||
        with_page("if ((NB.Components[x] as ", ").Caption = S) and") ||
        with_page("((NB.Components[x] as ", ").Parent = NB) then") ||
        with_page("result:= (NB.Components[x] as ", ");")) {
      return true;
    }
  }
  return false;
}

// `line` without the class name of a method's heading ("constructor
// TProc_F.Create;" gives "constructor .Create;").
std::string WithoutClassName(std::string_view line) {
  for (const std::string_view head : {"constructor ", "destructor ", "Procedure ", "function "}) {
    if (!line.starts_with(head)) continue;
    std::size_t i = head.size();
    while (i < line.size() && IsIdentifierChar(line[i])) ++i;
    if (i > head.size() && i < line.size() && line[i] == '.') {
      return std::string(head) + std::string(line.substr(i));
    }
  }
  return std::string(line);
}

bool IsWord(const Token& t, std::string_view word) {
  return t.kind == Kind::Ident && EqualsNoCase(t.text, word);
}

bool IsSymbol(const Token& t, std::string_view symbol) {
  return t.kind == Kind::Symbol && t.text == symbol;
}

// A name the unit may use: an identifier that is no reserved word.
bool IsName(const Token& t) {
  return t.name;
}

// Matches the shapes of one line of tokens.
class Shapes {
 public:
  explicit Shapes(const std::vector<Token>& tokens) : t_(tokens) {}

  bool AnyShape() {
    // The lines of constant arrays first: a binary value makes thousands.
    return EnumLine() || Heading() || Declaration() || WithBlock() || Assignment() || Call() ||
           FreeCall() || ConstHeader() || ArrayType();
  }

 private:
  bool At(std::size_t i) const { return i < t_.size(); }
  bool Word(std::size_t& i, std::string_view w) const {
    if (!At(i) || !IsWord(t_[i], w)) return false;
    ++i;
    return true;
  }
  bool Sym(std::size_t& i, std::string_view s) const {
    if (!At(i) || !IsSymbol(t_[i], s)) return false;
    ++i;
    return true;
  }
  bool Name(std::size_t& i) const {
    if (!At(i) || !IsName(t_[i])) return false;
    ++i;
    return true;
  }
  bool End(std::size_t i) const { return i == t_.size(); }

  // Names joined by full stops, each part maybe indexed by a number; "Self"
  // may begin it. Sets `last` to its last part.
  bool Path(std::size_t& i, std::string_view* last = nullptr) const {
    std::size_t j = i;
    if (At(j + 1) && IsWord(t_[j], "Self") && IsSymbol(t_[j + 1], ".")) j += 2;
    for (;;) {
      if (!At(j) || !IsName(t_[j])) return false;
      if (last != nullptr) *last = t_[j].text;
      ++j;
      if (At(j + 2) && IsSymbol(t_[j], "[") && t_[j + 1].kind == Kind::Number &&
          IsSymbol(t_[j + 2], "]")) {
        j += 3;
      }
      if (!Sym(j, ".")) break;
    }
    i = j;
    return true;
  }

  bool StringExpression(std::size_t& i) const {
    std::size_t j = i;
    if (!At(j) || t_[j].kind != Kind::String) return false;
    for (;;) {
      while (At(j) && t_[j].kind == Kind::String) ++j;
      std::size_t k = j;
      if (!Sym(k, "+") || !At(k) || t_[k].kind != Kind::String) break;
      j = k;
    }
    i = j;
    return true;
  }

  bool Number(std::size_t& i) const {
    std::size_t j = i;
    if (!Sym(j, "-")) Sym(j, "+");
    if (!At(j) || t_[j].kind != Kind::Number) return false;
    i = j + 1;
    return true;
  }

  bool Set(std::size_t& i) const {
    std::size_t j = i;
    if (!Sym(j, "[")) return false;
    if (!Sym(j, "]")) {
      do {
        if (!Name(j) && !Number(j)) return false;
      } while (Sym(j, ","));
      if (!Sym(j, "]")) return false;
    }
    i = j;
    return true;
  }

  // NametoPage(NB , 'caption') and its tabbed kin.
  bool PageCall(std::size_t& i) const {
    std::size_t j = i;
    if (!(Word(j, "NametoPage") || Word(j, "TabNametoPage"))) return false;
    if (!Sym(j, "(") || !Path(j) || !Sym(j, ",") || !StringExpression(j) || !Sym(j, ")")) {
      return false;
    }
    i = j;
    return true;
  }

  bool Value(std::size_t& i) const {
    if (StringExpression(i) || Number(i) || Set(i) || PageCall(i)) return true;
    std::size_t j = i;
    if (Word(j, "nil")) {
      i = j;
      return true;
    }
    return Path(i);
  }

  // unit, unit NAME; and the class's own heading.
  bool Heading() const {
    std::size_t i = 0;
    if (Word(i, "unit")) {
      if (End(i)) return true;
      return Path(i) && Sym(i, ";") && End(i);
    }
    i = 0;
    if (Name(i) && Sym(i, "=") && Word(i, "class") && End(i)) return true;
    // The descendant that reaches an image list's reader.
    i = 0;
    return Word(i, "TImageListReader") && Sym(i, "=") && Word(i, "class") && Sym(i, "(") &&
           Word(i, "TImageList") && Sym(i, ")") && Sym(i, ";") && End(i);
  }

  // NAME : TYPE;
  bool Declaration() const {
    std::size_t i = 0;
    return Name(i) && Sym(i, ":") && Name(i) && Sym(i, ";") && End(i);
  }

  bool WithBlock() const {
    std::size_t i = 0;
    return Word(i, "with") && Path(i) && Word(i, "do") && Word(i, "begin") && End(i);
  }

  // PATH := VALUE; and the form's creation.
  bool Assignment() const {
    std::size_t i = 0;
    if (!Path(i) || !Sym(i, ":=")) return false;
    const std::size_t value = i;
    if (Word(i, "TForm") && Sym(i, ".") && Word(i, "CreateNew") && Sym(i, "(") &&
        Word(i, "Application") && Sym(i, ")") && Sym(i, ";") && End(i)) {
      return true;
    }
    i = value;
    // NAME := CLASS.create(OWNER);
    if (Name(i) && Sym(i, ".") && Word(i, "create") && Sym(i, "(") && Path(i) && Sym(i, ")") &&
        Sym(i, ";") && End(i)) {
      return true;
    }
    i = value;
    return Value(i) && Sym(i, ";") && End(i);
  }

  // The calls the converter writes: add an item or a string, add a page,
  // load a picture, read an image list's images.
  bool Call() const {
    std::size_t i = 0;
    if (Word(i, "TImageListReader")) {
      return Sym(i, "(") && Path(i) && Sym(i, ")") && Sym(i, ".") && Word(i, "ReadData") &&
             Sym(i, "(") && Word(i, "HextoStream") && Sym(i, "(") && Name(i) && Sym(i, ")") &&
             Sym(i, ")") && Sym(i, ";") && End(i);
    }
    std::string_view method;
    if (!Path(i, &method) || !Sym(i, "(")) return false;
    const std::size_t argument = i;
    if (EqualsNoCase(method, "LoadFromStream")) {
      return Word(i, "HextoStream") && Sym(i, "(") && Name(i) && Sym(i, ")") && Sym(i, ")") &&
             Sym(i, ";") && End(i);
    }
    if (!EqualsNoCase(method, "add")) return false;
    if (StringExpression(i) && Sym(i, ")") && Sym(i, ";") && End(i)) return true;
    i = argument;
    return Path(i) && Sym(i, ")") && Sym(i, ";") && End(i);
  }

  // A line of THex's names or of a constant array: _4C,_6F, ... ending in
  // "," or ");"; the first line of THex begins with "THex = (".
  bool EnumLine() const {
    std::size_t i = 0;
    if (Word(i, "THex") && !(Sym(i, "=") && Sym(i, "("))) return false;
    const auto hex_name = [&](std::size_t k) {
      const std::string_view s = t_[k].text;
      return t_[k].kind == Kind::Ident && s.size() == 3 && s[0] == '_' &&
             HexDigitValue(s[1]) >= 0 && HexDigitValue(s[2]) >= 0;
    };
    while (At(i) && hex_name(i)) {
      ++i;
      if (!Sym(i, ",")) return Sym(i, ")") && Sym(i, ";") && End(i);
      if (End(i)) return true;
    }
    return false;
  }

  // PATH.free;
  bool FreeCall() const {
    std::size_t i = 0;
    std::string_view method;
    return Path(i, &method) && EqualsNoCase(method, "free") && Sym(i, ";") && End(i);
  }

  // NAME: TNAME = (
  bool ConstHeader() const {
    std::size_t i = 0;
    return Name(i) && Sym(i, ":") && Name(i) && Sym(i, "=") && Sym(i, "(") && End(i);
  }

  // TNAME = array[0..N] of THex;
  bool ArrayType() const {
    std::size_t i = 0;
    return Name(i) && Sym(i, "=") && Word(i, "array") && Sym(i, "[") && Number(i) && Sym(i, "..") &&
           Number(i) && Sym(i, "]") && Word(i, "of") && Word(i, "THex") && Sym(i, ";") && End(i);
  }

  const std::vector<Token>& t_;
};

// The companion's uses clause: "uses", unit names (maybe dotted, maybe "in"
// a file), commas, and its ";" last; comments anywhere.
const char* CheckUsesClause(std::string_view clause) {
  std::vector<Token> tokens;
  if (const char* fault = Lex(clause, true, tokens)) return fault;
  std::vector<Token> code;
  for (const Token& t : tokens) {
    if (t.kind != Kind::Comment) code.push_back(t);
  }
  std::size_t i = 0;
  const auto at = [&](std::size_t k) { return k < code.size(); };
  if (!at(i) || !IsWord(code[i], "uses")) return "is no uses clause";
  ++i;
  for (;;) {
    if (!at(i) || !IsName(code[i])) return "holds something other than unit names";
    ++i;
    while (at(i + 1) && IsSymbol(code[i], ".") && IsName(code[i + 1])) i += 2;
    if (at(i + 1) && IsWord(code[i], "in") && code[i + 1].kind == Kind::String) i += 2;
    if (at(i) && IsSymbol(code[i], ",")) {
      ++i;
      continue;
    }
    break;
  }
  if (!at(i) || !IsSymbol(code[i], ";") || i + 1 != code.size()) {
    return "holds something other than unit names";
  }
  if (!IsSymbol(tokens.back(), ";")) return "holds text after its end";
  return nullptr;
}

// Whether both bytes of a pair are hexadecimal digits (either case), by the
// pair read as one 16-bit number: the same in either byte order.
constexpr auto kHexDigitPairs = [] {
  std::array<bool, 256> hex{};
  for (const char c : std::string_view("0123456789ABCDEFabcdef")) {
    hex[static_cast<unsigned char>(c)] = true;
  }
  std::array<std::uint8_t, 65536> pairs{};
  for (std::size_t pair = 0; pair < pairs.size(); ++pair) {
    pairs[pair] = hex[pair & 0xFF] && hex[pair >> 8] ? 1 : 0;
  }
  return pairs;
}();

// 1 when the two bytes at `p` are hexadecimal digits, else 0.
std::uint8_t HexDigits(const char* p) {
  std::uint16_t pair;
  std::memcpy(&pair, p, sizeof pair);
  return kHexDigitPairs[pair];
}

// Two entries "_4C,_6F,": the bytes other than digits, as one number.
constexpr std::uint64_t kMarksMask =
    std::bit_cast<std::uint64_t>(std::array<unsigned char, 8>{0xFF, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF});
constexpr std::uint64_t kMarks =
    std::bit_cast<std::uint64_t>(std::array<unsigned char, 8>{'_', 0, 0, ',', '_', 0, 0, ','});

std::size_t LeadingSpaces(std::string_view line) {
  std::size_t i = 0;
  // Four at a time: most lines are indented by two, four or six.
  constexpr std::uint32_t kFourSpaces = 0x20202020;
  for (std::uint32_t four; line.size() - i >= 4; i += 4) {
    std::memcpy(&four, line.data() + i, sizeof four);
    if (four != kFourSpaces) break;
  }
  while (i < line.size() && line[i] == ' ') ++i;
  return i;
}

// A line of a constant array's bytes exactly as the converter writes it,
// "    _4C,_6F," or ending in ");": the shape EnumLine accepts, told without
// taking the line into tokens (a binary value makes thousands of them).
// Returns the length of the first line of `lines` (up to a line end or their
// end) when it is one, or npos; `spaces` begin it. Entries are taken four
// and two at a time.
std::size_t ArrayLineLength(std::string_view lines, std::size_t spaces) {
  const char* const begin = lines.data();
  const char* const end = begin + lines.size();
  const char* const first = begin + spaces;
  if (first == end || *first != '_') return std::string_view::npos;
  const char* p = first;
  std::uint8_t digits = 1;
  for (std::uint64_t w[2]; end - p >= 16; p += 16) {
    std::memcpy(w, p, sizeof w);
    if ((((w[0] & kMarksMask) ^ kMarks) | ((w[1] & kMarksMask) ^ kMarks)) != 0) break;
    digits &= static_cast<std::uint8_t>(HexDigits(p + 1) & HexDigits(p + 5) & HexDigits(p + 9) &
                                        HexDigits(p + 13));
  }
  for (std::uint64_t w; end - p >= 8; p += 8) {
    std::memcpy(&w, p, sizeof w);
    if (((w & kMarksMask) ^ kMarks) != 0) break;
    digits &= static_cast<std::uint8_t>(HexDigits(p + 1) & HexDigits(p + 5));
  }
  // One entry more, and the last may end the array: "_4C);".
  if (end - p >= 4 && p[0] == '_' && p[3] == ',') {
    digits &= HexDigits(p + 1);
    p += 4;
  }
  if (end - p >= 5 && p[0] == '_' && p[3] == ')' && p[4] == ';') {
    digits &= HexDigits(p + 1);
    p += 5;
  } else if (p == first) {
    return std::string_view::npos;
  }
  if (digits == 0 ||
      (p != end &&
       !std::string_view(p, static_cast<std::size_t>(end - p)).starts_with(TextLines::kLineEnd))) {
    return std::string_view::npos;
  }
  return static_cast<std::size_t>(p - begin);
}

bool IsArrayLine(std::string_view line, std::size_t spaces) {
  return ArrayLineLength(line, spaces) == line.size();
}

// A whole array line but the last, as the converter writes it: four spaces,
// sixteen entries "_4C," and the line end.
constexpr std::size_t kWholeRowBytes = 4 + 16 * 4 + 2;

// How many whole array lines begin `lines`, each of exactly the shape
// ArrayLineLength accepts, told sixteen bytes at a time.
std::size_t WholeArrayRows(std::string_view lines) {
#if defined(__SSE2__)
  // Four entries a load. A byte is sound when it lies in one of two ranges,
  // [low, low + width] of itself or of itself with bit 5 set: a digit or an
  // upper or lower case letter among the digits, and exactly '_' or ',' in
  // their places. The ranges' bounds are given for each byte of four entries.
  const auto in_entries = [](char underscore, char digit, char comma) {
    return _mm_setr_epi8(underscore, digit, digit, comma, underscore, digit, digit, comma,
                         underscore, digit, digit, comma, underscore, digit, digit, comma);
  };
  const __m128i low1 = in_entries('_', '0', ',');
  const __m128i width1 = in_entries(0, 9, 0);
  const __m128i set2 = in_entries(0, 0x20, 0);
  const __m128i low2 = in_entries('_', 'a', ',');
  const __m128i width2 = in_entries(0, 5, 0);
  const auto in_range = [](__m128i v, __m128i low, __m128i width) {
    const __m128i from_low = _mm_sub_epi8(v, low);
    return _mm_cmpeq_epi8(_mm_min_epu8(from_low, width), from_low);
  };
  std::size_t rows = 0;
  for (const char* p = lines.data(); lines.size() - rows * kWholeRowBytes >= kWholeRowBytes;
       ++rows, p += kWholeRowBytes) {
    if (std::memcmp(p, "    ", 4) != 0 || std::memcmp(p + 68, "\r\n", 2) != 0) break;
    __m128i sound = _mm_set1_epi8(-1);
    for (const char* entries = p + 4; entries != p + 68; entries += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(entries));
      sound = _mm_and_si128(sound, _mm_or_si128(in_range(v, low1, width1),
                                                in_range(_mm_or_si128(v, set2), low2, width2)));
    }
    if (_mm_movemask_epi8(sound) != 0xFFFF) break;
  }
  return rows;
#else
  (void)lines;
  return 0;
#endif
}

constexpr std::uint64_t kEachByte = 0x0101010101010101;
constexpr std::uint64_t kHighBits = kEachByte * 0x80;

// The high bit of each byte of `w` that is zero (no carry crosses bytes).
constexpr std::uint64_t ZeroBytes(std::uint64_t w) {
  return ~(((w & ~kHighBits) + ~kHighBits) | w) & kHighBits;
}

// The place in memory order of the first byte marked in `bits`.
constexpr std::size_t FirstByte(std::uint64_t bits) {
  if constexpr (std::endian::native == std::endian::little) {
    return static_cast<std::size_t>(std::countr_zero(bits)) / 8;
  } else {
    return static_cast<std::size_t>(std::countl_zero(bits)) / 8;
  }
}

// The first byte from `p` on that is one of `kStops`, or `end`: eight bytes
// at a time while eight are left.
template <char... kStops>
const char* FirstOf(const char* p, const char* end) {
  for (std::uint64_t w; end - p >= 8; p += 8) {
    std::memcpy(&w, p, sizeof w);
    if (const std::uint64_t found =
            (ZeroBytes(w ^ kEachByte * static_cast<unsigned char>(kStops)) | ...)) {
      return p + FirstByte(found);
    }
  }
  while (p != end && ((*p != kStops) && ...)) ++p;
  return p;
}

// `word` is `lower` in any letter case; `lower` is letters in lower case.
bool MatchesWord(std::string_view word, std::string_view lower) {
  if (word.size() != lower.size() || (word[0] | 0x20) != lower[0]) return false;
  for (std::size_t i = 1; i < word.size(); ++i) {
    if ((word[i] | 0x20) != lower[i]) return false;
  }
  return true;
}

// Words of up to eight bytes lately told from reserved words and found none,
// each kept as the number its bytes make: names recur line after line.
class NameMemo {
 public:
  // Whether `word`, in a line that ends at `end`, is no reserved word.
  bool IsName(std::string_view word, const char* end) {
    if (word.size() > 8 || end - word.data() < 8) return !IsReservedWord(word);
    std::uint64_t key;
    std::memcpy(&key, word.data(), sizeof key);
    const unsigned others = 64 - 8 * static_cast<unsigned>(word.size());  // bits of other bytes
    if constexpr (std::endian::native == std::endian::little) {
      key &= ~std::uint64_t{0} >> others;
    } else {
      key &= ~std::uint64_t{0} << others;
    }
    // No word has a zero byte, so the number tells its length too.
    std::uint64_t& slot = slots_[(key * 0x9E3779B97F4A7C15) >> 56];
    if (slot == key) return true;
    if (IsReservedWord(word)) return false;
    slot = key;
    return true;
  }

 private:
  std::array<std::uint64_t, 256> slots_{};  // 0: none
};

// The verdict on a line that QuickLine tells without the lexer.
enum class Quick {
  kAsk,    // a line of another shape, or no sound line: lex it
  kPlain,  // sound, and opens or closes no block
  kOpens,  // sound, and opens a block ("with X do begin")
  kEnd,    // "end;"
};

// The lines the converter writes most, told on their characters in one pass:
// assignments, declarations, the calls that add items and load pictures,
// frees, with blocks, "end;", brace comments and blank lines. Each token is
// taken by the lexer's own rules, and a line is told sound only where one of
// the shapes accepts the same tokens; anything else is left to them (kAsk).
class QuickLine {
 public:
  // `line` from its first byte other than a space, `at`.
  QuickLine(std::string_view line, std::size_t at, NameMemo& names)
      : p_(line.data() + at), end_(line.data() + line.size()), names_(names) {
    Blanks(p_);
  }

  Quick Verdict() {
    if (AtEnd()) return Quick::kPlain;
    if (*p_ == '{') return BraceComment();
    std::string_view word;
    if (!Read(word)) return Quick::kAsk;
    if (MatchesWord(word, "end")) return Sym(';') && AtEnd() ? Quick::kEnd : Quick::kAsk;
    PathInfo path;
    if (MatchesWord(word, "with")) {
      return Path(path) && Word("do") && Word("begin") && AtEnd() ? Quick::kOpens : Quick::kAsk;
    }
    // The image list reader's call is a shape of its own.
    if (MatchesWord(word, "timagelistreader") || !PathFrom(word, path)) return Quick::kAsk;
    if (Assign()) return Sound(IsName(path.last) && AssignedValue());
    if (Sym('(', '*')) return Sound(Call(path.last));
    if (Sym(';')) return Sound(MatchesWord(path.last, "free"));
    // NAME : TYPE;
    if (path.parts == 1 && path.plain && Sym(':', '=')) {
      return Sound(IsName(path.last) && Name() && Sym(';'));
    }
    return Quick::kAsk;
  }

 private:
  struct PathInfo {
    std::string_view last;  // the last part, not yet told from reserved words
    int parts = 0;
    bool plain = true;  // no "Self." and no index
  };

  Quick Sound(bool shape) const { return shape && AtEnd() ? Quick::kPlain : Quick::kAsk; }

  // Each token read goes on past the blanks after it.
  void Blanks(const char* p) {
    while (p != end_ && static_cast<unsigned char>(*p) <= ' ' && (*p == ' ' || *p == '\t')) ++p;
    p_ = p;
  }
  bool AtEnd() const { return p_ == end_; }
  // The next character; '\0' at the end, which no rule below takes (a NUL in
  // the line is a control character, left to the lexer).
  char Peek() const { return p_ == end_ ? '\0' : *p_; }

  // A symbol of one character that begins no longer token.
  bool Sym(char c) {
    if (Peek() != c) return false;
    Blanks(p_ + 1);
    return true;
  }
  // A symbol of one character where it is no part of `longer` (":=", "..",
  // "(*").
  bool Sym(char c, char longer) {
    if (Peek() != c || (end_ - p_ >= 2 && p_[1] == longer)) return false;
    Blanks(p_ + 1);
    return true;
  }
  bool Assign() {
    if (Peek() != ':' || end_ - p_ < 2 || p_[1] != '=') return false;
    Blanks(p_ + 2);
    return true;
  }

  bool Read(std::string_view& word) {
    if (!IsIdentifierStart(Peek())) return false;
    const char* p = p_ + 1;
    // Four at a time: names are long.
    const auto is_name_char = [](char c) { return kIdentifierChar[static_cast<unsigned char>(c)]; };
    while (end_ - p >= 4 && is_name_char(p[0]) && is_name_char(p[1]) && is_name_char(p[2]) &&
           is_name_char(p[3])) {
      p += 4;
    }
    while (p != end_ && is_name_char(*p)) ++p;
    word = std::string_view(p_, static_cast<std::size_t>(p - p_));
    Blanks(p);
    return true;
  }
  // A word that is `lower` in any letter case.
  bool Word(std::string_view lower) {
    std::string_view word;
    return Read(word) && MatchesWord(word, lower);
  }
  // Reserved words are all letters: names that end in a digit, as most
  // components' do, are told without looking them up.
  bool IsName(std::string_view word) { return IsDigit(word.back()) || names_.IsName(word, end_); }
  bool Name() {
    std::string_view word;
    return Read(word) && IsName(word);
  }

  // The rest of a path whose first word, `word`, was just read; its last
  // part is left for the caller to tell from reserved words, as the words
  // it expects there ("add", "free") are none.
  bool PathFrom(std::string_view word, PathInfo& path) {
    if (MatchesWord(word, "self")) {
      if (!Sym('.', '.') || !Read(word)) return false;
      path.plain = false;
    }
    for (;;) {
      path.last = word;
      ++path.parts;
      if (Peek() == '[') {
        Blanks(p_ + 1);
        if (!Number() || !Sym(']')) return false;
        path.plain = false;
      }
      if (!Sym('.', '.')) return true;
      if (!IsName(word) || !Read(word)) return false;
    }
  }
  bool Path(PathInfo& path) {
    std::string_view word;
    return Read(word) && PathFrom(word, path) && IsName(path.last);
  }

  // A number token: digits, a fraction, an exponent, as the lexer takes them.
  bool Number() {
    if (!IsDigit(Peek())) return false;
    const char* p = p_ + 1;
    while (p != end_ && IsDigit(*p)) ++p;
    if (end_ - p >= 2 && *p == '.' && IsDigit(p[1])) {
      for (p += 2; p != end_ && IsDigit(*p);) ++p;
    }
    if (p != end_ && (*p == 'e' || *p == 'E')) {
      const char* e = p + 1;
      if (e != end_ && (*e == '+' || *e == '-')) ++e;
      if (e != end_ && IsDigit(*e)) {
        for (p = e + 1; p != end_ && IsDigit(*p);) ++p;
      }
    }
    if (p != end_ && kIdentifierChar[static_cast<unsigned char>(*p)]) return false;
    Blanks(p);
    return true;
  }
  bool SignedNumber() {
    if (!Sym('-')) Sym('+');
    return Number();
  }

  static bool StartsString(char c) { return c == '\'' || c == '#'; }

  // A quoted string or a character code, the next character starting one.
  bool StringToken() {
    const char* p = p_ + 1;
    if (*p_ == '#') {
      const bool hex = p != end_ && *p == '$';
      if (hex) ++p;
      const char* digits = p;
      while (p != end_ && (hex ? HexDigitValue(*p) >= 0 : IsDigit(*p))) ++p;
      if (p == digits) return false;
    } else {
      for (;;) {
        p = FirstOf<'\'', '\r', '\n'>(p, end_);
        if (p == end_ || *p != '\'') return false;
        if (++p == end_ || *p != '\'') break;
        ++p;  // a doubled quote
      }
    }
    Blanks(p);
    return true;
  }
  // Strings and codes side by side, joined by "+".
  bool Strings() {
    do {
      if (!StartsString(Peek()) || !StringToken()) return false;
      while (StartsString(Peek())) {
        if (!StringToken()) return false;
      }
    } while (Sym('+'));
    return true;
  }

  // [], [fsBold], [1, -2]
  bool Set() {
    if (!Sym('[')) return false;
    if (Sym(']')) return true;
    do {
      if (IsIdentifierStart(Peek()) ? !Name() : !SignedNumber()) return false;
    } while (Sym(','));
    return Sym(']');
  }

  // What follows ":=", up to the line's end.
  bool AssignedValue() {
    const char c = Peek();
    if (StartsString(c)) return Strings() && Sym(';');
    if (c == '[') return Set() && Sym(';');
    if (!IsIdentifierStart(c)) return SignedNumber() && Sym(';');
    std::string_view word;
    Read(word);
    if (MatchesWord(word, "nil")) return Sym(';');
    PathInfo path;
    if ((MatchesWord(word, "nametopage") || MatchesWord(word, "tabnametopage")) && Sym('(', '*')) {
      // NametoPage(NB , 'caption')
      return Path(path) && Sym(',') && Strings() && Sym(')') && Sym(';');
    }
    if (!PathFrom(word, path)) return false;
    if (Sym('(', '*')) {
      // NAME := CLASS.create(OWNER);
      PathInfo owner;
      return path.parts == 2 && path.plain && MatchesWord(path.last, "create") && Path(owner) &&
             Sym(')') && Sym(';');
    }
    return IsName(path.last) && Sym(';');
  }

  // What follows a call's "(", up to the line's end.
  bool Call(std::string_view method) {
    if (MatchesWord(method, "loadfromstream")) {
      return Word("hextostream") && Sym('(', '*') && Name() && Sym(')') && Sym(')') && Sym(';');
    }
    if (!MatchesWord(method, "add")) return false;
    if (StartsString(Peek())) {
      if (!Strings()) return false;
    } else {
      PathInfo path;
      if (!Path(path)) return false;
    }
    return Sym(')') && Sym(';');
  }

  // A line of one brace comment, no directive: its first "}", before any
  // "{", carriage return or line feed, ends it.
  Quick BraceComment() {
    const char* body = p_ + 1;
    const char* close = FirstOf<'}', '{', '\r', '\n'>(body, end_);
    if (close == end_ || *close != '}' || *body == '$') return Quick::kAsk;
    Blanks(close + 1);
    return AtEnd() ? Quick::kPlain : Quick::kAsk;
  }

  const char* p_;
  const char* end_;
  NameMemo& names_;
};

// Lines lately told by QuickLine, each kept with its verdict in the slot its
// first and last eight bytes choose: generated units repeat many lines word
// for word. The verdict is the line's alone, so a line found whole takes it.
class VerdictMemo {
 public:
  // The verdict kept for `line`, or kAsk.
  Quick Find(std::string_view line) const {
    if (!Fits(line) || slots_.empty()) return Quick::kAsk;
    const Slot& slot = slots_[Index(line)];
    if (slot.size != line.size() || std::memcmp(slot.text.data(), line.data(), line.size()) != 0) {
      return Quick::kAsk;
    }
    return slot.verdict;
  }
  // Keeps `verdict` for `line`. The slots are few while few lines are kept:
  // once more lines are kept than there are slots, four times as many slots,
  // empty, take their place.
  void Keep(std::string_view line, Quick verdict) {
    if (!Fits(line)) return;
    if (++kept_ > slots_.size() && slots_.size() < kMostSlots) {
      slots_.assign(std::max(kFewestSlots, 4 * slots_.size()), Slot{});
      bits_ = static_cast<unsigned>(std::countr_zero(slots_.size()));
    }
    Slot& slot = slots_[Index(line)];
    slot.size = static_cast<std::uint32_t>(line.size());
    slot.verdict = verdict;
    std::memcpy(slot.text.data(), line.data(), line.size());
  }

 private:
  static constexpr std::size_t kFewestSlots = 64;
  static constexpr std::size_t kMostSlots = 16384;
  static constexpr std::size_t kLongest = 56;
  struct Slot {
    std::uint32_t size = 0;  // 0: none
    Quick verdict = Quick::kAsk;
    std::array<char, kLongest> text;
  };
  static bool Fits(std::string_view line) { return line.size() >= 8 && line.size() <= kLongest; }
  std::size_t Index(std::string_view line) const {
    std::uint64_t first = 0, last = 0;
    std::memcpy(&first, line.data(), sizeof first);
    std::memcpy(&last, line.data() + line.size() - sizeof last, sizeof last);
    const std::uint64_t key =
        (first ^ (last * 0xC2B2AE3D27D4EB4F) ^ line.size()) * 0x9E3779B97F4A7C15;
    return static_cast<std::size_t>(key >> (64 - bits_));
  }
  std::vector<Slot> slots_;
  unsigned bits_ = 0;
  std::size_t kept_ = 0;
};

class Checker {
 public:
  Checker() = default;
  // Checks the lines that follow a part of the unit that ended in `depth`
  // open blocks; its line numbers count from that part's end.
  explicit Checker(int depth) : depth_(depth), continuing_(true) {}

  void Line(std::string_view line, std::int32_t origin) {
    if (fault_) return;
    if (origin == kCompanionOrigin) {
      if (clause_.empty()) clause_line_ = index_;
      clause_ += line;
      clause_ += '\n';
      ++index_;
      return;
    }
    FlushClause();
    if (fault_) return;
    CheckLine(line, origin);
    ++index_;
  }

  // Array lines in a piece of whole lines: those of the shape the converter
  // writes are counted at once, as Line would pass them.
  void ArrayLines(std::string_view lines, std::int32_t origin) {
    while (!lines.empty()) {
      std::size_t end = std::string_view::npos;
      if (!fault_ && !ended_ && clause_.empty()) {
        const std::size_t rows = WholeArrayRows(lines);
        index_ += rows;
        lines.remove_prefix(rows * kWholeRowBytes);
        if (lines.empty()) return;
        end = ArrayLineLength(lines, LeadingSpaces(lines));
      }
      if (end != std::string_view::npos) {
        ++index_;
      } else {
        end = lines.find(TextLines::kLineEnd);
        Line(lines.substr(0, end), origin);
      }
      lines.remove_prefix(std::min(lines.size(), end + TextLines::kLineEnd.size()));
    }
  }

  // The fault so far, lines of the uses clause still pending included.
  const std::optional<StatementFault>& FaultSoFar() {
    FlushClause();
    return fault_;
  }
  // Where the lines checked so far leave the unit: blocks open, and whether
  // it has ended.
  int Depth() const { return depth_; }
  bool Ended() const { return ended_; }
  std::size_t LinesChecked() const { return index_; }

  std::optional<StatementFault> Finish() {
    FlushClause();
    if (!fault_ && !ended_) fault_ = StatementFault{index_, kNoOrigin, "the unit has no end", ""};
    return fault_;
  }

 private:
  [[gnu::noinline]] void Fault(std::int32_t origin, std::string_view reason) {
    fault_ = StatementFault{index_, origin, std::string(reason), std::string(line_.substr(0, 120))};
  }

  void FlushClause() {
    if (!clause_.empty()) CheckClause();
  }

  void CheckClause() {
    clause_.pop_back();
    if (const char* fault = CheckUsesClause(clause_)) {
      fault_ = StatementFault{clause_line_, kCompanionOrigin, fault,
                              clause_.substr(0, clause_.find('\n'))};
    }
    clause_.clear();
  }

  void CheckLine(std::string_view line, std::int32_t origin) {
    line_ = line;
    if (ended_) return Fault(origin, "a line stands after the unit's end");
    Quick verdict = verdicts_.Find(line);
    if (verdict == Quick::kAsk) {
      const std::size_t spaces = LeadingSpaces(line);
      if (spaces < line.size() && line[spaces] == '_' && IsArrayLine(line, spaces)) return;
      verdict = QuickLine(line, spaces, names_).Verdict();
      if (verdict != Quick::kAsk) verdicts_.Keep(line, verdict);
    }
    switch (verdict) {
      case Quick::kPlain:
        return;
      case Quick::kOpens:
        ++depth_;
        return;
      case Quick::kEnd:
        if (--depth_ < 0) Fault(origin, "an end closes no block");
        return;
      case Quick::kAsk:
        return CheckTokens(line, origin);
    }
  }

  // A line of a shape QuickLine leaves to the lexer and the shapes: out of
  // line, as few lines take it.
  [[gnu::noinline]] void CheckTokens(std::string_view line, std::int32_t origin) {
    if (const char* fault = Lex(line, false, tokens_)) return Fault(origin, fault);
    std::size_t first = line.find_first_not_of(' ');
    const std::string_view trimmed =
        first == std::string_view::npos ? std::string_view() : line.substr(first);
    if (tokens_.empty()) return;
    if (tokens_.size() == 1 && tokens_[0].kind == Kind::Comment) {
      // A directive would be read by the compiler: only the target's mode,
      // right after the unit's first line.
      const std::string_view comment = tokens_[0].text;
      if ((comment.starts_with("{$") || comment.starts_with("(*$")) &&
          !(!continuing_ && index_ == 1 && line == kTargetModeLine)) {
        return Fault(origin, "is a compiler directive");
      }
      return;
    }
    // Block structure: what opens a block, and each end.
    const Token& last = tokens_.back();
    if (tokens_.size() == 2 && IsWord(tokens_[0], "end") &&
        (IsSymbol(tokens_[1], ";") || IsSymbol(tokens_[1], "."))) {
      if (IsSymbol(tokens_[1], ".")) {
        if (depth_ != 0) return Fault(origin, "the unit ends inside a block");
        ended_ = true;
        return;
      }
      if (--depth_ < 0) return Fault(origin, "an end closes no block");
      return;
    }
    const bool opens = IsWord(last, "begin") || IsWord(last, "class");
    if (tokens_.size() == 1) {
      for (const std::string_view word :
           {"interface", "implementation", "type", "var", "const", "begin", "private", "public"}) {
        if (IsWord(tokens_[0], word)) {
          depth_ += opens ? 1 : 0;
          return;
        }
      }
    }
    // The shapes first: most lines are statements and lines of arrays.
    bool known = Shapes(tokens_).AnyShape() || IsPageRoutineLine(trimmed);
    if (!known) {
      const std::string heading = WithoutClassName(trimmed);
      for (const std::string_view fixed : kFixedLines) known = known || heading == fixed;
    }
    if (!known) return Fault(origin, "is no statement that the converter writes");
    if (opens) ++depth_;
  }

  std::vector<Token> tokens_;
  NameMemo names_;
  VerdictMemo verdicts_;
  std::string_view line_;
  std::optional<StatementFault> fault_;
  std::size_t index_ = 0;
  int depth_ = 0;
  bool ended_ = false;
  bool continuing_ = false;
  std::string clause_;
  std::size_t clause_line_ = 0;
};

// Hands `checker` what `visit` visits: every line, array lines in pieces.
template <typename Visit>
void Feed(Checker& checker, const Visit& visit) {
  visit([&checker](std::string_view line, std::int32_t origin) { checker.Line(line, origin); },
        [&checker](std::string_view lines, std::int32_t origin) {
          checker.ArrayLines(lines, origin);
        });
}

}  // namespace

std::optional<StatementFault> FindStatementFault(const UnitText& unit, const TextLines& form_text) {
  Checker checker;
  Feed(checker,
       [&](const auto& lines, const auto& arrays) { unit.VisitLines(form_text, lines, arrays); });
  return checker.Finish();
}

struct TailCheck::State {
  explicit State(int depth) : checker(depth) {}
  Checker checker;
};

TailCheck::TailCheck(int depth) : state_(std::make_unique<State>(depth)), depth_(depth) {}
TailCheck::~TailCheck() = default;

void TailCheck::Lines(const TextLines& lines, std::span<const std::int32_t> origins) {
  for (std::size_t i = 0; i < origins.size(); ++i) state_->checker.Line(lines[i], origins[i]);
}

// Array lines open and close no block, so the depth is told without making
// them. It is only where the tail's check starts: Finish checks the whole head,
// its array lines too, and refuses the unit if it ends at another depth.
int TailCheck::DepthBefore(const UnitText& unit) {
  Checker checker;
  unit.VisitHeadWithoutArrays(
      [&checker](std::string_view line, std::int32_t origin) { checker.Line(line, origin); });
  return checker.Depth();
}

std::optional<StatementFault> TailCheck::Finish(const UnitText& unit, const TextLines& form_text) {
  Checker head;
  Feed(head,
       [&](const auto& lines, const auto& arrays) { unit.VisitHead(form_text, lines, arrays); });
  if (head.FaultSoFar()) return head.FaultSoFar();
  const std::size_t head_lines = head.LinesChecked();
  Checker& tail = state_->checker;
  if (head.Ended() || head.Depth() != depth_) {
    // The tail was checked as if the head ended otherwise: check nothing of
    // it as it stands, and name its first line.
    return StatementFault{head_lines, kNoOrigin, "stands where the unit's blocks do not match", ""};
  }
  Feed(tail,
       [&](const auto& lines, const auto& arrays) { unit.VisitTail(form_text, lines, arrays); });
  std::optional<StatementFault> fault = tail.Finish();
  if (fault) fault->unit_line += head_lines;
  return fault;
}

}  // namespace lumivex
