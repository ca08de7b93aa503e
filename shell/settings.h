#pragma once
// The settings file formswap.dat: the six options and the three class lists
// as scrambled text lines, kept in the program's folder or the user's
// settings folder.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/exception.h"
#include "engine/conversion_options.h"
#include "shell/default_lists.h"

namespace lumivex {

// Raised with the message the user sees: "Cannot open file PATH",
// "Cannot create file PATH" or "List index out of bounds".
class ESettingsError : public Exception {
 public:
  using Exception::Exception;
};

// What a reader of a settings file remarks on and reads past: the line (from
// 1) and what is wrong with it.
struct SettingsRemark {
  int line = 0;
  std::string message;
};
using SettingsRemarks = std::function<void(const SettingsRemark&)>;

// The remark on a last line without a line end: the writer ends every line,
// so the file was cut short, and the line, which may be cut too, is dropped.
inline constexpr std::string_view kCutLineRemark =
    "cut short: the last line has no line end and was dropped";

// The scrambler's key: a key text and the two constants of the keystream.
struct ScrambleKey {
  std::string_view text;  // at most 255 characters; empty: bytes pass unchanged
  int odd_constant;       // 0..255, used for odd blocks
  int even_shift;         // 1..7, used for even blocks
};

// The key of every settings file this program reads and writes.
extern const ScrambleKey kSettingsKey;

// Changes the first byte of every block of 7 bytes by a keystream that
// depends only on the block's position, so a second pass restores the input.
std::string ScrambleStream(const ScrambleKey& key, std::string_view source);

inline constexpr std::string_view kSettingsFileName = "formswap.dat";

// The settings file of the running program: SettingsFilePathFor(AppDir()).
std::string SettingsFilePath();

// formswap.dat in `program_folder` when that folder is writable (a program
// kept in a folder of its own); otherwise, as for an installed program, in the
// user's settings folder lumivex/ ($XDG_CONFIG_HOME or ~/.config on POSIX,
// %APPDATA% on Windows), which is created when missing. When there is neither,
// the program folder's path, so that writing reports the file it could not
// create.
std::string SettingsFilePathFor(const std::string& program_folder);

// The plain lines of a settings file's text: a line ends at CR LF, LF or CR;
// the text ends at its first NUL or Ctrl-Z; a line keeps at most 255 characters.
// A last line without a line end is kept (the files read below drop it).
std::vector<std::string> SplitSettingsLines(std::string_view text);

// The plain text written for `options` and `lists`, every line ended by CR LF.
// A radio group with no item selected is written "f".
std::string SettingsText(const ConversionOptions& options, const ClassLists& lists);

// Replaces `options` by their design state and empties `lists`, then applies
// `lines`. With fewer than six lines the option lines present are applied,
// the lists stay empty, and ESettingsError("List index out of bounds") is
// raised.
void ApplySettingsLines(const std::vector<std::string>& lines, ConversionOptions& options,
                        ClassLists& lists);

// Reads the settings file at `path`, replacing `options` and `lists`:
// - nothing at `path`: the option defaults and the three built-in lists;
// - it cannot be read (a folder in its place included): options in their
//   design state, lists empty, and ESettingsError("Cannot open file " + path);
// - otherwise ApplySettingsLines on its unscrambled lines, which may raise;
//   a last line without a line end is dropped and told to `remarks`
//   (kCutLineRemark), before anything is raised.
void ReadSettings(const std::string& path, ConversionOptions& options, ClassLists& lists,
                  const SettingsRemarks& remarks = {});

// Writes the settings file at `path`. The old file is replaced only once the
// new one is complete on disk; on any failure it stays as it was, no
// temporary file remains, and ESettingsError("Cannot create file " + path) is
// raised.
void WriteSettings(const std::string& path, const ConversionOptions& options,
                   const ClassLists& lists);

// Whether `lines` (unscrambled) are those of a settings file: the six option
// lines hold the letters written for them and the three list markers follow,
// in order. The wizard's own reading does not ask; a file named by the user is
// checked with this before it is used.
bool IsSettingsText(const std::vector<std::string>& lines);

// Whether `lines` begin as those of a settings file: the six option lines
// hold the letters written for them.
bool BeginsSettingsText(const std::vector<std::string>& lines);

// ReadSettings for a file that must be a settings file: its lines are checked
// as IsSettingsText checks them while they are applied, one at a time, so
// only the lines kept are held. False when it is no settings file (`options`
// and `lists` are then as after a failed ReadSettings); raises as
// ReadSettingsLines when it cannot be read. Remarks as ReadSettings, where
// the file begins as a settings file does (BeginsSettingsText).
bool ReadCheckedSettings(const std::string& path, ConversionOptions& options, ClassLists& lists,
                         const SettingsRemarks& remarks = {});

// The unscrambled lines of the file at `path`, as ReadSettings sees them
// (remarks included). Raises ESettingsError("Cannot open file " + path) when it
// cannot be read, also when there is no file.
std::vector<std::string> ReadSettingsLines(const std::string& path,
                                           const SettingsRemarks& remarks = {});

}  // namespace lumivex
