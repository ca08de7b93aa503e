// Pages of TNotebook and TTabbedNotebook, created by caption.

#include "engine/conversion_run.h"
#include "engine/pascal_syntax.h"

namespace lumivex {

namespace {

struct PageFlavour {
  const char* function;  // as declared
  const char* call;      // as called in page expressions
  const char* notebook;
  const char* page;
};

constexpr PageFlavour kNotebookPages{"NameToPage", "NametoPage", "TNotebook", "TPage"};
constexpr PageFlavour kTabbedPages{"TabNameToPage", "TabNametoPage", "TTabbedNotebook", "TTabPage"};

std::string Signature(const PageFlavour& f, const std::string& owner) {
  return std::string("function ") + owner + f.function + "( NB: " + f.notebook +
         "; S : string): " + f.page + ";";
}

}  // namespace

void ConversionRun::CreateNotebookPage() {
  const std::string_view line = Line(LineIndex);
  const ObjectKeywordSpan keyword = FindObjectKeyword(line);
  const std::string page_class = TrimBlanks(line.substr(keyword.pos + keyword.length));
  const bool tabbed = ContainsText(page_class, "Tab");

  // The page's own property lines stand before its first child or its end
  // line; its caption is the one named Caption among them, and none of them
  // is written. A caption that is no string would be code in the unit.
  PageCaption = "''";
  int i = LineIndex + 1;
  bool caption_found = false;
  while (i < LineCount() && ClassifyLine(Line(i)) == LineKind::Property) {
    const std::string_view prop = Line(i);
    const std::size_t eq = prop.find('=');
    if (!caption_found && Trimmed(prop.substr(0, eq)) == "Caption") {
      caption_found = true;
      const std::string_view value = Trimmed(prop.substr(eq + 1));
      if (IsStringExpression(value)) {
        PageCaption = std::string(value);
      } else {
        Warn(i, "The caption of the page in line " + std::to_string(LineIndex + 1) + " of " +
                    CurrentNotebook + " is no string; the page was given the caption ''.");
      }
    }
    if (const ValueKind kind = OpenedValueKind(prop); kind != ValueKind::None) {
      i = value_ends_.End(i, kind);
    }
    ++i;
  }
  LineIndex = i;

  const PageFlavour& f = tabbed ? kTabbedPages : kNotebookPages;
  const std::string notebook =
      ShortReference(CurrentNotebook, tabbed ? "TTabbedNotebook" : "TNotebook");
  if (FirstPage) {
    unit_.Append("  " + notebook + ".Pages[0]:= " + PageCaption + ";");
    FirstPage = false;
  } else {
    unit_.Append("  " + notebook + ".Pages.Add(" + PageCaption + ");");
  }
  // The page's caption is in the unit once more for each child: a long one
  // stands in a local variable.
  const std::string expression = std::string(f.call) + "(" + notebook + " , " + PageCaption + ")";
  PushComponent(
      {PageCaption.size() > kLongExpression ? ShortReference(expression, f.page) : expression,
       page_class, std::string(), false});

  bool& pending = tabbed ? TabNameToPagePending : NameToPagePending;
  if (!pending) return;
  pending = false;
  const std::string page = f.page;
  unit_.InsertAtMark(MarkPrivateMethods, "    " + Signature(f, ""));
  for (const std::string& body : {
           std::string(),
           Signature(f, ParsedClass + "."),
           std::string("var"),
           std::string("  x        : smallint;"),
           std::string("begin"),
           std::string("  result:= nil;"),
           std::string("  for x:= 0 to NB.ComponentCount -1 do"),
           "    if NB.Components[x] is " + page + " then",
           "      if ((NB.Components[x] as " + page + ").Caption = S) and",
           "         ((NB.Components[x] as " + page + ").Parent = NB) then",
           "        result:= (NB.Components[x] as " + page + ");",
           std::string("end;"),
           std::string(),
       }) {
    unit_.InsertAtMark(MarkMethodBodies, body);
  }
}

}  // namespace lumivex
