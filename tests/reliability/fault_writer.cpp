// Writes one of two versions of a file the way the programs do, for the
// fault injection tests: "fault_writer atomic|settings|wizard-unit|recent-forms
// PATH VARIANT" (the last two where the wizard is built). Prints the error and
// exits 1 when the write fails.

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "shell/settings.h"
#ifdef LUMIVEX_WITH_WIZARD
#include "wizard/recent_forms.h"
#include "wizard/unit_file.h"
#endif

namespace {

// A quarter of a megabyte, so that a kill often lands during the write.
std::string Payload(int variant) {
  const std::string piece = variant == 0 ? "old bytes of the file\r\n" : "new bytes, other size\n";
  std::string bytes;
  while (bytes.size() < (256u << 10)) bytes += piece;
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: fault_writer atomic|settings PATH VARIANT\n");
    return 2;
  }
  lumivex::RemoveTemporaryFilesOnSignals();  // as the programs do
  const std::string kind = argv[1], path = argv[2];
  const int variant = std::stoi(argv[3]);
  try {
    if (kind == "atomic") {
      lumivex::WriteFileAtomically(path, Payload(variant));
    } else if (kind == "settings") {
      lumivex::ConversionOptions options;
      options.field_prefix = variant != 0;
      lumivex::ClassLists lists;
      lumivex::LoadDefaultLists(lists);
      for (int i = 0; i < 20000 + variant; ++i)
        lists[lumivex::kClassLists[i % 3]].push_back("TClass" + std::to_string(i));
      lumivex::WriteSettings(path, options, lists);
#ifdef LUMIVEX_WITH_WIZARD
    } else if (kind == "wizard-unit") {
      std::vector<std::string> lines{"unit unit1;", ""};
      for (int i = 0; i < 20000 + variant; ++i) lines.push_back("  Memo1.Lines.add('line');");
      lumivex::wizard::WriteUnitFile(path, lines);
    } else if (kind == "recent-forms") {
      std::vector<std::string> forms;
      for (int i = 0; i < 10; ++i) {
        forms.push_back("/home/user/projects/forms/" + std::string(200, variant == 0 ? 'a' : 'b') +
                        std::to_string(i) + ".dfm");
      }
      lumivex::wizard::WriteRecentForms(path, forms);
#endif
    } else {
      std::fprintf(stderr, "unknown writer %s\n", kind.c_str());
      return 2;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
