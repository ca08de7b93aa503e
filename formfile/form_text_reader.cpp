#include "formfile/form_text_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "base/ascii.h"
#include "base/number_syntax.h"
#include "formfile/form_bytes.h"
#include "formfile/form_syntax.h"

namespace lumivex {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr uint32_t kMaxCode = 0x10FFFF;

// Whether `word`, of identifier characters and dots, is `lower` in any
// letter case: of those characters only the letters fold onto letters.
bool IsWord(std::string_view word, std::string_view lower) {
  if (word.size() != lower.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (static_cast<char>(word[i] | 0x20) != lower[i]) return false;
  }
  return true;
}

// The keyword `word` is (identifier characters and dots, any letter case).
std::optional<ObjectKeyword> ObjectKeywordOf(std::string_view word) {
  if (IsWord(word, "object")) return ObjectKeyword::Object;
  if (IsWord(word, "inherited")) return ObjectKeyword::Inherited;
  if (IsWord(word, "inline")) return ObjectKeyword::Inline;
  return std::nullopt;
}

std::string_view WithoutByteOrderMark(std::string_view file) {
  if (file.starts_with(kByteOrderMark)) file.remove_prefix(kByteOrderMark.size());
  return file;
}

using form_bytes::Is;
using form_bytes::kBlank;
using form_bytes::kIdentChar;
using form_bytes::kStart;
using form_bytes::kWordChar;
using LineRole = FormTextWriter::LineRole;

// Where the integer at `p` ends when it is written as the writer writes it
// (no sign but "-", no leading zero, not "-0", at most 18 digits) and is
// followed by neither a dot nor a letter; nullptr otherwise.
const char* PlainIntegerEnd(const char* p, const char* end) {
  const char* q = p;
  if (q != end && *q == '-') ++q;
  const char* const first = q;
  while (q != end && IsDigit(*q)) ++q;
  const auto digits = static_cast<size_t>(q - first);
  if (digits == 0 || digits > 18 || (*first == '0' && (digits > 1 || first != p))) {
    return nullptr;
  }
  if (q != end && (*q == '.' || IsIdentifierChar(*q))) return nullptr;
  return q;
}

// Where the string at `p` ends when it is one quoted run of characters 32
// to 255 without a doubled quote, and no "#" code follows it: the writer
// quotes the same bytes the same way. Nullptr otherwise.
const char* PlainStringEnd(const char* p, const char* end) {
  if (p == end || *p != '\'') return nullptr;
  const char* const close = p + 1 + form_bytes::PlainRun(p + 1, end);
  if (close == end || *close != '\'') return nullptr;
  const char* const after = close + 1;
  if (after != end && (*after == '\'' || *after == '#')) return nullptr;
  return after;
}

// Where the string at `p` ends when the writer writes it as it stands:
// quoted runs of characters 32 to 255 without a doubled quote, between "#"
// codes in decimal of the characters the writer writes so (no surrogate
// pair), empty only as a whole, and no "#" code after it. Nullptr
// otherwise.
const char* WrittenStringEnd(const char* p, const char* end) {
  bool pieces = false;  // before this one
  uint32_t last = 0;    // code of the piece before, when a "#" code
  for (;;) {
    if (p != end && *p == '\'') {
      const char* const close = p + 1 + form_bytes::PlainRun(p + 1, end);
      if (close == end || *close != '\'') return nullptr;
      const bool empty = close == p + 1;
      p = close + 1;
      if (p != end && *p == '\'') return nullptr;  // a doubled quote
      if (empty && (pieces || (p != end && *p == '#'))) return nullptr;
      last = 0;
    } else if (p != end && *p == '#') {
      const char* const digits = ++p;
      uint32_t code = 0;
      while (p != end && IsDigit(*p) && p - digits < 8)
        code = 10 * code + static_cast<uint32_t>(*p++ - '0');
      if (p == digits || (*digits == '0' && p - digits > 1) || (p != end && IsDigit(*p)) ||
          code > kMaxCode || FormTextWriter::IsQuotedCode(code) ||
          (FormTextWriter::IsHighSurrogate(last) && FormTextWriter::IsLowSurrogate(code))) {
        return nullptr;
      }
      last = code;
    } else {
      return pieces ? p : nullptr;
    }
    pieces = true;
  }
}

// Where the identifier at `p` ends; nullptr if there is none.
const char* IdentifierEnd(const char* p, const char* end) {
  if (p == end || !Is(*p, kStart)) return nullptr;
  ++p;
  return p + form_bytes::IdentRun(p, end);
}

// Where the identifier or dotted name at `p` ends, followed by neither an
// identifier character nor a dot; nullptr if there is none.
const char* NameEnd(const char* p, const char* end) {
  for (;;) {
    p = IdentifierEnd(p, end);
    if (p == nullptr || p == end || *p != '.') return p;
    ++p;
  }
}

// Where binary data at `p` on one line ends when the writer writes it so:
// fewer upper-case digits than it puts on a line, an even number of them,
// between braces. Nullptr otherwise.
const char* ShortBinaryEnd(const char* p, const char* end) {
  constexpr size_t kLine = FormTextWriter::kHexDigitsPerLine;
  const char* const digits = p + 1;
  const size_t count =
      form_bytes::UpperHexRun(digits, digits + std::min<ptrdiff_t>(end - digits, kLine));
  const char* const close = digits + count;
  if (count == kLine || count % 2 != 0 || close == end || *close != '}') return nullptr;
  return close + 1;
}

// Where a value at `p` ends that is written as it stands: an integer, a
// string or binary data as above, or a name. Nullptr for any other value.
const char* LiteralEnd(const char* p, const char* end) {
  if (*p == '\'' || *p == '#') return WrittenStringEnd(p, end);
  if (*p == '-' || IsDigit(*p)) return PlainIntegerEnd(p, end);
  if (*p == '{') return ShortBinaryEnd(p, end);
  return NameEnd(p, end);
}

// Whether the text at `p` begins with `word`.
bool StartsWith(const char* p, const char* end, std::string_view word) {
  return static_cast<size_t>(end - p) >= word.size() &&
         std::memcmp(p, word.data(), word.size()) == 0;
}

// Where an object line at `p` ends that is written as it stands: a keyword
// in lower case, a space, then "Name: TClass" or "TClass"; nullptr otherwise.
const char* ObjectLineEnd(const char* p, const char* end) {
  const char* q = StartsWith(p, end, "object ")      ? p + 7
                  : StartsWith(p, end, "inherited ") ? p + 10
                  : StartsWith(p, end, "inline ")    ? p + 7
                                                     : nullptr;
  if (q == nullptr) return nullptr;
  q = IdentifierEnd(q, end);
  if (q != nullptr && end - q >= 2 && q[0] == ':' && q[1] == ' ') q = IdentifierEnd(q + 2, end);
  return q;
}

class TextReader {
 public:
  TextReader(std::string_view text, FormTextWriter& out) : text_(text), out_(out) {}

