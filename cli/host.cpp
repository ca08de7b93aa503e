/*
 * Converts one form file at a time for the command line: it reads the form, runs the engine over
 * it and writes the unit or the text form. SettingsInForce first merges defaults, settings file,
 * class lists and options; ConvertFormFile then gives a copy of the result to a CommandLineHost,
 * which answers the engine's questions. Warnings and errors go through FormMessages, which prints
 * them at once or gathers them. Classes that a conversion adds to the lists come back in its
 * FormOutcome, and SaveSettings merges them into the settings file.
 */
#include "cli/host.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <unordered_set>

#include "base/bounded_read.h"
#include "base/system_reason.h"
#include "cli/output.h"
#include "engine/convert.h"
#include "formfile/form_file.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/read_only_file.h"
#include "platform/scratch_file.h"
#include "shell/companion_unit.h"
#include "shell/settings.h"
#include "shell/shipped_lists.h"
#include "shell/target_tables.h"

namespace lumivex {
namespace {

// Answers the engine from the options, lists and flags in force.
// The lines of a large unit set aside in a scratch file beside its output.
class ScratchUnitStore : public UnitStore {
 public:
  // `file` must not be null, since Put and Replay call straight through it; OpenUnitStore checks
  // that before making the store.
  explicit ScratchUnitStore(std::unique_ptr<ScratchFile> file) : file_(std::move(file)) {}
  void Put(std::string_view bytes) override { file_->Append(bytes); }
  void Replay(const ByteSink& sink) const override { file_->Replay(sink); }

 private:
  std::unique_ptr<ScratchFile> file_;
};

// Serves a single conversion. It owns a copy of the settings, so classes added for one form don't
// change the lists another form sees; the flags and messages are only referred to and must outlive
// it.
class CommandLineHost : public ConversionHost {
 public:
  // `store_folder`: where a large unit's lines wait ("": the system's folder
  // for temporary files).
  CommandLineHost(const Flags& flags, Settings settings, FormMessages& messages,
                  std::string store_folder = {})
      : flags_(flags),
        settings_(std::move(settings)),
        messages_(messages),
        store_folder_(std::move(store_folder)) {
    // Copies the class lists into hash sets for lookup. From here on the two must change together,
    // which AppendToClassList sees to.
    for (const ClassList list : kClassLists) {
      Listed(list).insert(settings_.lists[list].begin(), settings_.lists[list].end());
    }
  }

  // Returns nullptr if the scratch file can't be created. The host keeps ownership, so the pointer
  // is good until the host is destroyed or this is called again, which replaces the store.
  UnitStore* OpenUnitStore() override {
    std::unique_ptr<ScratchFile> file = ScratchFile::Create(store_folder_);
    if (!file) return nullptr;
    store_ = std::make_unique<ScratchUnitStore>(std::move(file));
    return store_.get();
  }

  ConversionOptions Options() const override { return settings_.options; }
  const TargetTable* Target() const override { return settings_.target.get(); }

  bool ClassListContains(ClassList list, std::string_view class_name) const override {
    const auto& listed = Listed(list);
    // Looks the name up without making a std::string of it. Names are compared byte for byte, so
    // letter case counts.
    return listed.find(class_name) != listed.end();
  }
  // Records the class in three places: the settings, the set used for lookup, and the list of
  // additions that ConvertFormFile hands on to SaveSettings. Leaving one out would make the next
  // lookup or the saved file miss the class.
  void AppendToClassList(ClassList list, const std::string& class_name) override {
    settings_.lists.Append(list, class_name);
    Listed(list).insert(class_name);
    appended_.emplace_back(list, class_name);
  }

