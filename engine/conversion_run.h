#pragma once
// The state and steps of one conversion run (internal to the engine).

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/conversion_host.h"
#include "engine/conversion_input.h"
#include "engine/declarations.h"
#include "engine/line_kind.h"
#include "engine/line_text.h"
#include "engine/name_map.h"
#include "engine/statement_check.h"
#include "engine/statement_order.h"
#include "engine/tab_order.h"
#include "engine/target_table.h"
#include "engine/unit_text.h"
#include "engine/value_end.h"

namespace lumivex {

// A component whose block is open.
struct OpenComponent {
  std::string name;  // how statements reach it: a field, a path, a page's expression
  std::string class_name;
  std::string frame;       // the inline frame its inherited components are reached through
  bool no_parent = false;  // it cannot be a parent (non-visual, an action list)
};

class ConversionRun {
 public:
  ConversionRun(const ConversionInput& input, ConversionHost& host);
  UnitText Run();

 private:
  // Longer expressions that the unit would repeat are written once: in a local
  // variable, or as the subject of a with block.
  static constexpr std::size_t kLongExpression = 40;
  // Collections nested deeper than this indent their items no further.
  static constexpr std::size_t kIndentedCollections = 6;

  // Skeleton and order of the run.
  void BuildUnit();
  // The first pass over the form text: fails on the first line that
  // UnsafeLineText refuses, and finds the declarations of the object lines.
  void CheckFormText();
  // Fails for the line `line` unless NameFault lets `name` through; `what`
  // says what it names.
  void CheckName(int line, std::string_view what, std::string_view name, bool dotted = false) const;
  // `expression` itself when it is short; else a local variable of
  // CreateForm1 of `type` that is set to it once, here, and stands for it from
  // then on (the run keeps its name).
  const std::string& ShortReference(const std::string& expression, std::string_view type);
  // Fails when a statement of the unit is not one that the converter writes.
  void CheckUnit() const;
  void CopyUsesClause();
  // The uses clause for the target library: the companion's units mapped by
  // the table (`spelled`, as the clause spells them), then the units the
  // generated code needs.
  void WriteTargetUses(const std::vector<std::string>& spelled);
  // The classes of the form's object lines, each once.
  std::vector<std::string> CreatedClasses() const;
  // The target table's rule for the property line at `index` named `name`
  // of the open component, with the statement renamed when the rule says so;
  // true when the line is to be a comment instead.
  bool ApplyTargetRule(int index, std::string_view name, std::string_view value);
  // The walker and the steps it calls.
  void WalkFormText();
  // The component of the object line at LineIndex; one without a name gets a
  // field of a name of its own, and no Name.
  void DeclareComponent(bool unnamed = false);
  void ClassifyComponent(std::string_view name, std::string_view class_name);
  // Whether the object opened at `object_line` shows that it is a control: it
  // stores a size, an alignment or a tab order, or (nested in another
  // component) a place, or holds a child control. The first call reads the
  // whole form text once.
  bool ObjectShowsControl(int object_line);
  void FindControlObjects();
  void CreateNotebookPage();
  // The multi-line value of the property `name` from `first_line` to `last_line`.
  void TranslateValueBlock(int first_line, int last_line, ValueKind kind, std::string_view name);
  void TranslateStringList(int first_line, int last_line, std::string_view name);
  void TranslateBinaryData(int first_line, int last_line);
  // The Pascal that the arrays of binary values need, written once: THex,
  // HexToStream and its stream.
  void WriteHexSupport();
  // Writes the constant array of the `digits` digits of the binary value
  // `path` opened at `first_line`, from the digit after `skip` ones, with its
  // type (and what every array needs, the first time); returns its name.
  std::string WriteHexArray(int first_line, std::string_view path, std::int64_t skip,
                            std::int64_t digits);
  // Fails, before anything is collected, for a value with more digits than
  // the containers can count.
  void CheckBinarySize(int first_line, int last_line);
  // Checks the hex digits of the binary value in the lines and counts them
  // (`digits` receives the first ones, up to those that frame the image).
  std::int64_t CollectHexDigits(int first_line, int last_line, class TvxDynChar& digits);
  // Translates the property line at `index`, taken apart as `line` (and the
  // value it opens); returns the index of its last line.
  int TranslateProperty(int index, const PropertyLine& line, bool in_item);
  // Translates the items of a collection and of every collection inside it,
  // with a stack of the open ones.
  void TranslateCollection(int first_line, int last_line, std::string_view name);