  void ReadForm() {
    Object();
    SkipBlanks();
    if (pos_ != text_.size()) Invalid("text after the end of the form");
  }

 private:
  // Raises with the line (from 1) that holds the current position.
  [[noreturn]] void Invalid(const std::string& detail) const {
    const size_t end = std::min(pos_, text_.size());
    int line = 1;
    for (size_t i = 0; i < end; ++i) {
      if (text_[i] == '\n' ||
          (text_[i] == '\r' && (i + 1 >= text_.size() || text_[i + 1] != '\n'))) {
        ++line;
      }
    }
    ThrowInvalidTextAt(line, detail);
  }

  void SkipBlanks() {
    const char* const data = text_.data();
    pos_ = static_cast<size_t>(form_bytes::SkipBlanks(data + pos_, data + text_.size()) - data);
  }
  // The next character after blanks, or '\0' at the end.
  char Next() {
    SkipBlanks();
    return pos_ < text_.size() ? text_[pos_] : '\0';
  }
  void Expect(char c) {
    if (Next() != c || c == '\0') Invalid(std::string("expected \"") + c + "\"");
    ++pos_;
  }
  bool AtIdentifierChar() const { return pos_ < text_.size() && IsIdentifierChar(text_[pos_]); }

  // The word of identifier characters and dots at the position, unchecked;
  // empty if there is none. `dotted` tells whether it holds a dot (without
  // one, it is an identifier).
  std::string_view WordHere(bool& dotted) const {
    const char* const data = text_.data();
    const size_t size = text_.size();
    size_t end = pos_;
    dotted = false;
    if (end < size && Is(data[end], kStart)) {
      ++end;
      while (end < size && Is(data[end], kIdentChar)) ++end;
      if (end < size && data[end] == '.') {
        dotted = true;
        while (end < size && Is(data[end], kWordChar)) ++end;
      }
    }
    return text_.substr(pos_, end - pos_);
  }
  std::string_view WordHere() const {
    bool dotted = false;
    return WordHere(dotted);
  }
  // The same after blanks.
  std::string_view PeekWord() {
    SkipBlanks();
    return WordHere();
  }
  std::string_view Word() {
    const std::string_view word = PeekWord();
    pos_ += word.size();
    return word;
  }
  // Component and class names may be long: their characters are looked at
  // sixteen at a time.
  std::string_view Identifier() {
    SkipBlanks();
    const char* const data = text_.data();
    const size_t size = text_.size();
    const size_t start = pos_;
    if (pos_ < size && Is(data[pos_], kStart)) {
      ++pos_;
      pos_ += form_bytes::IdentRun(data + pos_, data + size);
    }
    // A dot goes on a word that is no identifier (on the same line).
    if (pos_ == start || (pos_ < size && data[pos_] == '.')) Invalid("expected an identifier");
    return text_.substr(start, pos_ - start);
  }
  std::string_view DottedIdentifier() {
    SkipBlanks();
    bool dotted = false;
    const std::string_view word = WordHere(dotted);
    pos_ += word.size();
    if (!IsPropertyName(word, dotted)) Invalid("expected a property name");
    return word;
  }
  // IsDottedIdentifier for a word of WordHere.
  static bool IsPropertyName(std::string_view word, bool dotted) {
    return dotted ? form_bytes::IsDottedName(word) : !word.empty();
  }

