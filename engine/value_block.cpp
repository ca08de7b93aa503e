// Multi-line values: string lists become add calls, binary data becomes
// constant arrays of THex loaded through the generated HexToStream.

#include <algorithm>
#include <cctype>
#include <limits>

#include "base/little_endian.h"
#include "containers/dyn_char.h"
#include "engine/conversion_run.h"
#include "engine/pascal_syntax.h"

namespace lumivex {

namespace {

constexpr std::int32_t kMaxHexDigits = 65528;

// k / n * 100 rounded to the nearest integer, halves to even.
int PercentHalfEven(long long k, long long n) {
  const long long q = k * 100 / n, r = k * 100 % n;
  if (2 * r > n || (2 * r == n && q % 2 != 0)) return static_cast<int>(q + 1);
  return static_cast<int>(q);
}

// The most digits a binary value may have: what the containers' signed 32-bit
// sizes can count.
constexpr std::int64_t kMaxValueDigits = std::numeric_limits<std::int32_t>::max();

// The digits that FramingBytes reads: a length byte, 63 characters, a size.
constexpr std::int32_t kFramingDigits = 2 * (1 + 63 + 4);

// The number of leading bytes that frame the image inside a binary value of
// `count` digits, from its first digits: a class name ("TBitmap") with an
// optional size, a bare size, none before an icon's or cursor's file, or 12
// bytes.
std::int64_t FramingBytes(const TvxDynChar& digits, std::int64_t count) {
  const std::int64_t length = count / 2;
  auto byte = [&digits](std::int64_t i) {
    return (HexDigitValue(digits.Items(static_cast<std::int32_t>(2 * i))) << 4) |
           HexDigitValue(digits.Items(static_cast<std::int32_t>(2 * i + 1)));
  };
  auto le32 = [&byte](std::int64_t at) {
    unsigned char bytes[4];
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(byte(at + i));
    return static_cast<std::int64_t>(LoadLittleEndian(bytes, 4));
  };
  if (length >= 1) {
    const int n = byte(0);
    if (n >= 1 && n <= 63 && length >= 1 + n) {
      bool identifier = byte(1) == 'T';
      for (int i = 1; i <= n && identifier; ++i) {
        const int c = byte(i);
        identifier = std::isalnum(c) || c == '_';
      }
      if (identifier) {
        const std::int64_t framing = 1 + n;
        if (length >= framing + 4 && le32(framing) == length - framing - 4) return framing + 4;
        return framing;
      }
    }
  }
  if (length >= 4 && le32(0) == length - 4) return 4;
  // An icon or cursor stored as its file (a form's Icon.Data): no framing.
  if (length >= 4 && byte(0) == 0 && byte(1) == 0 && (byte(2) == 1 || byte(2) == 2) &&
      byte(3) == 0) {
    return 0;
  }
  return 12;
}

// The property of a picture that loads a graphic of the class the framing
// names ("Icon" for TIcon), or empty: a picture cannot tell an icon from other
// data by its content.
std::string GraphicOfFraming(const TvxDynChar& digits, std::int64_t count, std::int64_t framing) {
  static constexpr const char* kGraphics[] = {"TBitmap", "TIcon", "TMetafile"};
  auto byte = [&digits](std::int64_t i) {
    return (HexDigitValue(digits.Items(static_cast<std::int32_t>(2 * i))) << 4) |
           HexDigitValue(digits.Items(static_cast<std::int32_t>(2 * i + 1)));
  };
  // A class name is a length byte and that many letters, all inside the framing
  // (whose digits `digits` holds).
  const std::int64_t length = count / 2;
  const std::int64_t n = length >= 1 ? byte(0) : 0;
  if (n < 1 || 1 + n > framing || 1 + n > length) return std::string();
  std::string class_name;
  for (std::int64_t i = 1; i <= n; ++i) class_name += static_cast<char>(byte(i));
  for (const char* graphic : kGraphics) {
    if (class_name == graphic) return class_name.substr(1);
  }
  return std::string();
}

}  // namespace

void ConversionRun::TranslateValueBlock(int first_line, int last_line, ValueKind kind,
                                        std::string_view name) {
  if (kind == ValueKind::StringList) {
    TranslateStringList(first_line, last_line, name);
  } else {
    TranslateBinaryData(first_line, last_line);
  }
}

void ConversionRun::TranslateStringList(int first_line, int last_line, std::string_view name) {
  // The items: their lines without blanks, the last without the list's ")".
  list_items_.clear();
  for (int i = first_line + 1; i <= last_line; ++i) {
    std::string_view item = Trimmed(Line(i));
    if (i == last_line && !item.empty() && item.back() == ')') item.remove_suffix(1);
    list_items_.push_back(item);
  }
  // The list as one comment, its items joined by a blank.
  const auto write_comment = [&] {
    std::string items;
    for (std::size_t k = 0; k < list_items_.size(); ++k) {
      if (k > 0) items += ' ';
      items += Trimmed(list_items_[k]);
    }
    unit_.RemoveLast();
    unit_.AppendParts(indent_, "{ ", BraceCommentText(std::string(name) + " := (" + items + ");"),
                      " }");
  };
  // A list whose items are not strings (numbers, identifiers) has no add
  // calls to become: it is kept as a comment.
  const bool strings = std::all_of(list_items_.begin(), list_items_.end(), IsStringExpression);
  if (!strings) {
    write_comment();
    Warn(first_line, "The list " + std::string(name) + " of " + Current().name +
                         " holds values that are not strings; it was left as a comment.");
    return;
  }
  const ValueChoice choice = host_.Options().strings;
  bool include = choice == ValueChoice::AlwaysAdd;
  if (choice == ValueChoice::PromptMe) {
    include = host_.AskIncludeValue("Include the Strings Property of " + Current().name + "?");
  }
  if (!include) {
    unit_.RemoveLast();
    return;
  }
  // The object that takes the items: the property path before the last full
  // stop (Properties.Items.Strings adds to Properties.Items).
  const std::size_t stop = name.rfind('.');
  if (stop == std::string_view::npos) {
    write_comment();
    Warn(first_line, "The list " + std::string(name) + " of " + Current().name +
                         " has no object to add its strings to; it was left as a comment.");
    return;
  }
  // The name is a dotted identifier (TranslateProperty checked it): it holds
  // no blank to leave out.
  const std::string_view prefix = name.substr(0, stop);
  unit_.RemoveLast();
  // A long path is the subject of one with block around the add calls.
  const bool wrapped = prefix.size() > kLongExpression;
  if (wrapped) unit_.AppendParts(indent_, "with ", prefix, " do begin");
  // Inside the with block the add calls stand one level deeper.
  const std::string deeper = wrapped ? indent_ + "  " : std::string();
  const std::string_view item_indent = wrapped ? std::string_view(deeper) : indent_;
  const std::string_view receiver = wrapped ? std::string_view() : prefix;
  const std::string_view call = wrapped ? "add(" : ".add(";
  for (const std::string_view item : list_items_) {
    unit_.AppendParts(item_indent, receiver, call, item, ");");
  }
  if (wrapped) unit_.AppendParts(indent_, "end;");
}

std::int64_t ConversionRun::CollectHexDigits(int first_line, int last_line, TvxDynChar& digits) {
  host_.StageChanged(Stage::CollectingBinary);
  host_.Percent(0);
  const int n = last_line - first_line + 1;
  bool warned = false;
  std::int64_t count = 0;
  const std::string_view opening = Line(first_line);
  std::size_t pos = opening.find('{') + 1;
  for (int k = 0; k < n; ++k) {
    const std::string_view line = Line(first_line + k);
    // Its indentation at once: blanks that the loop below would skip one by one.
    pos = std::max(pos, static_cast<std::size_t>(Indentation(line)));
    bool done = false;
    while (pos < line.size()) {
      const char c = line[pos];
      if (IsSpace(c)) {
        ++pos;
        continue;
      }
      if (c == '}') {
        done = true;
        break;
      }
      // A run of digits, kept in bulk while the framing may still need them.
      const std::size_t end = HexDigitsEnd(line, pos);
      if (end == pos) {
        Fail(first_line + k, "This line holds '" + std::string(1, c) +
                                 "', which is no hexadecimal digit, in binary data.");
      }
      const auto run = static_cast<std::int64_t>(end - pos);
      if (!warned && count + run > kMaxHexDigits + 1) {
        const std::string name = TrimBlanks(opening.substr(0, opening.find('=')));
        host_.Report({Severity::Error, first_line + k, "Object too large",
                      "the property " + name + " of " + Current().name + " holds more than " +
                          std::to_string(kMaxHexDigits) +
                          " hexadecimal digits; the whole value was kept"});
        warned = true;
      }
      if (digits.Count() < kFramingDigits) {
        const auto keep =
            static_cast<std::int32_t>(std::min<std::int64_t>(run, kFramingDigits - digits.Count()));
        digits.Add(line.data() + pos, keep);
      }
      count += run;
      pos = end;
    }
    if (done) break;
    host_.Percent(PercentHalfEven(k + 1, n));
    pos = 0;
  }
  host_.StageChanged(Stage::Reading);
  if (count % 2 != 0) {
    Fail("The binary data opened in line " + std::to_string(first_line + 1) +
         " has an odd number of hexadecimal digits.");
  }
  return count;
}

void ConversionRun::CheckBinarySize(int first_line, int last_line) {
  // The lines' length bounds the digits; only a value that may be too large is
  // counted. Their text is one run of the form text, each line followed by its end.
  const auto first = static_cast<std::size_t>(first_line);
  const auto past = static_cast<std::size_t>(last_line) + 1;
  const std::size_t lines = past - first;
  const std::size_t span = text_.Offset(past) - text_.Offset(first);
  const auto bound = static_cast<std::int64_t>(span - lines * TextLines::kLineEnd.size());
  if (bound <= kMaxValueDigits) return;
  std::int64_t count = 0;
  std::size_t pos = Line(first_line).find('{') + 1;
  for (int i = first_line; i <= last_line; ++i, pos = 0) {
    const std::string_view line = Line(i);
    for (; pos < line.size() && line[pos] != '}'; ++pos) count += HexDigitValue(line[pos]) >= 0;
    if (pos < line.size()) break;
  }
  if (count <= kMaxValueDigits) return;
  const std::string_view opening = Line(first_line);
  Fail(first_line, "The binary value " + TrimBlanks(opening.substr(0, opening.find('='))) + " of " +
                       Current().name + " has " + std::to_string(count) +
                       " hexadecimal digits, more than the " + std::to_string(kMaxValueDigits) +
                       " a value may have.");
}

void ConversionRun::WriteHexSupport() {
  // The type of the array elements, the function that streams them and the
  // field that holds the stream.
  static const char* kHex = "0123456789ABCDEF";
  for (int row = 0; row < 16; ++row) {
    std::string line = row == 0 ? "  THex = (" : std::string(10, ' ');
    for (int col = 0; col < 16; ++col) {
      line += '_';
      line += kHex[row];
      line += kHex[col];
      if (col < 15) line += ',';
    }
    line += row < 15 ? ", " : ");";
    unit_.InsertAtMark(MarkTypes, line);
  }
  unit_.InsertAtMark(MarkTypes, "");
  unit_.InsertAtMark(MarkLocalTypes, "type");
  unit_.InsertAtMark(MarkPrivateMethods,
                     "    function HexToStream( const HexArray : array of THex ) : TMemoryStream;");
  for (const std::string& body : {
           std::string(),
           "function " + ParsedClass +
               ".HexToStream( const HexArray : array of THex ) : TMemoryStream;",
           std::string("var"),
           std::string("  b        : byte;"),
           std::string("  x        : longint;"),
           std::string("begin"),
           std::string("  result:= nil;"),
           std::string("  MStream:= TMemoryStream.Create;"),
           std::string("  for x:= 0 to High(HexArray) do begin"),
           std::string("    b:= Ord(HexArray[x]);"),
           std::string("    MStream.Write( b, 1);"),
           std::string("    end;"),
           std::string("  MStream.Seek(0,0);"),
           std::string("  Result := MStream;"),
           std::string("end;"),
           std::string(),
       }) {
    unit_.InsertAtMark(MarkMethodBodies, body);
  }
  unit_.InsertAtMark(MarkPrivateFields, "      MStream : TMemoryStream;");
}

std::string ConversionRun::WriteHexArray(int first_line, std::string_view path, std::int64_t skip,
                                         std::int64_t digits) {
  if (HexSupportPending) {
    WriteHexSupport();
    HexSupportPending = false;
  }
  if (ConstHeaderPending) {
    unit_.InsertAtMark(MarkLocalConsts, "const");
    ConstHeaderPending = false;
  }

  // The property path, without its full stops, numbered.
  std::string array_name;
  for (char c : path) {
    if (c != '.') array_name += c;
  }
  array_name += std::to_string(HexArrayCount++);
  unit_.InsertPartsAtMark(MarkLocalConsts, "  ", array_name, ": T", array_name, " = (");
  HexArrayLines array;
  array.first_line = static_cast<std::size_t>(first_line);
  array.first_column = Line(first_line).find('{') + 1;
  array.skip = skip;
  array.digits = digits;
  unit_.InsertAtMark(MarkLocalConsts, array);
  unit_.InsertAtMark(MarkLocalConsts, "");
  unit_.InsertPartsAtMark(MarkLocalTypes, "  T", array_name, " = array[0..",
                          std::to_string(digits / 2 - 1), "] of THex;");
  return array_name;
}

void ConversionRun::TranslateBinaryData(int first_line, int last_line) {
  const ValueChoice choice = host_.Options().binaries;
  const std::string_view opening = Line(first_line);
  const std::string path = TrimBlanks(opening.substr(0, opening.find('=')));
  // An image list's own images: read back by the image list itself, all of
  // the value, through a descendant that reaches its protected reader.
  const bool image_list = path == "Bitmap" && Current().class_name.ends_with("ImageList");
  if ((choice == ValueChoice::AlwaysAdd || choice == ValueChoice::PromptMe) &&
      !path.ends_with(".Data") && !image_list) {
    // Only the Data of a picture, glyph or icon is a graphic to load from a
    // stream; any other value has no such method.
    unit_.RemoveLast();
    unit_.Append(indent_ + "(* " + path + " := {...}; *)");
    Warn(first_line, "The binary value " + path + " of " + Current().name +
                         " is no picture to load; it was left as a comment.");
    return;
  }
  bool include = choice == ValueChoice::AlwaysAdd;
  if (choice == ValueChoice::PromptMe) {
    include = host_.AskIncludeValue("Include the Binary Property of " + Current().name + "?");
  }
  if (!include) {
    unit_.RemoveLast();
    return;
  }

  CheckBinarySize(first_line, last_line);
  TvxDynChar digits;  // the first digits, for the framing
  const std::int64_t count = CollectHexDigits(first_line, last_line, digits);
  const std::int64_t framing = image_list ? 0 : FramingBytes(digits, count);
  const std::string graphic = GraphicOfFraming(digits, count, framing);
  // Leaving out more framing than there are digits fails as deleting them one
  // by one from the digits would.
  if (2 * framing > count) throw EDynArrayDelError();
  const std::int64_t embedded = count - 2 * framing;
  if (embedded == 0) {
    unit_.RemoveLast();  // nothing left to embed
    return;
  }

  const std::string array_name = WriteHexArray(first_line, path, 2 * framing, embedded);

  unit_.RemoveLast();
  if (image_list) {
    if (ImageListReaderPending) {
      unit_.InsertAtMark(MarkTypes, "  TImageListReader = class(TImageList);");
      unit_.InsertAtMark(MarkTypes, "");
      ImageListReaderPending = false;
    }
    // "Self." because inside the with block a bare name could be the image
    // list's own member; a local variable needs none.
    const std::string& list = Current().name;
    const bool local = list.starts_with("_Ref");
    unit_.AppendParts(indent_, "TImageListReader(", local ? "" : "Self.", list,
                      ").ReadData(HextoStream(", array_name, "));");
  } else {
    std::string statement = indent_ + path;
    if (const std::size_t data = statement.find(".Data"); data != std::string::npos) {
      statement.replace(data, 5, graphic.empty() ? std::string() : "." + graphic);
    }
    unit_.AppendParts(statement, ".LoadFromStream(HextoStream(", array_name, "));");
  }
  unit_.AppendParts(indent_, "MStream.Free;");
}

}  // namespace lumivex
