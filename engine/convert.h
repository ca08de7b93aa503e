#pragma once
// One conversion run: form text in, unit text out.

#include <optional>
#include <string>
#include <vector>

#include "base/exception.h"
#include "base/text_lines.h"
#include "engine/conversion_host.h"
#include "engine/unit_text.h"

namespace lumivex {

using Lines = std::vector<std::string>;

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

// Runs one conversion and returns the lines of the generated unit (the first
// line is "unit"). Raises on failure; nothing partial is returned.
Lines ConvertForm(const ConversionInput& input, ConversionHost& host);

// The same run, its unit kept as written: lines in a few buffers, binary values
// read from `input`'s form text when the unit is written (so `input` must
// outlive the result).
UnitText ConvertFormUnit(const ConversionInput& input, ConversionHost& host);

}  // namespace lumivex