  // Whether `word`, at the position, is in its role as a keyword: a property
  // may have the same name, but is followed by "=".
  bool KeywordRole(std::string_view word) const {
    const char* const data = text_.data();
    const size_t size = text_.size();
    const char* const after = form_bytes::SkipBlanks(data + pos_ + word.size(), data + size);
    return after == data + size || *after != '=';
  }
  static bool IsEnd(std::string_view word) { return IsWord(word, "end"); }
  static bool IsItem(std::string_view word) { return IsWord(word, "item"); }

  void Enter() {
    if (++depth_ > kMaxFormNesting) {
      Invalid("nested deeper than " + std::to_string(kMaxFormNesting) + " levels");
    }
  }
  void Leave() { --depth_; }

  // "[n]" after a class name or "item"; without one, the position is kept
  // (at the end of the line, for TakeLines).
  std::optional<int64_t> OptionalIndex() {
    const size_t before = pos_;
    if (Next() != '[') {
      pos_ = before;
      return std::nullopt;
    }
    ++pos_;
    SkipBlanks();
    const std::optional<int64_t> index = IntegerToken();
    if (!index) Invalid("expected an integer index");
    Expect(']');
    return index;
  }

  // What is being read, innermost last: nesting lives in this stack, not in
  // the reader's own calls.
  enum class Frame : uint8_t { Object, ObjectChildren, List, Collection, Item };

  // Lines in the layout the writer gives them are taken whole, one after
  // another from the position. Each is checked to be exactly what the
  // writer writes for its tokens here: the writer's indentation, then a
  // property whose value is written as it stands, opens a list or
  // collection or is binary data in the writer's lines, an object line,
  // "end", "item" or a list item, followed by a blank; and nothing after it
  // may read its tokens another way (a "+" that goes on with a string, an
  // "=" that makes "end" a property, an index). The first other line is
  // left to the tokens, the position after the blanks before it. Lines
  // that follow each other with CR LF go to the writer in one piece.
  void TakeLines(std::vector<Frame>& open) {
    const char* const begin = text_.data();
    const char* const end = begin + text_.size();
    const char* ahead = nullptr;  // the token after the last line, when it was looked at
    while (!open.empty()) {
      const char* const from = begin + pos_;
      const char* const p = ahead != nullptr ? ahead : form_bytes::SkipBlanks(from, end);
      pos_ = static_cast<size_t>(p - begin);
      const Line line = LineAt(p, open);
      if (line.end == nullptr) break;
      const char* const first = p - line.indent;
      if (static_cast<size_t>(p - from) < line.indent ||
          !form_bytes::AllSpaces(first, line.indent)) {
        break;
      }
      const size_t hex_indent = line.indent + 2;
      const char* const hex_end = line.binary ? HexLinesEnd(line.end, hex_indent) : line.end;
      if (hex_end == nullptr) break;
      AddLine(first, line.end, line.role);
      if (line.binary) {
        // The binary value's lines, each but the last of the same length.
        const size_t stride = hex_indent + kHexLine + 2;
        const auto full = static_cast<size_t>(hex_end - line.end - 2) / stride;
        AddLines(line.end + 2, full, stride);
        AddLine(line.end + 2 + full * stride, hex_end, LineRole::Plain);
      }
      Enact(line.role, open);
      pos_ = static_cast<size_t>(hex_end - begin);
      ahead = line.next;
    }
    FlushLines();
  }

