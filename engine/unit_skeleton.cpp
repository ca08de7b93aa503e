// The unit skeleton around the walk: the form's own line, the class name,
// the declarations and method bodies with their insertion marks, the tail;
// and the local variables of CreateForm1 that stand for long expressions.

#include "engine/conversion_run.h"

namespace lumivex {

// Writes the Pascal unit from top to bottom: the form's object line gives the form name, the host
// is asked for the class name, and the skeleton lines that carry both are appended around the
// statements of WalkFormText. Marks recorded on the way keep places open, so that a declaration
// found later can still go above text already appended. ShortReference writes in both ways, a
// declaration at a mark and an assignment at the end.
void ConversionRun::BuildUnit() {
  // The form's own line.
  if (text_.empty()) Fail("The form text is empty.");
  unit_.SetOrigin(0);
  const std::string_view first = Line(0);
  const ObjectKeywordSpan keyword = FindObjectKeyword(first);
  // In "object Form1: TForm1" the keyword takes 6 characters from 0, so the name begins at 7 and,
  // with the colon at 12, is 5 long.
  const std::size_t name_at = keyword.pos + keyword.length + 1;
  const std::size_t colon = first.find(':');
  if (keyword.length == 0 || ClassifyLine(first) != LineKind::Object || colon < name_at) {
    Fail("The form text does not begin with the form's object line (\"object Name: TClass\").");
  }
  std::string form_name = TrimBlanks(first.substr(name_at, colon - name_at));
  CheckName(0, "form name", form_name);
  if (keyword.inherited) WarnAncestor(0, "The form " + form_name);
  FormName = host_.Options().field_prefix ? "F" + form_name : form_name;
  PushComponent({FormName, TrimBlanks(first.substr(colon + 1)), std::string(), false});
  CurrentTabOrderName = FormName;
  LineIndex = 1;
  depth_ = 1;
  component_fields_.reserve(declarations_.Count());

  // The class name.
  const std::string proposed = "TProc_" + FormName;
  std::optional<std::string> answer = host_.AskClassName(proposed);
  ParsedClass = answer && !answer->empty() ? *answer : proposed;
  CheckName(-1, "class name", ParsedClass);
  host_.ClassChosen(ParsedClass);

  // The skeleton.
  unit_.SetOrigin(kNoOrigin);
  // Must stay the first line appended, since ReplaceFirst rewrites whichever line comes first.
  unit_.Append("unit");
  if (target_ != nullptr) unit_.Append(std::string(kTargetModeLine));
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
  unit_.Append("{  Parsed From: " + BraceCommentText(input_.source_file_name) + "  }");
  unit_.Append("{" + std::string(36, '*') + "}");
  unit_.Append("");
  unit_.Append("Procedure " + ParsedClass + ".CreateForm1;");
  // Nothing is appended between these three marks, so types, constants and variables come out in
  // this order, whichever is inserted first.
  unit_.RecordMark(MarkLocalTypes);
  unit_.RecordMark(MarkLocalConsts);
  unit_.RecordMark(MarkLocalVars);
  unit_.Append("");
  unit_.Append("Begin");
  // CreateNew looks for no form resource, as Create would.
  unit_.Append("  " + FormName + " := TForm.CreateNew(Application);");
  // Follows the creation because a long name makes this append an assignment that reads the form
  // variable; precedes the mark so that lines inserted there can use the local.
  create_owner_ = ShortReference(FormName, "TForm");
  unit_.RecordMark(MarkCreateCalls);
  unit_.Append("  with " + FormName + " do begin");

  WalkFormText();
  order_.AfterBlocks(unit_);

  unit_.SetOrigin(kNoOrigin);
  unit_.Append("");
  tab_orders_.Write(unit_);
  order_.Showing(unit_);
  unit_.SetOrigin(kNoOrigin);
  unit_.Append("end;");
  unit_.Append("");
  unit_.Append("end.");
}

const std::string& ConversionRun::ShortReference(const std::string& expression,
                                                 std::string_view type) {
  // Hands back the argument itself, so the result lives only as long as the caller's string.
  if (expression.size() <= kLongExpression) return expression;
  if (const auto known = short_references_.find(expression); known != short_references_.end()) {
    return known->second;
  }
  // A name that no component of the form has: a local variable would hide it.
  std::string name;
  for (std::size_t n = short_references_.size() + 1;; ++n) {
    name = "_Ref" + std::to_string(n);
    if (!declarations_.Has(name)) break;
  }
  // Pascal allows no empty var section, so the keyword waits for the first variable.
  if (local_vars_pending_) {
    unit_.InsertAtMark(MarkLocalVars, "var");
    local_vars_pending_ = false;
  }
  unit_.InsertPartsAtMark(MarkLocalVars, "  ", name, " : ", type, ";");
  // Appended only on the first request for an expression; later ones get the name alone, so the
  // expression must already have its value here.
  unit_.AppendParts("  ", name, ":= ", expression, ";");
  return short_references_.emplace(expression, std::move(name)).first->second;
}

}  // namespace lumivex
