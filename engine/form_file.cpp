// Interim reader: text forms only, split at CR LF or LF.
#include "engine/form_file.h"

#include <fstream>
#include <iterator>

namespace lumivex {

Lines FormTextFromBytes(std::string_view bytes) {
  Lines lines;
  std::string current;
  for (char c : bytes) {
    if (c == '\n') {
      // Only a CR right before the LF is dropped; others stay in the line.
      if (!current.empty() && current.back() == '\r') current.pop_back();
      lines.push_back(std::move(current));
      // A moved-from string has no specified content, so it is cleared before reuse.
      current.clear();
    } else {
      current += c;
    }
  }
  // Text ending in a line break adds no empty last item, while a blank line inside it does.
  if (!current.empty()) lines.push_back(std::move(current));
  return lines;
}

void LoadFormFile(const std::string& file_name, Lines& lines) {
  std::ifstream in(file_name, std::ios::binary);
  if (!in) throw EFormFileError("Cannot open file " + file_name);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  lines = FormTextFromBytes(bytes);
}

}  // namespace lumivex