  // The lines TakeLines has taken and not yet handed to the writer: they
  // follow each other with CR LF from `begin` to `end`. A piece is handed
  // over at about kBytes, while the bytes just read are at hand again for
  // the copy, and so holds no more than kLines.
  struct Piece {
    static constexpr size_t kBytes = 4096;
    static constexpr size_t kLines = 2048;
    const char* begin = nullptr;
    const char* end = nullptr;
    size_t count = 0;
    uint32_t starts[kLines];  // of each line in it
    size_t roles_count = 0;
    LineRole roles[kLines];  // of those that open or close something
  };
  static constexpr size_t kHexLine = FormTextWriter::kHexDigitsPerLine;

  // Adds the line from `first` to `last` to the piece, after handing the
  // piece over if the line does not follow it or it is long enough.
  void AddLine(const char* first, const char* last, LineRole role) {
    Piece& piece = piece_;
    if (piece.count != 0 && (!Follows(piece.end, first) || piece.count == Piece::kLines ||
                             static_cast<size_t>(piece.end - piece.begin) >= Piece::kBytes)) {
      FlushLines();
    }
    if (piece.count == 0) piece.begin = first;
    piece.starts[piece.count++] = static_cast<uint32_t>(first - piece.begin);
    if (role != LineRole::Plain) piece.roles[piece.roles_count++] = role;
    piece.end = last;
  }
  // Adds `count` lines of one length to the piece, each `stride` bytes
  // after the one before, as AddLine adds them one by one.
  void AddLines(const char* first, size_t count, size_t stride) {
    Piece& piece = piece_;
    while (count > 0) {
      AddLine(first, first + stride - 2, LineRole::Plain);
      // As many of those after it as the piece takes.
      const auto at = static_cast<size_t>(first - piece.begin);
      const size_t more = std::min({count - 1, Piece::kLines - piece.count,
                                    at < Piece::kBytes ? (Piece::kBytes - at) / stride : 0});
      for (size_t k = 1; k <= more; ++k) {
        piece.starts[piece.count++] = static_cast<uint32_t>(at + k * stride);
      }
      piece.end = first + more * stride + stride - 2;
      first += (more + 1) * stride;
      count -= more + 1;
    }
  }
  void FlushLines() {
    Piece& piece = piece_;
    if (piece.count == 0) return;
    out_.CopyLines({piece.begin, static_cast<size_t>(piece.end - piece.begin)},
                   {piece.starts, piece.count}, {piece.roles, piece.roles_count});
    piece.count = 0;
    piece.roles_count = 0;
  }

  // A line LineAt takes: its role, the indentation it must have, where it
  // ends (nullptr for a line it does not take), whether binary data follows,
  // and the first token after it if LineAt looked at it.
  struct Line {
    const char* end = nullptr;
    size_t indent = 0;
    LineRole role = LineRole::Plain;
    bool binary = false;
    const char* next = nullptr;
  };

  // Whether `line` begins right after the CR LF after `end`.
  static bool Follows(const char* end, const char* line) {
    return line == end + 2 && end[0] == '\r' && end[1] == '\n';
  }

  // The character after the blanks at `p`, '\0' at the end.
  char NextAfter(const char* p) const {
    const char* const end = text_.data() + text_.size();
    p = form_bytes::SkipBlanks(p, end);
    return p == end ? '\0' : *p;
  }

