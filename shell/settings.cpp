#include "shell/settings.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <system_error>
#include <utility>

#include "base/ascii.h"
#include "base/system_reason.h"
#include "base/text_lines.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/program_folder.h"

namespace lumivex {

namespace fs = std::filesystem;

// The scrambler's key and constants. They only obfuscate the file; changing
// any of them makes every existing settings file unreadable.
namespace {
constexpr std::string_view kSettingsKeyText = "Lumivex Settings 7 Kx9 Zq4W";
constexpr int kOddBlockConstant = 173;  // P
constexpr int kEvenBlockShift = 3;      // S

constexpr bool IsKeyText(std::string_view text) {
  for (char ch : text) {
    const bool ok = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') ||
                    (ch >= '0' && ch <= '9') || ch == ' ';
    if (!ok) return false;
  }
  return true;
}
static_assert(kSettingsKeyText.size() == 27 && IsKeyText(kSettingsKeyText));
static_assert(kOddBlockConstant >= 0 && kOddBlockConstant <= 255);
static_assert(kEvenBlockShift >= 1 && kEvenBlockShift <= 7);
}  // namespace

const ScrambleKey kSettingsKey{kSettingsKeyText, kOddBlockConstant, kEvenBlockShift};

namespace {

// Scrambles `size` bytes in place that stand at `offset` in the stream.
void ScrambleInPlace(const ScrambleKey& key, char* data, std::size_t size, std::size_t offset) {
  const std::size_t length = key.text.size();
  if (length == 0) return;
  // Key table: entry 0 holds the length, entries 1..length the characters.
  auto table = [&](std::size_t i) -> int {
    return i == 0 ? static_cast<std::uint8_t>(length) : static_cast<unsigned char>(key.text[i - 1]);
  };
  // The first byte of each block of 7 changes; blocks count from 1 and wrap from 255 to 0.
  for (std::size_t pos = (7 - offset % 7) % 7; pos < size; pos += 7) {
    const int c = static_cast<std::uint8_t>((offset + pos) / 7 + 1);
    const std::size_t at = static_cast<std::size_t>(c) % length + 1;  // c is 0 to 255
    const int k = c % 2 == 0 ? table(at) ^ (c >> key.even_shift)
                             : table(at / 2) ^ std::abs(key.odd_constant - c);
    data[pos] = static_cast<char>(static_cast<unsigned char>(data[pos]) ^ (k & 0xFF));
  }
}

}  // namespace

std::string ScrambleStream(const ScrambleKey& key, std::string_view source) {
  std::string out(source);
  ScrambleInPlace(key, out.data(), out.size(), 0);
  return out;
}

std::string SettingsFilePath() {
  return SettingsFilePathFor(AppDir());
}

namespace {

// An installed copy: a folder named bin beside share/lumivex (a prefix install
// such as ~/.local), or a folder named bin on PATH.
bool IsInstalledProgramFolder(const std::string& program_folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path folder = PathOf(program_folder).lexically_normal();
  const fs::path bin = folder.has_filename() ? folder : folder.parent_path();
  if (bin.filename() != "bin") return false;
  if (fs::is_directory(bin.parent_path() / "share" / "lumivex", ec)) return true;
  const char* path = std::getenv("PATH");
  const char separator = fs::path::preferred_separator == '\\' ? ';' : ':';
  for (std::string_view rest = path != nullptr ? path : ""; !rest.empty();) {
    const std::size_t end = std::min(rest.find(separator), rest.size());
    const std::string_view entry = rest.substr(0, end);
    if (!entry.empty() && fs::equivalent(PathOf(std::string(entry)), bin, ec)) return true;
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return false;
}

}  // namespace

std::string SettingsFilePathFor(const std::string& program_folder) {
  const std::string name(kSettingsFileName);
  if (FolderIsWritable(program_folder) && !IsInstalledProgramFolder(program_folder)) {
    return program_folder + name;
  }
  const std::string user_folder = UserSettingsFolder("lumivex");
  return (user_folder.empty() ? program_folder : user_folder) + name;
}

namespace {

constexpr std::string_view kComponentsMarker = "(*TComponents*)";
constexpr std::string_view kControlsMarker = "(*TControls*)";
constexpr std::string_view kWinControlsMarker = "(*TWinControls*)";
constexpr std::size_t kMaxLineLength = 255;

const char* CheckLine(bool checked) {
  return checked ? "t" : "f";
}

const char* GroupLine(ValueChoice choice) {
  switch (choice) {
    case ValueChoice::AlwaysAdd:
      return "a";
    case ValueChoice::NeverAdd:
      return "n";
    case ValueChoice::PromptMe:
      return "p";
    case ValueChoice::None:
      break;
  }
  return "f";
}

// Whether `line` holds a letter written for option line `index`.
bool IsOptionLine(std::size_t index, std::string_view line) {
  const std::string_view letters = index == 1 || index == 2 ? "anpf" : "tf";
  return line.size() == 1 && letters.find(line[0]) != std::string_view::npos;
}

// Only the first character counts; anything else selects item 0.
ValueChoice GroupChoice(const std::string& line) {
  if (line.starts_with('n')) return ValueChoice::NeverAdd;
  if (line.starts_with('p')) return ValueChoice::PromptMe;
  return ValueChoice::AlwaysAdd;
}

// Splits text handed over in pieces into lines as SplitSettingsLines does,
// holding only the line being read.
class LineSplitter {
 public:
  explicit LineSplitter(const std::function<void(std::string_view)>& line) : line_(line) {}