  std::optional<std::string> AskClassName(const std::string&) override { return flags_.class_name; }
  // Gives the same answer for any component; nullopt means --add-unlisted was skip or absent.
  std::optional<ClassList> AskAddComponent(const std::string&) override {
    return flags_.add_unlisted;
  }
  // Asks on standard error, as standard output may be receiving the unit. Only a single y or n in
  // either case counts, anything else asks again, and the end of the input counts as no, so the
  // loop can't run on without input.
  bool AskIncludeValue(const std::string& question) override {
    std::cerr << question << " [y/n] " << std::flush;
    std::string answer;
    while (std::getline(std::cin, answer)) {
      if (answer == "y" || answer == "Y") return true;
      if (answer == "n" || answer == "N") return false;
      std::cerr << "Please answer y or n: " << std::flush;
    }
    return false;
  }
  bool AskCompanionMissing(const std::string& message) override {
    // Line -1 belongs to no line of the form, so the warning is placed by the form's name alone.
    messages_.Warning(-1, message);
    return false;
  }
  std::string ChooseCompanionFile() override { return std::string(); }
  bool ReadCompanion(const std::string& name,
                     const std::function<bool(std::string_view)>& piece) override {
    return ReadCompanionUnit(name, piece);
  }
  // Neither kind ends the run: both are remarks on stderr.
  void Report(const Diagnostic& diagnostic) override {
    messages_.Warning(diagnostic.line, diagnostic.detail.empty()
                                           ? diagnostic.message
                                           : diagnostic.message + ": " + diagnostic.detail);
  }
  // Kept for errors that carry no line of their own: ConvertFormFile passes it to
  // FormMessages::Failure. It counts from 0.
  void LineReached(int index) override { line_reached_ = index; }

  int line_reached() const { return line_reached_; }
  // Not const, so that the caller can move the additions out when the conversion is done.
  std::vector<std::pair<ClassList, std::string>>& appended() { return appended_; }

 private:
  const Flags& flags_;
  Settings settings_;
  // The lists' names, to be found at once: a form asks for every component.
  struct NameHash {
    using is_transparent = void;
    // Hashes a view and a string alike. Together with is_transparent here and in std::equal_to<>,
    // this lets `find` take a string_view.
    std::size_t operator()(std::string_view name) const {
      return std::hash<std::string_view>{}(name);
    }
  };
  using NameSet = std::unordered_set<std::string, NameHash, std::equal_to<>>;
  // Uses the enum's value as the index, so the values of ClassList must run from 0 to
  // ClassLists::kCount - 1.
  NameSet& Listed(ClassList list) { return listed_[static_cast<std::size_t>(list)]; }
  const NameSet& Listed(ClassList list) const { return listed_[static_cast<std::size_t>(list)]; }