  // The line whose first token is at `p`, in the innermost of `open`, when
  // TakeLines takes it.
  Line LineAt(const char* p, const std::vector<Frame>& open) const {
    const char* const end = text_.data() + text_.size();
    const Frame frame = open.back();
    Line line;
    // The character of the token after the line, '\0' at the end.
    const auto ahead = [&line, end] {
      line.next = form_bytes::SkipBlanks(line.end, end);
      return line.next == end ? '\0' : *line.next;
    };
    line.indent = 2 * open.size();
    if (p == end) return {};
    if (frame == Frame::List) {
      line.end = LiteralEnd(p, end);
      if (line.end == nullptr) return {};
      if (line.end != end && *line.end == ')') {
        ++line.end;
        line.role = LineRole::ClosesList;
      } else if ((*p == '\'' || *p == '#') && ahead() == '+') {
        return {};
      }
    } else if (frame == Frame::Collection) {
      if (!StartsWith(p, end, "item")) return {};
      line.end = p + 4;
      if (ahead() == '[') return {};
      line.role = LineRole::OpensItem;
    } else if (*p == 'e' && StartsWith(p, end, "end") &&
               (end - p == 3 || Is(p[3], kBlank) || (p[3] == '>' && frame == Frame::Item))) {
      line.indent -= 2;
      line.end = p + 3;
      if (line.end != end && *line.end == '>') {
        ++line.end;
        line.role = LineRole::ClosesCollection;
      } else {
        if (ahead() == '=') return {};
        line.role = LineRole::Closes;
      }
    } else if (frame != Frame::Item && (*p == 'o' || *p == 'i') &&
               (line.end = ObjectLineEnd(p, end)) != nullptr) {
      const char next = ahead();
      if (next == '[' || next == ':' || depth_ >= kMaxFormNesting) return {};
      line.role = LineRole::OpensObject;
    } else if (frame != Frame::ObjectChildren) {
      const char* const name = NameEnd(p, end);
      if (name == nullptr || end - name < 4 || name[0] != ' ' || name[1] != '=' || name[2] != ' ') {
        return {};
      }
      const char* const value = name + 3;
      if (*value == '(' || *value == '<') {
        if (depth_ >= kMaxFormNesting) return {};
        line.end = value + 1;
        line.role = *value == '(' ? LineRole::OpensList : LineRole::OpensCollection;
      } else if (*value == '{' && end - value >= 2 && Is(value[1], kBlank)) {
        line.end = value + 1;
        line.binary = true;
      } else {
        line.end = LiteralEnd(value, end);
        if (line.end == nullptr || ((*value == '\'' || *value == '#') && ahead() == '+')) return {};
      }
    } else {
      return {};
    }
    if (line.end != end && !Is(*line.end, kBlank)) return {};
    return line;
  }

  // Where the lines of a binary value after its brace at `after` end when
  // they follow it with CR LF as the writer lays them out: each at
  // `indent`, of kHexLine upper-case digits, but the last, which has an
  // even number up to that and the closing brace; kHexLine digits in all at
  // least. Nullptr for other lines.
  const char* HexLinesEnd(const char* after, size_t indent) const {
    const char* const end = text_.data() + text_.size();
    for (const char* line_end = after;;) {
      const char* const line = line_end + 2;
      const char* const digits = line + indent;
      if (end - line_end < static_cast<ptrdiff_t>(2 + indent) || line_end[0] != '\r' ||
          line_end[1] != '\n' || !form_bytes::AllSpaces(line, indent)) {
        return nullptr;
      }
      if (end - digits > static_cast<ptrdiff_t>(kHexLine) &&
          form_bytes::AllUpperHex(digits, kHexLine) && Is(digits[kHexLine], kBlank)) {
        line_end = digits + kHexLine;
        continue;
      }
      // The last line, or none of the writer's.
      const size_t count =
          form_bytes::UpperHexRun(digits, digits + std::min<ptrdiff_t>(end - digits, kHexLine + 1));
      line_end = digits + count;
      if (line_end == end) return nullptr;
      const bool first = line == after + 2;
      if (*line_end != '}' || count == 0 || count % 2 != 0 || (count < kHexLine && first)) {
        return nullptr;
      }
      return line_end + 1;
    }
  }

