#pragma once
// What a conversion run is given, and the errors it raises.

#include <optional>
#include <string>
#include <vector>

#include "base/exception.h"
#include "base/text_lines.h"

namespace lumivex {

// A conversion that cannot go on (malformed form text, a value that cannot be
// read). Container errors pass through as their own exceptions.
// `Line()` is the form text line the error is about (0-based), or -1; the
// message then begins "Line N: " and `Text()` is the rest.
class EConversionError : public Exception {
 public:
  explicit EConversionError(const std::string& text, int line = -1)
      : Exception(line >= 0 ? "Line " + std::to_string(line + 1) + ": " + text : text),
        text_(text),
        line_(line) {}
  const std::string& Text() const { return text_; }
  int Line() const { return line_; }

 private:
  std::string text_;
  int line_;
};

// A generated line that is not one the converter writes: a fault of the
// converter, found before anything is written.
class EUnitCheckError : public EConversionError {
 public:
  using EConversionError::EConversionError;
};

struct ConversionInput {
  TextLines form_text;           // the text form, one line per item
  std::string source_file_name;  // written into the banner as given
  // The companion unit whose uses clause is copied; nullopt: none is wanted.
  std::optional<std::string> companion_file;
};

}  // namespace lumivex
