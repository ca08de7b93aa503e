// Completion scripts for bash, zsh and fish, made from the option table.

#include <string>

#include "cli/flags.h"

namespace lumivex {
namespace {

// Puts one space between words and none at the ends, so an empty list gives an empty string.
std::string Joined(const std::vector<std::string_view>& words) {
  std::string text;
  for (const std::string_view word : words) {
    if (!text.empty()) text += ' ';
    text += word;
  }
  return text;
}

// Single quotes for a shell word (the help has apostrophes).
std::string ShellQuoted(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\'') {
      // A single-quoted shell word cannot hold an apostrophe, so the quote is closed, an escaped
      // apostrophe added and the quote reopened: don't becomes 'don'\''t'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

// The help up to its first comma, semicolon or parenthesis: a short description.
std::string Summary(std::string_view help) {
  // Without any of these marks the search gives npos, and substr then keeps the whole text.
  // "Output folder (must exist)" is cut to "Output folder ", and the loop below drops the trailing
  // space.
  const std::size_t end = help.find_first_of(",;(");
  std::string summary(help.substr(0, end));
  while (!summary.empty() && summary.back() == ' ') summary.pop_back();
  return summary;
}

// Builds two pieces from the table: the words offered after a dash, and the case branches that
// complete the value of the option before the cursor.
std::string Bash() {
  std::string words, cases;
  for (const OptionSpec& spec : OptionTable()) {
    std::string names = std::string("--") + spec.long_name;
    // Both spellings share one case pattern, such as -o|--output.
    if (spec.short_name != 0) names = std::string("-") + spec.short_name + "|" + names;
    words += (words.empty() ? "" : " ") + std::string("--") + spec.long_name;
    if (spec.short_name != 0) words += std::string(" -") + spec.short_name;
    // Options without a value are already in the word list but get no branch, so the word after
    // them is completed as usual.
    if (spec.value == nullptr) continue;
    std::string action;
    switch (spec.kind) {
      case CompletedValue::Word:
        // A bare return offers nothing, which also keeps form files from being suggested where a
        // free word is expected.
        action = spec.choices.empty() ? "return"
                                      : "COMPREPLY=($(compgen -W '" + Joined(spec.choices) +
                                            "' -- \"$cur\")); return";
        break;
      case CompletedValue::Folder:
        action = "COMPREPLY=($(compgen -d -- \"$cur\")); return";
        break;
      case CompletedValue::File:
      case CompletedValue::FileOrFolder:
        action = "COMPREPLY=($(compgen -f -- \"$cur\")); return";
        break;
      case CompletedValue::Number:
      case CompletedValue::None:
        action = "return";
        break;
    }
    cases += "    " + names + ") " + action + " ;;\n";
  }
  // The case on the previous word runs first, so an option's value is completed as such even when
  // it begins with a dash. The leading ! in the -X filter drops names that do not match, leaving
  // .dfm and .lfm files in any letter case; folders are added so that paths can be followed.
  return "# bash completion for lumivex-convert, made by lumivex-convert --completion bash\n"
         "_lumivex_convert() {\n"
         "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
         "  case $prev in\n" +
         cases +
         "  esac\n"
         "  if [[ $cur == -* ]]; then\n"
         "    COMPREPLY=($(compgen -W '" +
         words +
         "' -- \"$cur\"))\n"
         "    return\n"
         "  fi\n"
         "  COMPREPLY=($(compgen -f -X '!*.[dDlL][fF][mM]' -- \"$cur\") "
         "$(compgen -d -- \"$cur\"))\n"
         "}\n"
         "complete -o filenames -F _lumivex_convert lumivex-convert\n";
}

std::string Zsh() {
  std::string specs;
  for (const OptionSpec& spec : OptionTable()) {
    std::string description = Summary(spec.help);
    // Brackets and colons delimit the parts of an _arguments spec, so they are taken out of the
    // description. The position stays put after an erase because the next character moves into it:
    // "[]x" loses both brackets and becomes "x".
    for (std::size_t at = 0; (at = description.find_first_of("[]:'", at)) != std::string::npos;) {
      description.erase(at, 1);
    }
    std::string action;
    if (spec.value != nullptr) {
      std::string what = std::string(":") + spec.value + ":";
      switch (spec.kind) {
        case CompletedValue::Word:
          // Choices become a parenthesised list such as (a b). A single space as the action shows
          // the value's name but offers no matches.
          action = what + (spec.choices.empty() ? " " : "(" + Joined(spec.choices) + ")");
          break;
        case CompletedValue::Folder:
          action = what + "_files -/";
          break;
        case CompletedValue::File:
        case CompletedValue::FileOrFolder:
          action = what + "_files";
          break;
        case CompletedValue::Number:
        case CompletedValue::None:
          action = what + " ";
          break;
      }
    }
    const std::string body = "[" + description + "]" + action;
    if (spec.short_name != 0) {
      // The list in parentheses stops either spelling from being offered once one has been used. A
      // short and a long name give two specs, for example '(-o --output)-o[Output
      // folder]:DIR:_files -/' and the same with --output after the list.
      const std::string both = std::string("(-") + spec.short_name + " --" + spec.long_name + ")";
      specs += "  " + ShellQuoted(both + "-" + spec.short_name + body) + " \\\n";
      specs += "  " + ShellQuoted(both + "--" + spec.long_name + body) + " \\\n";
    } else {
      specs += "  " + ShellQuoted(std::string("--") + spec.long_name + body) + " \\\n";
    }
  }
  // Each spec ends in a backslash, so the command runs on to the closing line, which completes the
  // remaining arguments as form files.
  return "#compdef lumivex-convert\n"
         "# zsh completion for lumivex-convert, made by lumivex-convert --completion zsh\n"
         "_arguments -s \\\n" +
         specs + "  '*:form file:_files -g \"*.(dfm|DFM|lfm|LFM)(-.)\"'\n";
}

std::string Fish() {
  std::string lines =
      "# fish completion for lumivex-convert, made by lumivex-convert --completion fish\n"
      "complete -c lumivex-convert -k -f -a '(__fish_complete_suffix .dfm; "
      "__fish_complete_suffix .lfm)'\n";
  for (const OptionSpec& spec : OptionTable()) {
    std::string line = "complete -c lumivex-convert";
    if (spec.short_name != 0) line += std::string(" -s ") + spec.short_name;
    line += std::string(" -l ") + spec.long_name;
    if (spec.value != nullptr) {
      line += " -r";
      // Choices are tested before the kind, so an option that has them gets exactly that list
      // here, whereas the other two shells use them only for the Word kind.
      if (!spec.choices.empty()) {
        line += " -f -a " + ShellQuoted(Joined(spec.choices));
      } else if (spec.kind == CompletedValue::Word || spec.kind == CompletedValue::Number) {
        line += " -f";
      } else {
        // The first complete line turns file names off with -f; -F brings them back for this
        // option's value. Folder values take this path too, so files are offered along with
        // folders.
        line += " -F";
      }
    }
    line += " -d " + ShellQuoted(Summary(spec.help));
    lines += line + "\n";
  }
  return lines;
}

}  // namespace

std::string CompletionScript(CompletionShell shell) {
  switch (shell) {
    case CompletionShell::Bash:
      return Bash();
    case CompletionShell::Zsh:
      return Zsh();
    case CompletionShell::Fish:
      return Fish();
  }
  // Reached only by a value that is none of the three enumerators; the script is then empty.
  return std::string();
}

}  // namespace lumivex