  // What a line of `role` that TakeLines takes opens and closes.
  void Enact(LineRole role, std::vector<Frame>& open) {
    switch (role) {
      case LineRole::Plain:
        break;
      case LineRole::OpensList:
        Enter();
        open.push_back(Frame::List);
        break;
      case LineRole::OpensCollection:
        Enter();
        open.push_back(Frame::Collection);
        break;
      case LineRole::OpensObject:
        Enter();
        open.back() = Frame::ObjectChildren;
        open.push_back(Frame::Object);
        break;
      case LineRole::OpensItem:
        open.push_back(Frame::Item);
        break;
      case LineRole::ClosesList:
        Leave();
        open.pop_back();
        break;
      case LineRole::Closes:
        if (open.back() != Frame::Item) Leave();
        open.pop_back();
        break;
      case LineRole::ClosesCollection:
        open.pop_back();
        Leave();
        open.pop_back();
        break;
    }
  }

  // The form and everything inside it, in text order.
  void Object() {
    std::vector<Frame> open;
    BeginObject(open);
    while (!open.empty()) {
      TakeLines(open);
      if (open.empty()) break;
      switch (open.back()) {
        case Frame::Object:
        case Frame::ObjectChildren: {
          bool dotted = false;
          const std::string_view word = WordHere(dotted);
          std::optional<ObjectKeyword> keyword;
          if (IsEnd(word) && KeywordRole(word)) {
            pos_ += word.size();
            out_.EndObject();
            Leave();
            open.pop_back();
          } else if (pos_ >= text_.size() || text_[pos_] == '\0') {
            Invalid("expected \"end\"");
          } else if ((keyword = ObjectKeywordOf(word)) && KeywordRole(word)) {
            open.back() = Frame::ObjectChildren;
            BeginObject(open, *keyword);
          } else if (open.back() == Frame::ObjectChildren) {
            Invalid("a property after the components (expected \"end\")");
          } else {
            Property(open, word, dotted);
          }
          break;
        }
        case Frame::List: {
          const char next = Next();
          if (next == ')') {
            ++pos_;
            out_.EndList();
            Leave();
            open.pop_back();
          } else {
            if (next == '\0') Invalid("expected \")\"");
            Value(open);
          }
          break;
        }
        case Frame::Collection: {
          const char next = Next();
          if (next == '>') {
            ++pos_;
            out_.EndCollection();
            Leave();
            open.pop_back();
          } else {
            if (next == '\0') Invalid("expected \">\"");
            if (!IsItem(PeekWord())) Invalid("expected \"item\"");
            Word();
            out_.BeginItem(OptionalIndex());
            open.push_back(Frame::Item);
          }
          break;
        }
        case Frame::Item: {
          bool dotted = false;
          const std::string_view word = WordHere(dotted);
          if (IsEnd(word) && KeywordRole(word)) {
            pos_ += word.size();
            out_.EndItem();
            open.pop_back();
          } else {
            if (pos_ >= text_.size() || text_[pos_] == '\0') Invalid("expected \"end\"");
            Property(open, word, dotted);
          }
          break;
        }
      }
    }
  }

  // An object's keyword, name, class and position; its properties follow.
  void BeginObject(std::vector<Frame>& open) {
    Enter();
    const std::optional<ObjectKeyword> keyword = ObjectKeywordOf(PeekWord());
    if (!keyword) Invalid("expected \"object\", \"inherited\" or \"inline\"");
    ObjectAfterKeyword(open, *keyword);
  }
  // The same where `keyword`, the word at the position, is known.
  void BeginObject(std::vector<Frame>& open, ObjectKeyword keyword) {
    Enter();
    ObjectAfterKeyword(open, keyword);
  }
  void ObjectAfterKeyword(std::vector<Frame>& open, ObjectKeyword keyword) {
    Word();
    std::string_view name;
    std::string_view class_name = Identifier();
    if (Next() == ':') {
      ++pos_;
      name = class_name;
      class_name = Identifier();
    }
    const std::optional<int64_t> position = OptionalIndex();
    out_.BeginObject(keyword, name, class_name, position);
    open.push_back(Frame::Object);
  }

  // A property whose name, `word` of WordHere, is at the position.
  void Property(std::vector<Frame>& open, std::string_view word, bool dotted) {
    pos_ += word.size();
    if (!IsPropertyName(word, dotted)) Invalid("expected a property name");
    Expect('=');
    out_.BeginProperty(word);
    Value(open);
  }