  // False once the text has ended (at a NUL or Ctrl-Z).
  bool Add(std::string_view piece) {
    for (const char c : piece) {
      if (c == '\0' || c == '\x1a') return false;
      if (c == '\n' && after_cr_) {
        after_cr_ = false;  // the LF of a CR LF
      } else if (c == '\r' || c == '\n') {
        EndLine();
        after_cr_ = c == '\r';
      } else {
        after_cr_ = false;
        in_line_ = true;
        if (current_.size() < kMaxLineLength) current_ += c;
      }
    }
    return true;
  }
  // Ends the text. A last line without a line end is handed over when
  // `keep_unended`, or else dropped; true when there was one.
  bool Finish(bool keep_unended) {
    if (!in_line_) return false;
    if (keep_unended) EndLine();
    return true;
  }
  int Lines() const { return lines_; }

 private:
  void EndLine() {
    line_(current_);
    current_.clear();
    in_line_ = false;
    ++lines_;
  }

  const std::function<void(std::string_view)>& line_;
  std::string current_;
  bool in_line_ = false;  // characters seen since the last line end
  bool after_cr_ = false;
  int lines_ = 0;
};

// Hands the unscrambled lines of the file at `path` to `line`, reading it in
// blocks; false when there is no regular file that can be read. The writer
// ends every line: a last line without a line end is what was left of a file
// cut short, and is dropped with a remark.
bool ForEachFileLine(const std::string& path, const std::function<void(std::string_view)>& line,
                     const SettingsRemarks& remarks) {
  std::error_code ec;
  if (!fs::is_regular_file(PathOf(path), ec)) return false;
  std::ifstream in(PathOf(path), std::ios::binary);
  if (!in) return false;
  LineSplitter splitter(line);
  constexpr std::size_t kBlock = std::size_t{7} * 9362;  // about 64 KB, whole scrambler blocks
  std::vector<char> block(kBlock);
  std::size_t offset = 0;
  while (in) {
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
    const auto got = static_cast<std::size_t>(in.gcount());
    if (in.bad()) return false;
    ScrambleInPlace(kSettingsKey, block.data(), got, offset);
    offset += got;
    if (!splitter.Add(std::string_view(block.data(), got))) break;
  }
  if (in.bad()) return false;
  if (splitter.Finish(false) && remarks) {
    remarks({splitter.Lines() + 1, std::string(kCutLineRemark)});
  }
  return true;
}

// ApplySettingsLines, one line at a time: the option lines are kept until
// the end, list lines go to their lists at once.
class SettingsApplier {
 public:
  SettingsApplier(ConversionOptions& options, ClassLists& lists)
      : options_(options), lists_(lists) {
    options_.ApplyDefaults();
    lists_.Clear();
  }

  void Line(std::string_view line) {
    if (count_ < kOptionLines) option_lines_[count_] = std::string(line);
    ++count_;
    // The search for the first marker starts at the first line: a marker
    // among the option lines counts.
    if (!list_) {
      if (EqualsNoCase(line, kComponentsMarker)) list_ = ClassList::Components;
    } else if (list_ == ClassList::Components && EqualsNoCase(line, kControlsMarker)) {
      list_ = ClassList::Controls;
    } else if (list_ == ClassList::Controls && EqualsNoCase(line, kWinControlsMarker)) {
      list_ = ClassList::WinControls;
    } else {
      lists_[*list_].push_back(std::string(line));
    }
  }

  // What BeginsSettingsText says of the lines so far.
  bool HasOptionLines() const {
    if (count_ < kOptionLines) return false;
    for (std::size_t i = 0; i < kOptionLines; ++i) {
      if (!IsOptionLine(i, option_lines_[i])) return false;
    }
    return true;
  }
  // What IsSettingsText says of the lines so far: six option lines of one
  // letter each, then the three markers in order.
  bool IsSettingsText() const { return HasOptionLines() && list_ == ClassList::WinControls; }

  void Finish() {
    if (count_ < kOptionLines) lists_.Clear();
    auto option_line = [this](std::size_t index) -> const std::string& {
      if (index >= count_) throw ESettingsError("List index out of bounds");
      return option_lines_[index];
    };
    options_.parent_left_top = option_line(0) == "t";
    options_.strings = GroupChoice(option_line(1));
    options_.binaries = GroupChoice(option_line(2));
    options_.field_prefix = option_line(3) == "t";
    options_.events_commented = option_line(4) == "t";
    options_.text_height_commented = option_line(5) == "t";
  }

