#include "engine/convert.h"

#include <algorithm>
#include <cctype>
#include <tuple>

#include "engine/conversion_run.h"

namespace lumivex {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\r'; }

}  // namespace

bool ContainsText(std::string_view s, std::string_view what) {
  return s.find(what) != std::string_view::npos;
}

std::size_t FindNoCase(std::string_view s, std::string_view keyword) {
  if (keyword.size() > s.size()) return std::string_view::npos;
  for (std::size_t i = 0; i + keyword.size() <= s.size(); ++i) {
    bool same = true;
    for (std::size_t j = 0; j < keyword.size() && same; ++j) {
      same = std::tolower(static_cast<unsigned char>(s[i + j])) ==
             std::tolower(static_cast<unsigned char>(keyword[j]));
    }
    if (same) return i;
  }
  return std::string_view::npos;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.starts_with(prefix); }

std::string TrimBlanks(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

int Indentation(std::string_view line) {
  int n = 0;
  while (static_cast<std::size_t>(n) < line.size() && IsBlank(line[n])) ++n;
  return n;
}

LineKind ClassifyLine(std::string_view line) {
  if (ContainsText(line, "=")) return LineKind::Property;
  const ObjectKeyword keyword = FindObjectKeyword(line);
  if (keyword.length != 0) {
    if (ContainsText(line, ":")) return LineKind::Object;
    // Only an "object" without a name is a notebook page.
    return keyword.inherited || keyword.is_inline ? LineKind::Other : LineKind::Page;
  }
  const std::string_view rest = line.substr(static_cast<std::size_t>(Indentation(line)));
  if (rest.size() == 3 && FindNoCase(rest, "end") == 0) return LineKind::End;
  return LineKind::Other;
}

ObjectKeyword FindObjectKeyword(std::string_view line) {
  const std::size_t indent = static_cast<std::size_t>(Indentation(line));
  const std::string_view rest = line.substr(indent);
  for (const auto& [word, inherited, is_inline] :
       {std::tuple{std::string_view("object "), false, false},
        std::tuple{std::string_view("inherited "), true, false},
        std::tuple{std::string_view("inline "), false, true}}) {
    if (FindNoCase(rest.substr(0, word.size()), word) == 0) {
      return {indent, word.size() - 1, inherited, is_inline};
    }
  }
  return {};
}

int OpenedValueKind(std::string_view property_line) {
  const std::size_t eq = property_line.find('=');
  if (eq == std::string_view::npos) return 0;
  const std::string value = TrimBlanks(property_line.substr(eq + 1));
  if (value == "(") return kStringList;
  if (value == "{") return kBinaryData;
  if (value == "<") return kCollection;
  return 0;
}

std::string CompanionFileName(const std::string& form_file_name) {
  const std::size_t keep = form_file_name.size() >= 3 ? form_file_name.size() - 3 : 0;
  return form_file_name.substr(0, keep) + "pas";
}

Lines ConvertForm(const ConversionInput& input, ConversionHost& host) {
  ConversionRun run(input, host);
  return run.Run();
}

ConversionRun::ConversionRun(const ConversionInput& input, ConversionHost& host)
    : text_(input.form_text), input_(input), host_(host) {}

void ConversionRun::WarnAncestor() {
  if (ancestor_warned_) return;
  ancestor_warned_ = true;
  host_.Warn("This form inherits from another form: components of the ancestor form that it "
             "does not mention are not created.");
}

void ConversionRun::Fail(const std::string& message) const { throw EConversionError(message); }

Lines ConversionRun::Run() {
  TabOrderList.Clear();
  BuildUnit();
  return unit_.Lines();
}

void ConversionRun::BuildUnit() {
  // The form's own line.
  if (text_.empty()) Fail("The form text is empty.");
  const std::string& first = Line(0);
  const ObjectKeyword keyword = FindObjectKeyword(first);
  const std::size_t name_at = keyword.pos + keyword.length + 1;
  const std::size_t colon = first.find(':');
  if (keyword.length == 0 || ClassifyLine(first) != LineKind::Object || colon < name_at) {
    Fail("The form text does not begin with the form's object line (\"object Name: TClass\").");
  }
  if (keyword.inherited) WarnAncestor();
  std::string form_name = TrimBlanks(first.substr(name_at, colon - name_at));
  FormName = host_.FieldPrefix() ? "F" + form_name : form_name;
  NameStack.push_back(FormName);
  ClassStack.push_back(TrimBlanks(first.substr(colon + 1)));
  FrameStack.push_back(std::string());
  CurrentTabOrder.SetName(FormName);
  LineIndex = 1;
  depth_ = 1;

  // The class name.
  const std::string proposed = "TProc_" + FormName;
  std::optional<std::string> answer = host_.AskClassName(proposed);
  ParsedClass = answer && !answer->empty() ? *answer : proposed;
  host_.ClassNameChosen("&Parsed Class : " + ParsedClass);

  // The skeleton.
  unit_.Append("unit");
  unit_.Append("");
  unit_.Append("interface");
  unit_.Append("");
  CopyUsesClause();
  unit_.Append("");
  unit_.Append("type");
  unit_.Append("");
  unit_.RecordMark(MarkTypes);
  unit_.Append("  " + ParsedClass + " = class");
  unit_.Append("  private");
  unit_.RecordMark(MarkPrivateFields);
  unit_.Append("    procedure CreateForm1;");
  unit_.RecordMark(MarkPrivateMethods);
  unit_.Append("  public");
  unit_.Append("    " + FormName + " : TForm;");
  unit_.RecordMark(MarkPublicFields);
  unit_.Append("    constructor Create;");
  unit_.Append("    destructor Destroy; override;");
  unit_.Append("  end;");
  unit_.Append("");
  unit_.Append("implementation");
  unit_.Append("");
  unit_.Append("constructor " + ParsedClass + ".Create;");
  unit_.Append("begin");
  unit_.Append("  inherited Create;");
  unit_.Append("  CreateForm1;");
  unit_.Append("end;");
  unit_.Append("");
  unit_.Append("destructor " + ParsedClass + ".Destroy;");
  unit_.Append("begin");
  unit_.Append("  " + FormName + ".free;");
  unit_.Append("  inherited Destroy;");
  unit_.Append("end;");
  unit_.RecordMark(MarkMethodBodies);
  unit_.Append("{" + std::string(36, '*') + "}");
  unit_.Append("{  Runtime Form Creation Procedure   } ");
  unit_.Append("{  Parsed From: " + input_.source_file_name + "  }");
  unit_.Append("{" + std::string(36, '*') + "}");
  unit_.Append("");
  unit_.Append("Procedure " + ParsedClass + ".CreateForm1;");
  unit_.RecordMark(MarkLocalTypes);
  unit_.RecordMark(MarkLocalConsts);
  unit_.Append("");
  unit_.Append("Begin");
  unit_.Append("  " + FormName + " := TForm.CreateNew(Application);");
  unit_.RecordMark(MarkCreateCalls);
  unit_.Append("  with " + FormName + " do begin");

  WalkFormText();

  unit_.Append("");
  EmitTabOrders();
  unit_.Append("end;");
  unit_.Append("");
  unit_.Append("end.");
}

}  // namespace lumivex