  // A value; a list or collection is opened on `open`.
  void Value(std::vector<Frame>& open) {
    const char c = Next();
    if (c == '(') {
      ++pos_;
      Enter();
      out_.BeginList();
      open.push_back(Frame::List);
    } else if (c == '<') {
      ++pos_;
      Enter();
      out_.BeginCollection();
      open.push_back(Frame::Collection);
    } else if (c == '[') {
      ++pos_;
      Set();
    } else if (c == '{') {
      ++pos_;
      Binary();
    } else if (c == '\'' || c == '#') {
      String();
    } else if (c == '-' || c == '$' || IsDigit(c)) {
      if (!PlainInteger()) Number();
    } else if (IsIdentifierStart(c)) {
      out_.Ident(DottedIdentifier());
    } else {
      Invalid("expected a value");
    }
  }

  void Set() {
    std::vector<std::string_view> members;
    if (Next() != ']') {
      members.push_back(Identifier());
      while (Next() == ',') {
        ++pos_;
        members.push_back(Identifier());
      }
    }
    Expect(']');
    out_.Set(members);
  }

  // The digits are checked and counted here, eight at a time, in runs
  // between blanks; the writer copies them.
  void Binary() {
    const char* const begin = text_.data();
    const char* const end = begin + text_.size();
    const char* p = begin + pos_;
    size_t digits = 0;
    bool lower = false;
    std::vector<std::string_view>& runs = hex_runs_;
    runs.clear();
    for (;;) {
      const size_t run = form_bytes::HexRun(p, end, lower);
      if (run != 0) runs.emplace_back(p, run);
      digits += run;
      p += run;
      p = form_bytes::SkipBlanks(p, end);
      if (p == end) {
        pos_ = text_.size();
        Invalid("expected \"}\"");
      }
      if (*p == '}') break;
      if (HexDigitValue(*p) < 0) {
        pos_ = static_cast<size_t>(p - begin);
        Invalid("expected a hexadecimal digit");
      }
    }
    pos_ = static_cast<size_t>(p - begin);
    if (digits % 2 != 0) Invalid("an odd number of hexadecimal digits");
    out_.HexDigits(runs, digits, lower);
    ++pos_;
  }

  // Quoted runs and "#" codes, in pieces joined by "+".
  void String() {
    if (const std::optional<std::string_view> plain = PlainString()) {
      out_.Literal(*plain);
      return;
    }
    std::u32string& codes = codes_;
    codes.clear();
    for (;;) {
      StringPiece(codes);
      const size_t end = pos_;
      if (Next() != '+') {
        pos_ = end;  // at the end of the line, for TakeLines
        break;
      }
      ++pos_;
      const char c = Next();
      if (c != '\'' && c != '#') Invalid("expected a string after \"+\"");
    }
    out_.CodeString(codes);
  }

  // The string at the position when PlainStringEnd takes it and no "+"
  // follows: it is written as it stands, the position after it. Otherwise
  // the position is kept.
  std::optional<std::string_view> PlainString() {
    const char* const data = text_.data();
    const char* const end = PlainStringEnd(data + pos_, data + text_.size());
    if (end == nullptr || NextAfter(end) == '+') return std::nullopt;
    const size_t start = pos_;
    pos_ = static_cast<size_t>(end - data);
    return text_.substr(start, pos_ - start);
  }

  void StringPiece(std::u32string& codes) {
    while (pos_ < text_.size()) {
      if (text_[pos_] == '\'') {
        for (++pos_;; ++pos_) {
          if (pos_ >= text_.size() || text_[pos_] == '\r' || text_[pos_] == '\n') {
            Invalid("the string has no closing quote");
          }
          if (text_[pos_] == '\'') {
            if (pos_ + 1 >= text_.size() || text_[pos_ + 1] != '\'') break;
            ++pos_;
          }
          codes += static_cast<unsigned char>(text_[pos_]);
        }
        ++pos_;
      } else if (text_[pos_] == '#') {
        ++pos_;
        const std::optional<uint64_t> code = UnsignedToken(kMaxCode);
        if (!code) Invalid("expected a character code after \"#\"");
        codes += static_cast<char32_t>(*code);
      } else {
        break;
      }
    }
  }

  // Decimal digits or "$" and hex digits, at most `limit`.
  std::optional<uint64_t> UnsignedToken(uint64_t limit) {
    const bool hex = pos_ < text_.size() && text_[pos_] == '$';
    if (hex) ++pos_;
    const size_t start = pos_;
    uint64_t value = 0;
    for (; pos_ < text_.size(); ++pos_) {
      const int digit = hex                    ? HexDigitValue(text_[pos_])
                        : IsDigit(text_[pos_]) ? text_[pos_] - '0'
                                               : -1;
      if (digit < 0) break;
      const uint64_t base = hex ? 16 : 10;
      if (value > (limit - static_cast<uint64_t>(digit)) / base) Invalid("the number is too large");
      value = value * base + static_cast<uint64_t>(digit);
    }
    if (pos_ == start) return std::nullopt;
    return value;
  }