 private:
  static constexpr std::size_t kOptionLines = 6;
  ConversionOptions& options_;
  ClassLists& lists_;
  std::string option_lines_[kOptionLines];
  std::size_t count_ = 0;
  std::optional<ClassList> list_;  // the list that receives lines; none before the first marker
};

}  // namespace

std::vector<std::string> SplitSettingsLines(std::string_view text) {
  std::vector<std::string> lines;
  const std::function<void(std::string_view)> line = [&lines](std::string_view l) {
    lines.emplace_back(l);
  };
  LineSplitter splitter(line);
  splitter.Add(text);
  splitter.Finish(true);
  return lines;
}

std::string SettingsText(const ConversionOptions& options, const ClassLists& lists) {
  TextLines text = TextLines::TextOnly();
  auto line = [&text](std::string_view s) { text.push_back(s); };
  line(CheckLine(options.parent_left_top));
  line(GroupLine(options.strings));
  line(GroupLine(options.binaries));
  line(CheckLine(options.field_prefix));
  line(CheckLine(options.events_commented));
  line(CheckLine(options.text_height_commented));
  const std::string_view markers[] = {kComponentsMarker, kControlsMarker, kWinControlsMarker};
  for (const ClassList list : kClassLists) {
    line(markers[static_cast<int>(list)]);
    for (const auto& item : lists[list]) line(item);
  }
  return std::move(text).TakeText();
}

void ApplySettingsLines(const std::vector<std::string>& lines, ConversionOptions& options,
                        ClassLists& lists) {
  SettingsApplier applier(options, lists);
  for (const std::string& line : lines) applier.Line(line);
  applier.Finish();
}

bool BeginsSettingsText(const std::vector<std::string>& lines) {
  if (lines.size() < 6) return false;
  for (std::size_t i = 0; i < 6; ++i) {
    if (!IsOptionLine(i, lines[i])) return false;
  }
  return true;
}

bool IsSettingsText(const std::vector<std::string>& lines) {
  if (lines.size() < 6 + ClassLists::kCount || !BeginsSettingsText(lines)) return false;
  const std::string_view markers[] = {kComponentsMarker, kControlsMarker, kWinControlsMarker};
  std::size_t cursor = 6;
  for (const std::string_view marker : markers) {
    while (cursor < lines.size() && !EqualsNoCase(lines[cursor], marker)) ++cursor;
    if (cursor == lines.size()) return false;
    ++cursor;
  }
  return true;
}

void ReadSettings(const std::string& path, ConversionOptions& options, ClassLists& lists,
                  const SettingsRemarks& remarks) {
  options.ApplyDefaults();
  lists.Clear();
  std::error_code ec;
  if (fs::status(PathOf(path), ec).type() == fs::file_type::not_found) {
    LoadDefaultLists(lists);
    return;
  }
  SettingsApplier applier(options, lists);
  if (!ForEachFileLine(
          path, [&applier](std::string_view line) { applier.Line(line); }, remarks)) {
    options.ApplyDefaults();
    lists.Clear();
    throw ESettingsError("Cannot open file " + path + ": " + WhyCannotOpen(path));
  }
  applier.Finish();
}

bool ReadCheckedSettings(const std::string& path, ConversionOptions& options, ClassLists& lists,
                         const SettingsRemarks& remarks) {
  SettingsApplier applier(options, lists);
  std::vector<SettingsRemark> held;
  if (!ForEachFileLine(
          path, [&applier](std::string_view line) { applier.Line(line); },
          [&held](const SettingsRemark& remark) { held.push_back(remark); })) {
    options.ApplyDefaults();
    lists.Clear();
    throw ESettingsError("Cannot open file " + path + ": " + WhyCannotOpen(path));
  }
  // What is no settings file from its first lines on is only that.
  if (remarks && applier.HasOptionLines()) {
    for (const SettingsRemark& remark : held) remarks(remark);
  }
  if (!applier.IsSettingsText()) {
    options.ApplyDefaults();
    lists.Clear();
    return false;
  }
  applier.Finish();
  return true;
}

std::vector<std::string> ReadSettingsLines(const std::string& path,
                                           const SettingsRemarks& remarks) {
  std::vector<std::string> lines;
  if (!ForEachFileLine(
          path, [&lines](std::string_view line) { lines.emplace_back(line); }, remarks)) {
    throw ESettingsError("Cannot open file " + path + ": " + WhyCannotOpen(path));
  }
  return lines;
}

void WriteSettings(const std::string& path, const ConversionOptions& options,
                   const ClassLists& lists) {
  const std::string bytes = ScrambleStream(kSettingsKey, SettingsText(options, lists));
  try {
    WriteFileAtomically(path, bytes);
  } catch (const EFileError& error) {
    throw ESettingsError(error.Message());
  }
}

}  // namespace lumivex
