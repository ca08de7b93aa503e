/*
 * Decides from the characters alone whether a piece of form text has the shape of a Pascal string
 * expression or a number, and whether a name stands in one of two fixed word lists.
 * IsStringExpression walks its text from left to right and lets StringPieceEnd measure each quoted
 * string or character code, so one malformed piece refuses the whole text. IsCallableName and
 * IsGlobalName share InTable, which looks only at the words of the name's first letter through
 * index arrays built at compile time. Nothing here changes after compilation, so the functions can
 * be called in whatever order; CreateNotebookPage, for one, copies a caption into the unit only
 * after IsStringExpression has accepted it.
 */
#include "engine/pascal_syntax.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/ascii.h"
#include "base/number_syntax.h"

namespace lumivex {

namespace {

// Space and tab only. A carriage return or line feed is no blank, so between two pieces it reaches
// StringPieceEnd and the expression is refused instead of running over two lines.
bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Where the words of each first letter begin in `words` (lower case, sorted):
// those of letter k are [starts[k], starts[k + 1]).
template <std::size_t N>
constexpr std::array<std::size_t, 27> LetterStarts(const std::array<std::string_view, N>& words) {
  // Twenty-seven entries for twenty-six letters: the extra one closes the range of "z", so a
  // reader can use starts[k + 1] for the last letter without a special case.
  std::array<std::size_t, 27> starts{};
  std::size_t i = 0;
  for (std::size_t k = 0; k < 26; ++k) {
    // i is never set back, so one pass serves the 26 letters, provided the words are sorted. A
    // letter without words gets the same start as the next one, an empty range: in kGlobals "b"
    // gives starts[1] = 1 and "c" starts[2] = 1, while the two words with "c" bring starts[3] to
    // 3.
    starts[k] = i;
    while (i < N && static_cast<std::size_t>(words[i][0] - 'a') == k) ++i;
  }
  // i gets to N only if each word was taken in its letter's turn. A word that begins with
  // something other than "a" to "z", or that stands after a word of a later letter, holds i where
  // it is, and this entry stays below N. The assertion on entry 26 further down relies on that.
  starts[26] = i;
  return starts;
}

// Whether `name`, in any letter case, is one of `words`: only the words of
// its first letter and length are compared.
template <std::size_t N>
bool InTable(std::string_view name, const std::array<std::string_view, N>& words,
             const std::array<std::size_t, 27>& starts) {
  // An empty name has no first character to read, so it has to leave before name[0]; it counts as
  // not listed.
  if (name.empty()) return false;
  const unsigned char first = AsciiLower(name[0]);
  // Names that begin with "_", a digit or a byte outside ASCII end here. The test also keeps k
  // within 0 to 25, without which starts[k + 1] could read past the array.
  if (first < 'a' || first > 'z') return false;
  const std::size_t k = first - 'a';
  // For "Self" in kGlobals k is 18 and the range is [8, 13): screen, self, stdctrls, system,
  // sysutils. Only "self" has four letters, so it is the one word compared in full.
  for (std::size_t i = starts[k]; i < starts[k + 1]; ++i) {
    if (words[i].size() == name.size() && EqualsNoCase(words[i], name)) return true;
  }
  return false;
}

// Routines without parameters that components, forms, the application and
// the runtime library offer: named as a value they run.
constexpr std::array<std::string_view, 153> kCallables = {"abort",
                                                          "activate",
                                                          "afterconstruction",
                                                          "append",
                                                          "applyupdates",
                                                          "arrange",
                                                          "arrangeicons",
                                                          "beep",
                                                          "beforedestruction",
                                                          "begintrans",
                                                          "beginupdate",
                                                          "bringtofront",
                                                          "cancel",
                                                          "cancelupdates",
                                                          "canfocus",
                                                          "cascade",
                                                          "checkbrowsemode",
                                                          "classinfo",
                                                          "classname",
                                                          "classparent",
                                                          "classtype",
                                                          "cleanupinstance",
                                                          "clear",
                                                          "clearselection",
                                                          "close",
                                                          "closequery",
                                                          "commit",
                                                          "committrans",
                                                          "connect",
                                                          "copytoclipboard",
                                                          "create",
                                                          "createhandle",
                                                          "createwnd",
                                                          "cuttoclipboard",
                                                          "date",
                                                          "deactivate",
                                                          "debugbreak",
                                                          "defocuscontrol",
                                                          "delete",
                                                          "destroy",
                                                          "destroycomponents",
                                                          "destroyhandle",
                                                          "destroying",
                                                          "destroywnd",
                                                          "disablealign",
                                                          "disablecontrols",
                                                          "disconnect",
                                                          "dock",
                                                          "edit",
                                                          "enablealign",
                                                          "enablecontrols",
                                                          "endupdate",
                                                          "execproc",
                                                          "execsql",
                                                          "execute",
                                                          "exit",
                                                          "exitprocess",
                                                          "first",
                                                          "flush",
                                                          "focused",
                                                          "free",
                                                          "freeinstance",
                                                          "getactivewindow",
                                                          "getcapture",
                                                          "getcommandline",
                                                          "getcurrentdir",
                                                          "getcurrentprocess",
                                                          "getcurrentprocessid",
                                                          "getcurrentthread",
                                                          "getcurrentthreadid",
                                                          "getdesktopwindow",
                                                          "getfocus",
                                                          "getforegroundwindow",
                                                          "getformimage",
                                                          "gethashcode",
                                                          "getlasterror",
                                                          "getmessagetime",
                                                          "getparentcomponent",
                                                          "getprocessid",
                                                          "gettextlen",
                                                          "gettickcount",
                                                          "gettickcount64",
                                                          "getversion",
                                                          "halt",
                                                          "handleallocated",
                                                          "handleexception",
                                                          "handlemessage",
                                                          "handleneeded",
                                                          "hasparent",
                                                          "hide",
                                                          "idle",
                                                          "initialize",
                                                          "initiateaction",
                                                          "insert",
                                                          "instancesize",
                                                          "invalidate",
                                                          "ioresult",
                                                          "isdebuggerpresent",
                                                          "last",
                                                          "loaded",
                                                          "minimize",
                                                          "newinstance",
                                                          "next",
                                                          "now",
                                                          "open",
                                                          "paramcount",
                                                          "pastefromclipboard",
                                                          "play",
                                                          "post",
                                                          "prepare",
                                                          "preview",
                                                          "previous",
                                                          "print",
                                                          "prior",
                                                          "processmessages",
                                                          "random",
                                                          "randomize",
                                                          "readln",
                                                          "realign",
                                                          "recreatewnd",
                                                          "refresh",
                                                          "release",
                                                          "releasecapture",
                                                          "removefreenotifications",
                                                          "repaint",
                                                          "reset",
                                                          "restore",
                                                          "resume",
                                                          "rewrite",
                                                          "rollback",
                                                          "rollbacktrans",
                                                          "run",
                                                          "scrollinview",
                                                          "selectall",
                                                          "selectfirst",
                                                          "sendtoback",
                                                          "setfocus",
                                                          "show",
                                                          "showexception",
                                                          "showmodal",
                                                          "start",
                                                          "starttransaction",
                                                          "stop",
                                                          "suspend",
                                                          "terminate",
                                                          "tile",
                                                          "time",
                                                          "tostring",
                                                          "undo",
                                                          "unprepare",
                                                          "update",
                                                          "updaterecord",
                                                          "writeln"};

// A new word goes in lower case at its sorted place, and the size in the type goes up with it.
// Left too small, the size does not compile; too large, it leaves empty entries at the end, which
// the sort check refuses. The same holds for kCallables.
constexpr std::array<std::string_view, 16> kGlobals = {
    "application", "classes",  "clipboard", "dialogs", "exceptobject", "forms",
    "graphics",    "result",   "screen",    "self",    "stdctrls",     "system",
    "sysutils",    "variants", "windows",   "wintypes"};

// A quoted string or a character code at text[i]; its end, or npos.
std::size_t StringPieceEnd(std::string_view text, std::size_t i) {
  // The caller must pass i below text.size(), since text[i] is read unchecked. The end returned is
  // one past the piece, so it is greater than i.
  if (text[i] == '\'') {
    // Each quote found either closes the string or is the first of a doubled pair, in which case
    // the search resumes behind both. In 'it''s' the quote at 3 is followed by another at 4, the
    // search goes on from 5, finds the quote at 6 and the result is 7. For '' the quote at 1
    // closes at once and the result is 2.
    for (std::size_t j = text.find('\'', i + 1); j != std::string_view::npos;
         j = text.find('\'', j + 2)) {
      if (j + 1 < text.size() && text[j + 1] == '\'') continue;  // a doubled quote
      return j + 1;
    }
    // The quotes ran out before one closed the string, as in 'abc or in ''' where the last two
    // count as a doubled quote.
    return std::string_view::npos;
  }
  // Whatever is neither a quote nor "#" begins no piece. This is where names, digits, brackets and
  // other code in a value are turned down.
  if (text[i] != '#') return std::string_view::npos;
  std::size_t j = i + 1;
  const bool hex = j < text.size() && text[j] == '$';
  if (hex) ++j;
  // Remembers where the digits should start, behind "#" or "#$", so that a code without digits can
  // be told from a complete one.
  const std::size_t digits = j;
  while (j < text.size() && (hex ? HexDigitValue(text[j]) >= 0 : IsDigit(text[j]))) ++j;
  // "#13" gives 3 and "#$0D" gives 4, while "#" and "#$" alone give npos. The scan stops at the
  // first character that is no digit, so "#13x" still gives 3 here, and the caller refuses the "x"
  // in its next round.
  return j > digits ? j : std::string_view::npos;
}

// LetterStarts goes through the words once and relies on their order. A word out of its letter's
// place would lie outside the range that InTable searches and would not be found, so a wrong order
// stops the build.
static_assert(std::is_sorted(kCallables.begin(), kCallables.end()));
static_assert(std::is_sorted(kGlobals.begin(), kGlobals.end()));
constexpr auto kCallableStarts = LetterStarts(kCallables);
constexpr auto kGlobalStarts = LetterStarts(kGlobals);
// Every word starts with a lower-case letter: each is in its letter's range.
static_assert(kCallableStarts[26] == kCallables.size() && kGlobalStarts[26] == kGlobals.size());

}  // namespace

// Two states drive the scan: operand tells whether a piece may come next, and the character before
// i tells whether two pieces touch. The text is refused at the first character that fits neither,
// so a path, a call or a ";" outside the quotes does not pass, while the same characters inside
// quotes are plain content.
bool IsStringExpression(std::string_view text) {
  std::size_t i = 0;
  bool operand = true;  // a piece may (or, after "+", must) follow
  bool any = false;
  while (i < text.size()) {
    if (IsBlank(text[i])) {
      ++i;
      continue;
    }
    if (text[i] == '+') {
      // A "+" needs a finished piece on its left. This refuses a leading "+", as operand starts
      // out true, and a second one in 'a' + + 'b'.
      if (operand) return false;
      operand = true;
      ++i;
      continue;
    }
    // After 'a' in 'a' 'b' the next character is a blank, so operand is false; at the second quote
    // the character before it is that blank, and the text is refused. After a "+" operand is true,
    // so blanks before the next piece do no harm. A stray character that touches a piece, as in
    // 'a'x, passes this test and fails in StringPieceEnd.
    if (!operand && (i == 0 || IsBlank(text[i - 1]))) return false;  // 'a' 'b'
    const std::size_t end = StringPieceEnd(text, i);
    if (end == std::string_view::npos) return false;
    // The end lies beyond i, so each round moves forward and the loop ends.
    i = end;
    any = true;
    // Pieces that touch form one string: 'a'#13'b'.
    operand = i < text.size() && (text[i] == '\'' || text[i] == '#');
  }
  // An operand still awaited means a "+" with nothing behind it, as in 'a' +. Empty text and text
  // of blanks alone hold no piece and are refused as well.
  return any && !operand;
}

// The whole text must be the number: blanks around it are not skipped here, so a caller trims
// first.
bool IsNumberValue(std::string_view text) {
  if (text.starts_with('$')) {
    text.remove_prefix(1);
    // all_of is true for an empty range, so without the first test a lone "$" would pass as a
    // number. "$1F" is tested as "1F"; "$1G" fails on the "G".
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return HexDigitValue(c) >= 0; });
  }
  const DecimalPrefix number = ScanDecimal(text);
  // The scanned length must cover the text, so that a number followed by something else is no
  // value. The test against 0 is for empty text, where a length of 0 would equal the size.
  return number.length != 0 && number.length == text.size();
}

// Takes one name, not a path: no listed word contains a full stop, so "Form1.Close" is not found
// although "Close" is. A caller with a path has to ask for its parts.
bool IsCallableName(std::string_view name) {
  return InTable(name, kCallables, kCallableStarts);
}

// Matches a whole word only: "Screen" is found, "Screen1" is not, as its length differs from that
// of each listed word with the same first letter that it could equal.
bool IsGlobalName(std::string_view name) {
  return InTable(name, kGlobals, kGlobalStarts);
}

}  // namespace lumivex