  std::optional<int64_t> IntegerToken() {
    const bool negative = pos_ < text_.size() && text_[pos_] == '-';
    if (negative) ++pos_;
    constexpr uint64_t kMax = uint64_t{1} << 63;
    const std::optional<uint64_t> magnitude = UnsignedToken(negative ? kMax : kMax - 1);
    if (!magnitude || AtIdentifierChar()) return std::nullopt;
    return negative ? static_cast<int64_t>(uint64_t{0} - *magnitude)
                    : static_cast<int64_t>(*magnitude);
  }

  // An integer at the position that PlainIntegerEnd takes: written as it
  // stands, the position after it. Otherwise false, the position kept.
  bool PlainInteger() {
    const char* const data = text_.data();
    const char* const end = PlainIntegerEnd(data + pos_, data + text_.size());
    if (end == nullptr) return false;
    const size_t start = pos_;
    pos_ = static_cast<size_t>(end - data);
    out_.Literal(text_.substr(start, pos_ - start));
    return true;
  }

  // An integer, or a float kept as it is written: digits, an optional
  // fraction and exponent, and the suffix of a single, currency or date.
  void Number() {
    const size_t start = pos_;
    if (const DecimalPrefix number = ScanDecimal(text_.substr(pos_)); number.length != 0) {
      size_t p = pos_ + number.length;
      bool is_float = number.is_float;
      if (p < text_.size() && std::string_view("scdSCD").find(text_[p]) != std::string_view::npos) {
        ++p;
        is_float = true;
      }
      if (is_float) {
        pos_ = p;
        if (AtIdentifierChar()) Invalid("a letter after the number");
        out_.Literal(text_.substr(start, p - start));
        return;
      }
    } else if (text_.substr(pos_).starts_with("-INF") || text_.substr(pos_).starts_with("-inf")) {
      // The text of a negative infinity.
      pos_ += 4;
      if (AtIdentifierChar()) Invalid("a letter after the number");
      out_.Literal(text_.substr(start, 4));
      return;
    }
    const std::optional<int64_t> value = IntegerToken();
    if (!value) Invalid("expected a number");
    out_.Integer(*value);
  }

  std::string_view text_;
  size_t pos_ = 0;
  FormTextWriter& out_;
  int depth_ = 0;
  std::u32string codes_;                    // of the string being read
  std::vector<std::string_view> hex_runs_;  // of the binary value being read
  Piece piece_;
};

}  // namespace

std::optional<bool> BeginsTextForm(std::string_view first, bool whole) {
  if (!whole && first.size() < kByteOrderMark.size() && kByteOrderMark.starts_with(first)) {
    return std::nullopt;
  }
  const std::string_view text = WithoutByteOrderMark(first);
  size_t pos = 0;
  while (pos < text.size() && IsSpace(text[pos])) ++pos;
  size_t end = pos;
  while (end < text.size() && IsIdentifierChar(text[end])) ++end;
  if (end == text.size() && !whole) {
    // The word may go on: more is needed while it may still be a keyword
    // (whole, it waits for the blank after it).
    const std::string_view word = text.substr(pos);
    for (const std::string_view keyword : {"object", "inherited", "inline"}) {
      if (word.size() <= keyword.size() && EqualsNoCase(word, keyword.substr(0, word.size()))) {
        return std::nullopt;
      }
    }
    return false;
  }
  return IsTextForm(first);
}

bool IsTextForm(std::string_view file) {
  file = WithoutByteOrderMark(file);
  size_t pos = 0;
  while (pos < file.size() && IsSpace(file[pos])) ++pos;
  size_t end = pos;
  while (end < file.size() && IsIdentifierChar(file[end])) ++end;
  return end < file.size() && IsSpace(file[end]) &&
         ObjectKeywordOf(file.substr(pos, end - pos)).has_value();
}

void ReadTextForm(std::string_view file, FormTextWriter& out) {
  TextReader(WithoutByteOrderMark(file), out).ReadForm();
}

}  // namespace lumivex
