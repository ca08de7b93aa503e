// lumivex_make_lists SOURCE OUTPUT: writes the settings file OUTPUT that holds
// the default options and the built-in class lists followed by the classes
// of SOURCE (see shell/lists/modern.txt for its format).

#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

#include "base/ascii.h"
#include "shell/default_lists.h"
#include "shell/settings.h"

namespace {

using lumivex::ClassList;
using lumivex::ClassLists;

// The list a section marker begins, or nullopt when the line is no marker.
std::optional<ClassList> SectionOf(const std::string& line) {
  // Indexed by the value of the ClassList, so the order here must follow the enum.
  static const char* const kMarkers[] = {"(*TComponents*)", "(*TControls*)", "(*TWinControls*)"};
  for (const ClassList list : lumivex::kClassLists) {
    if (line == kMarkers[static_cast<int>(list)]) return list;
  }
  return std::nullopt;
}

// Looks through all three lists, so a class cannot be added to one while it stands in another.
bool Listed(const ClassLists& lists, const std::string& name) {
  for (const ClassList list : lumivex::kClassLists) {
    if (lists.Contains(list, name)) return true;
  }
  return false;
}

// Accepts ASCII letters, digits and underscores, with no digit first and not empty; a line with a
// space, even at its end, is refused.
bool IsClassName(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!letter && !lumivex::IsDigit(c) && c != '_') return false;
  }
  return !lumivex::IsDigit(name.front());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: lumivex_make_lists SOURCE OUTPUT\n";
    return 2;
  }
  const std::string source = argv[1];
  std::ifstream in(source, std::ios::binary);
  if (!in) {
    std::cerr << source << ": cannot be read\n";
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  ClassLists lists;
  // The built-in rows come first, so the source's classes follow them and a class that is built in
  // already is refused as a duplicate.
  lumivex::LoadDefaultLists(lists);
  std::optional<ClassList> section;
  int number = 0;
  for (const std::string& line : lumivex::SplitSettingsLines(text)) {
    // Counts blank and comment lines too, so that the number in a message is the line in the
    // source.
    ++number;
    if (line.empty() || line.front() == '#') continue;
    // Prints the place and the reason and gives the exit code, so a bad line ends the program with
    // `return fail(...)`.
    auto fail = [&](const std::string& why) {
      std::cerr << source << ":" << number << ": " << why << '\n';
      return 1;
    };
    if (const std::optional<ClassList> marker = SectionOf(line)) {
      // Sections must rise strictly: a repeated or earlier one is refused, but one may be left
      // out, such as going from (*TComponents*) straight to (*TWinControls*).
      if (section && *marker <= *section) {
        return fail("the section " + line + " stands out of order");
      }
      section = marker;
      continue;
    }
    if (!section) return fail("a class name before the first section marker");
    if (!IsClassName(line)) return fail("'" + line + "' is no class name");
    if (Listed(lists, line)) return fail(line + " is listed already");
    lists.Append(*section, line);
  }
  try {
    // Reached only when every line was accepted, so a faulty source leaves an existing output file
    // alone.
    lumivex::WriteSettings(argv[2], lumivex::ConversionOptions::Defaults(), lists);
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
    return 1;
  }
  return 0;
}
