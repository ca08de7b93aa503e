/*
 * Keeps a short list of form paths in a text file: read into a vector, changed as a value by
 * WithRecentForm and written back whole.
 */
#include "wizard/recent_forms.h"

#include <algorithm>
#include <fstream>

#include "platform/atomic_file.h"
#include "platform/paths.h"

namespace lumivex::wizard {

std::string RecentFormsFilePath(const std::string& settings_file) {
  // Cutting off just the file name keeps the separator: "conf/formswap.dat" gives "conf/".
  const std::string folder =
      settings_file.substr(0, settings_file.size() - FileNameOf(settings_file).size());
  return folder + std::string(kRecentFormsFileName);
}

std::vector<std::string> ReadRecentForms(const std::string& path) {
  std::vector<std::string> forms;
  std::ifstream in(PathOf(path), std::ios::binary);
  std::string line;
  // The limit counts forms kept, not lines read, so blank and repeated lines use up no place.
  while (forms.size() < kRecentFormsKept && std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && std::find(forms.begin(), forms.end(), line) == forms.end()) {
      forms.push_back(line);
    }
  }
  return forms;
}

std::vector<std::string> WithRecentForm(std::vector<std::string> forms, const std::string& form) {
  if (form.empty() || form.find_first_of("\r\n") != std::string::npos) return forms;
  // Erased before the insertion, so a form already listed moves to the front and pushes no other
  // out; a new one on a full list drops the oldest.
  std::erase(forms, form);
  forms.insert(forms.begin(), form);
  if (forms.size() > kRecentFormsKept) forms.resize(kRecentFormsKept);
  return forms;
}

void WriteRecentForms(const std::string& path, const std::vector<std::string>& forms) {
  std::string bytes;
  for (const std::string& form : forms) bytes += form + '\n';
  WriteFileAtomically(path, bytes);
}

}  // namespace lumivex::wizard
