#include "shell/settings.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "base/ascii.h"
#include "platform/atomic_file.h"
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

std::string ScrambleStream(const ScrambleKey& key, std::string_view source) {
  std::string out(source);
  const std::size_t length = key.text.size();
  if (length == 0) return out;
  // Key table: entry 0 holds the length, entries 1..length the characters.
  auto table = [&](std::size_t i) -> int {
    return i == 0 ? static_cast<std::uint8_t>(length) : static_cast<unsigned char>(key.text[i - 1]);
  };
  std::uint8_t block = 0;
  for (std::size_t pos = 0; pos < out.size(); pos += 7) {
    ++block;  // wraps from 255 to 0
    const int c = block;
    const int k = c % 2 == 0 ? table(c % length + 1) ^ (c >> key.even_shift)
                             : table((c % length + 1) / 2) ^ std::abs(key.odd_constant - c);
    out[pos] = static_cast<char>(static_cast<unsigned char>(out[pos]) ^ (k & 0xFF));
  }
  return out;
}

std::string SettingsFilePath() {
  return SettingsFilePathFor(AppDir());
}

std::string SettingsFilePathFor(const std::string& program_folder) {
  const std::string name(kSettingsFileName);
  if (FolderIsWritable(program_folder)) return program_folder + name;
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

// Only the first character counts; anything else selects item 0.
ValueChoice GroupChoice(const std::string& line) {
  if (line.starts_with('n')) return ValueChoice::NeverAdd;
  if (line.starts_with('p')) return ValueChoice::PromptMe;
  return ValueChoice::AlwaysAdd;
}

// The whole file, or false when there is no regular file that can be read.
bool ReadWholeFile(const std::string& path, std::string& bytes) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

std::vector<std::string> SplitSettingsLines(std::string_view text) {
  const auto end = text.find_first_of(std::string_view("\0\x1a", 2));
  if (end != std::string_view::npos) text = text.substr(0, end);
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto stop = std::min(text.find_first_of("\r\n", pos), text.size());
    lines.emplace_back(text.substr(pos, std::min(stop - pos, kMaxLineLength)));
    pos = stop;
    if (pos < text.size() && text[pos] == '\r') ++pos;
    if (pos < text.size() && text[pos] == '\n') ++pos;
  }
  return lines;
}

std::string SettingsText(const ConversionOptions& options, const ClassLists& lists) {
  std::string text;
  auto line = [&text](std::string_view s) {
    text.append(s);
    text.append("\r\n");
  };
  line(CheckLine(options.parent_left_top));
  line(GroupLine(options.strings));
  line(GroupLine(options.binaries));
  line(CheckLine(options.field_prefix));
  line(CheckLine(options.events_commented));
  line(CheckLine(options.text_height_commented));
  const std::string_view markers[] = {kComponentsMarker, kControlsMarker, kWinControlsMarker};
  for (int i = 0; i < ClassLists::kCount; ++i) {
    line(markers[i]);
    for (const auto& item : lists[i]) line(item);
  }
  return text;
}

void ApplySettingsLines(const std::vector<std::string>& lines, ConversionOptions& options,
                        ClassLists& lists) {
  options.ApplyDefaults();
  lists.Clear();
  auto option_line = [&lines](std::size_t index) -> const std::string& {
    if (index >= lines.size()) throw ESettingsError("List index out of bounds");
    return lines[index];
  };
  options.parent_left_top = option_line(0) == "t";
  options.strings = GroupChoice(option_line(1));
  options.binaries = GroupChoice(option_line(2));
  options.field_prefix = option_line(3) == "t";
  options.events_commented = option_line(4) == "t";
  options.text_height_commented = option_line(5) == "t";

  // The search for the first marker starts at the first line: a marker among
  // the option lines counts.
  std::size_t cursor = 0;
  while (cursor < lines.size() && !EqualsNoCase(lines[cursor], kComponentsMarker)) ++cursor;
  if (cursor < lines.size()) ++cursor;
  const std::string_view ends[] = {kControlsMarker, kWinControlsMarker};
  for (int i = 0; i < ClassLists::kCount; ++i) {
    for (; cursor < lines.size(); ++cursor) {
      if (i < 2 && EqualsNoCase(lines[cursor], ends[i])) {
        ++cursor;
        break;
      }
      lists[i].push_back(lines[cursor]);
    }
  }
}

bool IsSettingsText(const std::vector<std::string>& lines) {
  if (lines.size() < 6 + ClassLists::kCount) return false;
  for (std::size_t i = 0; i < 6; ++i) {
    const bool group = i == 1 || i == 2;
    const std::string_view letters = group ? "anpf" : "tf";
    if (lines[i].size() != 1 || letters.find(lines[i][0]) == std::string_view::npos) return false;
  }
  const std::string_view markers[] = {kComponentsMarker, kControlsMarker, kWinControlsMarker};
  std::size_t cursor = 6;
  for (const std::string_view marker : markers) {
    while (cursor < lines.size() && !EqualsNoCase(lines[cursor], marker)) ++cursor;
    if (cursor == lines.size()) return false;
    ++cursor;
  }
  return true;
}

void ReadSettings(const std::string& path, ConversionOptions& options, ClassLists& lists) {
  options.ApplyDefaults();
  lists.Clear();
  std::error_code ec;
  if (fs::status(path, ec).type() == fs::file_type::not_found) {
    for (int i = 0; i < ClassLists::kCount; ++i) LoadDefaultList(i, lists);
    return;
  }
  ApplySettingsLines(ReadSettingsLines(path), options, lists);
}

std::vector<std::string> ReadSettingsLines(const std::string& path) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) throw ESettingsError("Cannot open file " + path);
  return SplitSettingsLines(ScrambleStream(kSettingsKey, bytes));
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