  FormMessages& messages_;
  std::array<NameSet, ClassLists::kCount> listed_;
  std::string store_folder_;
  std::unique_ptr<UnitStore> store_;
  std::vector<std::pair<ClassList, std::string>> appended_;
  int line_reached_ = -1;
};

// Where the lines of the unit for `output` wait: beside it, on the file system
// that will hold it.
std::string StoreFolderFor(const std::string& output) {
  // Empty means standard output, which has no folder; the store then goes to the system's
  // temporary folder.
  if (output.empty() || output == "-") return {};
  const std::filesystem::path folder = PathOf(output).parent_path();
  // "units/MyForm.pas" gives "units". A bare "MyForm.pas" has an empty parent, which would be
  // taken for the temporary folder, so it becomes "." instead.
  return folder.empty() ? std::string(".") : NameOf(folder);
}

// Standard input, read within the bounds of a form file.
ByteBlock ReadStandardInput() {
  const auto read = [](char* to, std::size_t count) -> std::ptrdiff_t {
    const std::size_t got = std::fread(to, 1, count, stdin);
    // Zero bytes mean either the end or an error, and ferror tells them apart. An error after some
    // bytes is reported on the next call, as the stream's error mark stays set.
    if (got == 0 && std::ferror(stdin)) return -1;
    return static_cast<std::ptrdiff_t>(got);
  };
  std::optional<ByteBlock> bytes =
      ReadWithin(read, std::nullopt, FormFileBounds(kStandardInputName));
  if (!bytes) {
    throw EFormFileError(std::string("Cannot read standard input: ") + std::strerror(errno));
  }
  return std::move(*bytes);
}

bool IsStandardInput(const FormJob& job) {
  return job.form == kStandardInputName;
}

// The form file mapped, not copied (read within the bounds of a form file
// where it cannot be): its pages are the system's cache of the file.
std::unique_ptr<ReadOnlyFile> OpenFormFile(const FormJob& job) {
  std::unique_ptr<ReadOnlyFile> file = ReadOnlyFile::Open(job.form, FormFileBounds(job.form));
  if (!file) throw EFormFileError("Cannot open file " + job.form + ": " + WhyCannotOpen(job.form));
  return file;
}

// Throws if the file has changed since it was opened. Mapped pages may show the new content, so a
// result could otherwise mix two states of the form.
void RefuseChanged(const FormJob& job, const ReadOnlyFile& file) {
  if (file.Changed()) throw EFormFileError("Cannot read file " + job.form + ": it changed");
}

// What `read` makes of the mapped file; a failure that a change of the file
// may have caused is reported as the change.
template <typename Read>
auto ReadMapped(const FormJob& job, const ReadOnlyFile& file, Read read) {
  // Checks for a change on both paths. After success it keeps a result read from altered content
  // from being used; after a failure it comes before the rethrow, so a form saved by another
  // program in mid-read is reported as changed and not as malformed.
  try {
    auto result = read(file.Bytes());
    RefuseChanged(job, file);
    return result;
  } catch (const EFormFileError&) {
    RefuseChanged(job, file);
    throw;
  }
}

// The form file as text, written only once all of it is known good. The text
// is made in pieces as they are written.
void WriteTextForm(const FormJob& job) {
  // Standard input is held in memory and can't change under the reader, so this path needs no
  // check. Building the FormText before WriteOutput means that a malformed form fails before any
  // output is begun.
  if (IsStandardInput(job)) {
    const ByteBlock bytes = ReadStandardInput();
    const FormText text(bytes.View());
    WriteOutput(job.output, [&](const ByteSink& sink) { text.Write(sink); });
    return;
  }
  const std::unique_ptr<ReadOnlyFile> file = OpenFormFile(job);
  const auto refuse_changed = [&] { RefuseChanged(job, *file); };
  // Filled inside the callback but needed after it, hence the optional. It is declared after
  // `file` and so is destroyed before the mapping whose bytes it was built from.
  std::optional<FormText> text;
  ReadMapped(job, *file, [&](std::string_view bytes) {
    text.emplace(bytes);
    // ReadMapped stores and returns what the callback gives, so the callback can't return void;
    // the value itself isn't used.
    return true;
  });
  WriteOutput(job.output, [&](const ByteSink& sink) {
    text->Write(sink);
    refuse_changed();  // before a file written is put in place
  });
}

}  // namespace

SettingsRemarks WarnOfSettings(const std::string& path, bool quiet) {
  // Captures the path by value, because the returned function is called after this one has
  // returned.
  return [path, quiet](const SettingsRemark& remark) {
    if (!quiet) std::cerr << path << ":" << remark.line << ": warning: " << remark.message << '\n';
  };
}

// Later steps override earlier ones: defaults and built-in lists, then the settings file, then the
// shipped lists, then the options given. Moving the options up would let a settings file win over
// the command line.
Settings SettingsInForce(const Flags& flags) {
  Settings settings;
  settings.options = ConversionOptions::Defaults();
  LoadDefaultLists(settings.lists);
  if (!flags.settings.empty()) {
    std::error_code ec;
    // Tested apart from reading, so that a missing file isn't reported as one that is no settings
    // file. With `ec` the test returns false on an error instead of throwing.
    if (!std::filesystem::exists(PathOf(flags.settings), ec)) {
      throw Exception("Cannot open file " + flags.settings + ": " + SystemReason(ENOENT));
    }
    if (!ReadCheckedSettings(flags.settings, settings.options, settings.lists,
                             WarnOfSettings(flags.settings, flags.quiet))) {
      throw Exception(flags.settings + " is not a settings file");
    }
  }
  // Today's lists unless the built-in ones or a settings file's are asked for.
  if (flags.lists == ListsFlag::Modern ||
      (flags.lists == ListsFlag::Default && flags.settings.empty())) {
    const std::string path = ShippedListsPath("modern");
    if (path.empty()) {
      throw Exception(
          "Cannot find the class lists modern-lists.dat beside lumivex-convert or in its "
          "share/lumivex folder");
    }
    // Takes the options read along with the lists, so that they don't overwrite those of the
    // settings file.
    ConversionOptions unused;
    ReadSettings(path, unused, settings.lists, WarnOfSettings(path, flags.quiet));
  }
  if (flags.target == TargetFlag::Lcl)
    settings.target = LoadTargetTable("lcl", flags.target_tables);
  ConversionOptions& options = settings.options;
  // Without a settings file, classes in no list are decided from the form;
  // a settings file decides through its first option line.
  if (flags.unlisted) {
    // Sets both switches, so nothing from the settings file remains: auto gives false and true,
    // parent gives true and false, none gives false for both.
    options.parent_left_top = *flags.unlisted == UnlistedFlag::Parent;
    options.unlisted_from_form = *flags.unlisted == UnlistedFlag::Auto;
  } else {
    options.unlisted_from_form = flags.settings.empty();
  }
  if (flags.strings) options.strings = *flags.strings;
  if (flags.binary) options.binaries = *flags.binary;
  // The option can only turn the prefix on; without it the value from the settings file stays.
  if (flags.field_prefix) options.field_prefix = true;
  if (flags.events) options.events_commented = *flags.events == EventsFlag::Comment;
  if (flags.text_height) {
    options.text_height_commented = *flags.text_height == TextHeightFlag::Comment;
  }
  return settings;
}

void SaveSettings(const std::string& path, const Settings& settings,
                  const std::vector<FormOutcome>& outcomes) {
  // Works on a copy, so the settings in force stay as they were. Since each conversion had its own
  // lists, several forms may have added the same class; the Contains test writes it once.
  ClassLists lists = settings.lists;
  for (const FormOutcome& outcome : outcomes) {
    for (const auto& [list, name] : outcome.appended) {
      if (!lists.Contains(list, name)) lists.Append(list, name);
    }
  }
  WriteSettings(path, settings.options, lists);
}

// Reduces a warning to a pattern, so that warnings differing only in names or numbers count as one
// kind: "Class TFoo is in no list." and the same for TBar both give "Class * is in no list". The
// first word is kept even with a capital.
std::string KindOfWarning(std::string_view message) {
  std::string kind;
  bool first = true;
  while (!message.empty()) {
    const std::size_t space = message.find(' ');
    std::string_view word = message.substr(0, space);
    message = space == std::string_view::npos ? std::string_view() : message.substr(space + 1);
    // Strips closing punctuation before the test for plain letters; "list." would otherwise fail
    // it and become a star.
    while (!word.empty() && std::string_view(".,;:").find(word.back()) != std::string_view::npos) {
      word.remove_suffix(1);
    }
    // Names, numbers and quoted values differ between warnings of one kind.
    const bool plain = !word.empty() && std::all_of(word.begin(), word.end(),
                                                    [](char c) { return c >= 'a' && c <= 'z'; });
    if (!kind.empty()) kind += ' ';
    kind += plain || first ? std::string(word) : std::string("*");
    first = false;
  }
  return kind;
}

void FormMessages::Print(const std::string& line) {
  // With a live stream the line appears at once. Otherwise it is gathered in text_, so the
  // messages of forms converted at the same time can be kept apart.
  if (live_ != nullptr) {
    *live_ << line << '\n' << std::flush;
  } else {
    text_ += line;
    text_ += '\n';
  }
}

std::string FormMessages::Place(int line) const {
  return line >= 0 ? form_ + ":" + std::to_string(line + 1) : form_;
}

void FormMessages::Warning(int line, const std::string& message) {
  // Counted before anything can return, so the total includes warnings that --quiet or the limit
  // for one kind keeps from being printed.
  ++warnings_;
  if (quiet_) return;
  const std::string kind = KindOfWarning(message);
  auto it =
      std::find_if(kinds_.begin(), kinds_.end(), [&](const auto& k) { return k.first == kind; });
  if (it == kinds_.end()) it = kinds_.insert(kinds_.end(), {kind, 0});
  // The count goes up first, so exactly kShownOfOneKind of a kind are printed and the rest are
  // only counted for Finish.
  if (++it->second > kShownOfOneKind && !all_) return;
  Print(Place(line) + ": warning: " + message);
}

// Call it after the last warning, or the counts it prints fall short. With a limit of 5, for
// example, 12 warnings of a kind would give "and 7 more". Under --quiet no kinds are recorded, so
// it prints nothing.
void FormMessages::Finish() {
  for (const auto& [kind, count] : kinds_) {
    if (count <= kShownOfOneKind || all_) continue;
    Print(form_ + ": note: and " + std::to_string(count - kShownOfOneKind) +
          " more like this (--all-warnings prints them)");
  }
}

// Picks the most exact place the error offers: a byte offset or line from the form file reader,
// the line of a conversion error, then the line the engine had reached, and last no line at all.
// Lines of EFormFileError already count from 1 and are printed as they are; the other two count
// from 0 and get 1 added.
void FormMessages::Failure(const std::exception& error, int line_reached) {
  if (const auto* form_error = dynamic_cast<const EFormFileError*>(&error)) {
    std::string message = form_error->Message();
    if (!form_error->Detail().empty()) message += ": " + form_error->Detail();
    if (form_error->Offset()) {
      Print(form_ + ": offset " + std::to_string(*form_error->Offset()) + ": error: " + message);
    } else if (form_error->Line() > 0) {
      Print(form_ + ":" + std::to_string(form_error->Line()) + ": error: " + message);
    } else {
      Print(std::string(kProgram) + ": " + message);  // the file, not its content
    }
  } else if (const auto* conversion_error = dynamic_cast<const EConversionError*>(&error);
             conversion_error != nullptr && conversion_error->Line() >= 0) {
    Print(form_ + ":" + std::to_string(conversion_error->Line() + 1) +
          ": error: " + conversion_error->Text());
  } else if (line_reached >= 0) {
    Print(form_ + ":" + std::to_string(line_reached + 1) + ": error: " + error.what());
  } else {
    const std::string what = error.what();
    // Among the messages of a batch, one that does not name its form gets it as its place.
    if (live_ == nullptr && what.find(form_) == std::string::npos) {
      Print(form_ + ": error: " + what);
    } else {
      Print(std::string(kProgram) + ": " + what);
    }
  }
}

// Exactly the allowed number still passes: with --max-warnings 3, three warnings give success and
// the fourth makes the run fail. Without --fail-on-warnings, TooManyWarnings is true only if
// max_warnings is set, so the last branch can read it.
int WarningsStatus(const Flags& flags, long warnings) {
  if (!flags.TooManyWarnings(warnings)) return kExitSuccess;
  const std::string counted = std::to_string(warnings) + (warnings == 1 ? " warning" : " warnings");
  if (flags.fail_on_warnings) {
    std::cerr << kProgram << ": " << counted << ", and --fail-on-warnings allows none\n";
  } else {
    std::cerr << kProgram << ": " << counted << ", more than --max-warnings " << *flags.max_warnings
              << " allows\n";
  }
  return kExitFailure;
}

// Reports a std::exception through `messages` instead of letting it out, so one bad form doesn't
// end a batch. `converted` is set only once the output has been written; the caller tells failure
// by it.
FormOutcome ConvertFormFile(const FormJob& job, const Flags& flags, const Settings& settings,
                            FormMessages& messages) {
  FormOutcome outcome;
  int line_reached = -1;
  try {
    // Comes before any reading, so a bad unit name costs no work. The text form has no unit name
    // and skips the check.
    if (!flags.text_only) RefuseInvalidUnitName(job);
    if (flags.text_only) {
      WriteTextForm(job);
      outcome.converted = true;
      return outcome;
    }
    TextLines form_text;
    if (IsStandardInput(job)) {
      form_text = FormTextLinesFromBytes(ReadStandardInput().View());
    } else {
      // The opened file is destroyed at the end of this statement, so form_text must not refer to
      // its bytes. The same holds for the block from standard input above.
      form_text = ReadMapped(job, *OpenFormFile(job), FormTextLinesFromBytes);
    }
    CommandLineHost host(flags, settings, messages, StoreFolderFor(job.output));
    ConversionInput input;
    // Moved into `input`, which stays alive until the unit is written; unit.Write needs these
    // lines again, so they can't be dropped after the conversion.
    input.form_text = std::move(form_text);
    input.source_file_name = NameForUnitText(job.form);
    input.companion_file = job.companion;
    UnitText unit;  // its binary values are read from the form text as it is written
    try {
      unit = ConvertFormUnit(input, host);
    } catch (...) {
      // The host is gone by the time the outer handler runs, so its line is copied here. Failures
      // outside this block, such as an output that can't be written, leave -1 and aren't blamed on
      // a line of the form.
      line_reached = host.line_reached();
      throw;
    }
    unit.ReplaceFirst(UnitLine(job));
    WriteOutput(job.output, [&](const ByteSink& sink) { unit.Write(input.form_text, sink); });
    // Taken only after the output was written, so a form that failed adds no classes to the saved
    // settings.
    outcome.appended = std::move(host.appended());
    outcome.converted = true;
  } catch (const std::exception& error) {
    messages.Failure(error, line_reached);
  }
  return outcome;
}

}  // namespace lumivex