  void PushComponent(OpenComponent component) {
    open_.push_back(std::move(component));
    // Flags of a component closed before at this depth are not its.
    std::erase_if(target_flags_, [this](const auto& flag) { return flag.first >= open_.size(); });
  }
  // The component whose block is open, and the one it stands in.
  const OpenComponent& Current() const { return open_.back(); }
  const OpenComponent& Holder() const { return open_[open_.size() - 2]; }
  // Once a run: `inherited` names the first inherited component or the form.
  void WarnAncestor(int line, const std::string& inherited);
  void Warn(int line, std::string message);
  [[noreturn]] void Fail(const std::string& message) const;
  // Fails for the form text line `line` (0-based).
  [[noreturn]] void Fail(int line, const std::string& message) const;
  std::string_view Line(int index) const { return text_[static_cast<std::size_t>(index)]; }
  int LineCount() const { return static_cast<int>(text_.size()); }

  const TextLines& text_;
  const ConversionInput& input_;
  ConversionHost& host_;
  UnitText unit_;
  // The unit's last lines leave memory past this many bytes (when the host has
  // a store for them), and from then on are held up to the second figure.
  static constexpr std::size_t kTailStoreStart = std::size_t{8} << 20;
  static constexpr std::size_t kTailStoreHold = std::size_t{1} << 20;
  // The check of the lines that left memory, made when the first leave.
  std::unique_ptr<TailCheck> tail_check_;
  ValueEnds value_ends_{text_};
  Declarations declarations_;  // found before the walk
  StatementOrder order_{text_, value_ends_, declarations_};

  // Run state.
  std::string FormName;
  std::string ParsedClass;
  int LineIndex = 0;
  bool WithClosed = false;
  bool EmitParent = false;
  bool EmitLeftTop = false;
  bool NameToPagePending = true;
  bool TabNameToPagePending = true;
  bool HexSupportPending = true;
  bool ConstHeaderPending = true;
  bool ImageListReaderPending = true;
  std::int32_t HexArrayCount = 1;
  // The open components, the form first: how statements reach each.
  std::vector<OpenComponent> open_;
  bool non_visual_ = false;  // ClassifyComponent's last decision
  // Per line of the form text, after FindControlObjects: 1 for an object line
  // whose object shows it is a control.
  std::vector<unsigned char> control_objects_;
  bool control_objects_found_ = false;
  std::vector<std::string> NotebookStack;
  std::string CurrentNotebook;
  std::string PageCaption;
  bool FirstPage = false;
  TabOrders tab_orders_;
  std::string CurrentTabOrderName;  // the component whose TabOrder comes next
  int depth_ = 0;                   // open objects and pages, the form included
  bool ancestor_warned_ = false;
  std::string indent_ = "    ";  // of statements in the open block
  // Expressions written once into a local variable, and the variables' names.
  std::unordered_map<std::string, std::string> short_references_;
  bool local_vars_pending_ = true;  // the "var" line of CreateForm1
  int unnamed_count_ = 0;           // components without a name so far
  // The names of the components created so far, in any letter case, with
  // their lines; and the fields made for those whose names repeat.
  NameViewMap<int> component_fields_;
  // What the walker asks of each property name of the form text, told once
  // for each spelling: most names recur on every component.
  struct PropertyName {
    const char* as_name;    // NameFault (dotted): a dotted identifier short enough
    const char* as_path;    // PropertyNameFault: as the target of a statement
    bool design_time_only;  // stored by the designer only
    bool event;             // an event's, when it is set to a handler
    bool may_wait;          // StatementOrder may hold its statement back
  };
  NameViewMap<PropertyName, SameSpelling> property_names_;
  PropertyName PropertyNameOf(std::string_view name);
  std::deque<std::string> unnamed_names_;  // names made up for unnamed ones, which keys view
  NameMap<int> next_repeat_;               // the last number given a name
  NameSet repeated_fields_;
  std::string create_owner_;  // the form, as the create calls name it
  // The units of the copied uses clause, in lower case.
  std::vector<std::string> companion_units_;
  const TargetTable* target_ = nullptr;  // the host's, for a run for another library
  std::vector<const TargetTable::PropertyRule*> target_warned_;  // rules warned of once
  // The flags of the target table set True on open components: the depth of
  // the component (open_.size()) and the flag in lower case.
  std::vector<std::pair<std::size_t, std::string>> target_flags_;
  std::vector<TargetTable::Setting> target_settings_;  // due after the current line
  std::string statement_;                              // the statement being translated, reused
  std::vector<std::string_view> list_items_;           // of the string list being translated
  // Set while TranslateCollection runs: a collection in an item is handed back
  // to it (its opening line, last line and name) instead of being translated.
  bool in_collection_ = false;
  struct NestedCollection {
    int first_line = -1, last_line = -1;
    std::string_view name;
  } nested_;
};

}  // namespace lumivex
