// Every real-world form of the shared corpus loads and converts to a unit made
// of whole statements in balanced blocks. Skips when the corpus is absent.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "base/text_lines.h"
#include "formfile/form_file.h"
#include "scripted_host.h"
#include "unit_check.h"

namespace lumivex::testing {
namespace {

namespace fs = std::filesystem;

// The first component of a field or action class that gets a Parent, or "".
// Both are attached to their holder by another property.
std::string ParentOfNonControl(const Lines& unit) {
  std::map<std::string, std::string> classes;  // by name, from the declarations
  std::string current;
  for (const std::string& line : unit) {
    if (line.starts_with("    ") && line.ends_with(";") && line.find(" : ") != std::string::npos &&
        line.find('(') == std::string::npos) {
      const std::size_t colon = line.find(" : ");
      classes[line.substr(4, colon - 4)] = line.substr(colon + 3, line.size() - colon - 4);
    } else if (line.starts_with("  with ") && line.ends_with(" do begin")) {
      current = line.substr(7, line.size() - 16);
    } else if (line.starts_with("    Parent:= ")) {
      const std::string& cls = classes[current];
      if (cls.ends_with("Field") || cls == "TAction") return current + " : " + cls;
    }
  }
  return "";
}

TEST(Corpus, EveryFormConvertsToWholeStatements) {
  const char* env = std::getenv("LUMIVEX_CORPUS_DIR");  // overrides the folder beside the checkout
  const fs::path dir = env ? env : LUMIVEX_CORPUS_DIR;
  if (!fs::is_directory(dir)) GTEST_SKIP() << "no corpus at " << dir;
  int converted = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".dfm") continue;
    const std::string name = entry.path().filename().string();
    Lines text;
    if (name == "dcp_ExFF2SimplePlannerU1.dfm") {  // damaged in its repository
      EXPECT_THROW(LoadFormFile(entry.path().string(), text), EFormFileError);
      continue;
    }
    ASSERT_NO_THROW(LoadFormFile(entry.path().string(), text)) << name;
    for (int run = 0; run < 3; ++run) {
      const bool field = run == 1, from_form = run == 2;
      ScriptedHost host;
      host.options.field_prefix = field;
      host.options.events_commented = !field;
      // Every class unlisted: every component gets a Parent, or is decided
      // from its object.
      host.lists = {};
      host.options.unlisted_from_form = from_form;
      Lines unit;
      try {
        unit = Convert(text, host, std::nullopt, name);
      } catch (const std::exception& e) {
        ADD_FAILURE() << name << ": " << e.what();
        continue;
      }
      EXPECT_EQ(CheckCreateForm1(unit), "") << name;
      EXPECT_EQ(CheckUnitText(unit, "Pwned"), "") << name;
      // What the converter writes is these lines, each ended by CR LF.
      ConversionInput input;
      input.form_text = text;
      input.source_file_name = name;
      ScriptedHost again;
      again.options = host.options;
      again.lists = {};  // the same lists as the first run began with
      std::string written;
      ConvertFormUnit(input, again).Write(input.form_text, [&written](std::string_view piece) {
        written += piece;
      });
      EXPECT_TRUE(written == CrLfText(unit)) << name;
      if (from_form) {
        EXPECT_EQ(ParentOfNonControl(unit), "") << name;
      }
      if (name == "zsc_fmain.dfm") {  // a string list three parts deep
        EXPECT_TRUE(std::any_of(unit.begin(), unit.end(), [](const std::string& line) {
          return line.starts_with("    Properties.Items.add(");
        }));
      }
    }
    ++converted;
  }
  EXPECT_GE(converted, 60);
}

}  // namespace
}  // namespace lumivex::testing
