/*
 * Drives the wizard from a form file's name to a saved Pascal unit. LoadForm fills listDFM from
 * the file, Convert takes its text back out of listDFM, FillOutput puts the resulting
 * parsed_lines_ into listOut, and btnSaveClick writes what listOut holds. Two flags steer the
 * steps: parse_pending_ says that no unit matches the current form yet, output_saved_ that the
 * unit shown is on disk. Button handlers run inside Guarded, so a step stops the ones after it by
 * throwing. EndProgram writes the settings and sets ended_, without which closeEvent refuses to
 * close.
 */
#include "wizard/main_window.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QCompleter>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QStackedWidget>
#include <QStringListModel>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <exception>
#include <filesystem>

#include "base/exception.h"
#include "controls/qt_windows1252.h"
#include "controls/vx_list_box.h"
#include "engine/companion_file.h"
#include "engine/conversion_options.h"
#include "engine/unit_name.h"
#include "formfile/form_file.h"
#include "platform/atomic_file.h"
#include "platform/file_identity.h"
#include "platform/paths.h"
#include "shell/default_lists.h"
#include "shell/settings.h"
#include "wizard/dialogs.h"
#include "wizard/help.h"
#include "wizard/preview_window.h"
#include "wizard/recent_forms.h"
#include "wizard/unit_file.h"
#include "wizard/window_host.h"
#include "wizard/window_style.h"

namespace lumivex::wizard {

namespace {

struct ListTexts {
  const char* remove_question;
  const char* add_caption;
  const char* add_prompt;
  const char* default_question;
};

// Indexed by the current tab of TabbedNotebook1, the same number that is cast to ClassList. The
// entries must stay in the order of the tabs, or a question would name one list while the button
// changes another.
constexpr ListTexts kListTexts[] = {
    {"Removing this component will permanently remove it from list. Remove the TComponent?",
     "Add Component", "Type the name of the Component you wish to add",
     "Loading Defaults will erase any changes you've made to the TComponent list.  Load "
     "Defaults?"},
    {"Removing this Control will permanently remove it from list. Remove the TControl?",
     "Add Control", "Type the name of the Control you wish to add",
     "Loading Defaults will erase any changes you've made to the TControls list.  Load "
     "Defaults?"},
    {"Removing this WinControl will permanently remove it from list. Remove the TWinControl?",
     "Add WinControl", "Type the name of the WinControl you wish to add",
     "Loading Defaults will erase any changes you've made to the TWinControls list.  Load "
     "Defaults?"},
};

// The error of a form file that cannot be read, with the place of the fault in the file:
// "Invalid stream format", then "FILE, offset 23: what is wrong".
std::string LoadErrorText(const EFormFileError& error, const std::string& file) {
  std::string place;
  if (error.Offset()) {
    place = file + ", offset " + std::to_string(*error.Offset());
  } else if (error.Line() > 0) {
    place = file + ", line " + std::to_string(error.Line());
  }
  if (place.empty() && error.Detail().empty()) return error.Message();  // names the file itself
  // Detail without a position still gets the file's name in front of it, as "FILE: detail".
  if (place.empty()) place = file;
  return error.Message() + "\n\n" + place + (error.Detail().empty() ? "" : ": " + error.Detail());
}

bool FileExists(const QString& path) {
  // With the error_code overload a path that cannot be examined counts as missing instead of
  // throwing. A folder is not a regular file, so it gives false too.
  std::error_code ec;
  return !path.isEmpty() &&
         std::filesystem::is_regular_file(QFile::encodeName(path).toStdString(), ec);
}

}  // namespace

// ---- Messages ----

void TfmMain::ReportError(const std::string& message) {
  dialogs_.Message(MessageKind::Error, MessageText(message), kOk);
}

// Exceptions must stop here because Qt does not support their leaving a slot or an event handler.
// A nested call handles its own error and lets the outer handler go on: EndProgram relies on this
// to close even when the settings could not be written. The template is defined in this .cpp, so
// it can be instantiated only from here.
template <typename F>
void TfmMain::Guarded(F&& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    ReportError(e.what());
  } catch (...) {
    ReportError("Unknown error");
  }
}

// ---- Window ----

TfmMain::TfmMain(Dialogs& dialogs, std::string app_dir, QWidget* parent)
    : QDialog(parent, FixedDialogFlags()),
      dialogs_(dialogs),
      ui_(*this),
      app_dir_(std::move(app_dir)),
      recent_model_(new QStringListModel(this)),
      recent_completer_(new QCompleter(recent_model_, this)) {
  recent_completer_->setCaseSensitivity(Qt::CaseInsensitive);
  recent_completer_->setFilterMode(Qt::MatchContains);
  // The popup is a window of its own and does not inherit the dialog's font.
  recent_completer_->popup()->setFont(font());
  ui_.eFilename->setCompleter(recent_completer_);
  ui_.eFilename->installEventFilter(this);
  options_.Show(ConversionOptions::Defaults());  // the design state
  for (TvxListBox* list :
       {ui_.listDFM, ui_.listOut, ui_.listComp, ui_.listControls, ui_.listWinControls}) {
    list->installEventFilter(this);
  }
  // Connected before FormCreate, so that changes it makes to the controls already reach their
  // handlers.
  Connect();
  Guarded([this] { FormCreate(); });
}

TfmMain::~TfmMain() = default;

// Each connection, and the timer for the preview, has the window as its context, so Qt drops them
// when the window is destroyed and no lambda runs on a dead object.
void TfmMain::Connect() {
  // Each click runs its handler guarded.
  const auto on_click = [this](QPushButton* button, void (TfmMain::*handler)()) {
    connect(button, &QPushButton::clicked, this,
            [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
  };
  on_click(ui_.btnNext, &TfmMain::btnNextClick);
  on_click(ui_.btnBack, &TfmMain::btnBackClick);
  on_click(ui_.btnCancel, &TfmMain::btnCancelClick);
  on_click(ui_.btnHelp, &TfmMain::btnHelpClick);
  on_click(ui_.btnBrowse, &TfmMain::btnBrowseClick);
  on_click(ui_.btnOptions, &TfmMain::btnOptionsClick);
  on_click(ui_.btnSave, &TfmMain::btnSaveClick);
  on_click(ui_.btnView, &TfmMain::btnViewClick);
  on_click(ui_.btnOptionsDefault, &TfmMain::btnOptionsDefaultClick);
  on_click(ui_.btnRemove, &TfmMain::btnRemoveClick);
  on_click(ui_.btnAdd, &TfmMain::btnAddClick);
  on_click(ui_.btnListDefault, &TfmMain::btnListDefaultClick);
  on_click(ui_.btnPreview, &TfmMain::btnPreviewClick);
  // The preview is of the form text: its button stands below the pages that show it.
  connect(ui_.Notebook1, &QStackedWidget::currentChanged, this, [this](int index) {
    ui_.btnPreview->setVisible(index == kTextPage || index == kOutputPage);
  });
  // The class lists decide what is a control: the preview follows their edits, drawn once per
  // pass of the event loop however many items changed (defaults loaded, a run's appends).
  lists_.OnChange(this, [this] {
    if (preview_lists_pending_) return;
    // The first change sets the flag and queues one timer call; further changes return at once
    // until it has run. If 40 items are added in one go, the preview is drawn once, from the lists
    // as they stand at the end.
    preview_lists_pending_ = true;
    QTimer::singleShot(0, this, [this] {
      // Cleared before drawing, so that a later change queues a new call. A hidden preview needs
      // no drawing here, because btnPreviewClick draws it afresh when it is shown again.
      preview_lists_pending_ = false;
      if (preview_ && preview_->isVisible()) preview_->ShowLists(lists_.Read());
    });
  });
  connect(ui_.eFilename, &QLineEdit::textChanged, this, [this] { eFilenameChange(); });
  connect(ui_.TabbedNotebook1, &QTabWidget::currentChanged, this,
          [this](int index) { TabbedNotebook1Change(index); });
}

int TfmMain::PageIndex() const {
  return ui_.Notebook1->currentIndex();
}

void TfmMain::ShowPage(int index) {
  // Focus on the page left behind (or on a button the new page hides) goes to the first control
  // of the page shown, so that the keys act on what is on screen.
  const QWidget* focused = focusWidget();
  // Decided before the page changes, since Qt moves the focus by itself when the focused widget is
  // hidden. Focus elsewhere, for instance on Help or Cancel, stays where it is.
  const bool move_focus = !focused || ui_.Notebook1->isAncestorOf(focused) ||
                          focused == ui_.btnOptions || focused == ui_.btnNext ||
                          focused == ui_.btnBack || focused == ui_.btnPreview;
  ui_.Notebook1->setCurrentIndex(index);
  if (!move_focus) return;
  QWidget* page = ui_.Notebook1->currentWidget();
  // The focus chain is a ring through the whole window, hence the test that a widget lies on this
  // page and the stop on coming back to the page itself. If no widget qualifies, the focus is left
  // alone.
  for (QWidget* w = page->nextInFocusChain(); w != page; w = w->nextInFocusChain()) {
    if (page->isAncestorOf(w) && w->isVisibleTo(page) && w->isEnabled() &&
        (w->focusPolicy() & Qt::TabFocus)) {
      w->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}

// The hint is remembered even when it is not shown, so that btnBackClick can pass next_hint_ back
// in with another flag. An empty tooltip shows nothing.
void TfmMain::SetNextHint(const QString& hint, bool show) {
  next_hint_ = hint;
  next_show_hint_ = show;
  ui_.btnNext->setToolTip(show ? hint : QString());
}

// ---- Start and end ----

void TfmMain::FormCreate() {
  parsed_lines_.clear();
  output_saved_ = false;
  source_file_name_.clear();
  parse_pending_ = true;
  ShowPage(kWelcome);
  // The path of the recent forms is derived from that of the settings, so this comes first. The
  // settings are read last: an exception there reaches Guarded with the page, the flags and the
  // recent forms already in place.
  const std::string settings_file = SettingsFilePathFor(app_dir_);
  recent_forms_file_ = RecentFormsFilePath(settings_file);
  ReadRecentFormsFile();
  ReadSettingsInto(options_, lists_, dialogs_, settings_file);
}

void TfmMain::FormDestroy() {
  WriteSettingsFrom(options_, lists_, SettingsFilePathFor(app_dir_));
}

void TfmMain::EndProgram() {
  if (ended_) return;
  Guarded([this] { FormDestroy(); });
  // Must be set before close(), because closeEvent accepts the event only when ended_ is true. It
  // also makes a second call return at the top, so the settings are written and ProgramEnded is
  // emitted once.
  ended_ = true;
  close();
  emit ProgramEnded();
}

// QDialog's own reject would hide the window without the save question. Clicking Cancel instead
// gives Esc the meaning that button has on the current page.
void TfmMain::reject() {
  if (ui_.btnCancel->isVisible() && ui_.btnCancel->isEnabled()) ui_.btnCancel->click();
}

bool TfmMain::eventFilter(QObject* watched, QEvent* event) {
  // Down in eFilename offers every recent form.
  if (watched == ui_.eFilename) {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down &&
        !recent_completer_->popup()->isVisible() && !recent_forms_.empty()) {
      // An empty prefix matches every entry, whatever eFilename holds at the moment. Returning
      // true keeps the key from the line edit.
      recent_completer_->setCompletionPrefix(QString());
      recent_completer_->complete();
      return true;
    }
    return QDialog::eventFilter(watched, event);
  }
  // The list boxes take every typed character; Enter and Esc still belong to the default and
  // the cancel button.
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    QPushButton* button = key == Qt::Key_Return || key == Qt::Key_Enter ? ui_.btnNext
                          : key == Qt::Key_Escape                       ? ui_.btnCancel
                                                                        : nullptr;
    if (button) {
      // The key is swallowed even when its button is hidden or disabled. In the class lists, for
      // example, Next is hidden, so Enter does nothing there.
      if (button->isVisible() && button->isEnabled()) button->click();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TfmMain::keyPressEvent(QKeyEvent* event) {
  // F1 reaches the window when the focused control does not take it.
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
    Guarded([this] { HelpKey(); });
    return;
  }
  // Other keys, F1 with a modifier among them, go to QDialog, which turns Enter into a click on
  // the default button and Esc into reject().
  QDialog::keyPressEvent(event);
}

// On the options and class list pages btnCancelClick would only step back a page, so the program
// is ended directly there. If saving throws, EndProgram is not reached, ended_ stays false and the
// window remains open.
void TfmMain::closeEvent(QCloseEvent* event) {
  if (!ended_) {
    Guarded([this] {
      if (PageIndex() == kOptions || PageIndex() == kLists) {
        // Closing the window ends the program from the side pages too, with the same question.
        if (!output_saved_ && !parse_pending_) AskToSave();
        EndProgram();
      } else {
        btnCancelClick();
      }
    });
  }
  // Closes only once the program has ended (not on Return, or when a save failed).
  event->setAccepted(ended_);
}

// Replays the user's clicks, so the page flow and its checks are the same as for a typed name.
// From the welcome page Next leads to the file page; from the text page Back does. True means that
// the file was tried: a missing one gives a warning and still returns true, and a load error is
// thrown to the caller.
bool TfmMain::TakeFormFile(const QString& path) {
  if (!TakesFormFiles()) return false;
  if (PageIndex() == kWelcome) btnNextClick();
  if (PageIndex() == kTextPage) btnBackClick();
  ui_.eFilename->setText(path);
  btnNextClick();
  return true;
}

bool TfmMain::TakesFormFiles() const {
  return PageIndex() == kWelcome || PageIndex() == kFilePage || PageIndex() == kTextPage;
}

namespace {

// The local file of a drag that carries exactly one.
QString DraggedFile(const QMimeData* data) {
  if (!data || !data->hasUrls() || data->urls().size() != 1) return QString();
  const QUrl url = data->urls().front();
  // A web address gives an empty string, which the drag and drop handlers take as nothing to load.
  return url.isLocalFile() ? url.toLocalFile() : QString();
}

}  // namespace

void TfmMain::dragEnterEvent(QDragEnterEvent* event) {
  if (TakesFormFiles() && !DraggedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TfmMain::dropEvent(QDropEvent* event) {
  const QString path = DraggedFile(event->mimeData());
  if (path.isEmpty() || !TakesFormFiles()) return;
  // Taken before it loads: a file that cannot be loaded is reported as Next reports it.
  event->acceptProposedAction();
  Guarded([&] { TakeFormFile(path); });
}

// ---- Page flow ----

void TfmMain::btnNextClick() {
  switch (PageIndex()) {
    case kWelcome:
      ShowPage(kFilePage);
      ui_.btnBack->setEnabled(true);
      // Next stays disabled until eFilenameChange sees an edit.
      if (ui_.eFilename->text().isEmpty()) ui_.btnNext->setEnabled(false);
      ui_.eFilename->setFocus();  // ready for typing the name
      break;
    case kFilePage:
      NextOnFilePage();
      break;
    case kTextPage:
      NextOnTextPage();
      break;
    default:
      break;
  }
}

void TfmMain::NextOnFilePage() {
  const QString t = ui_.eFilename->text();
  // The same name with its unit already made: go forward without loading, so that both the form
  // text and the unit are kept.
  if (t == source_file_name_ && !parse_pending_) {
    ShowPage(kTextPage);
    return;
  }
  // Set before the check that the file exists. If A.dfm was converted and a missing B.dfm is
  // tried, going back to A.dfm no longer takes the shortcut above but loads and converts it again.
  parse_pending_ = true;
  if (!FileExists(t)) {
    dialogs_.Message(MessageKind::Warning, "The file " + t + " cannot be found.", kOk);
    return;
  }
  // Recorded before loading. If LoadForm throws, this name differs from loaded_file_name_, which
  // tells NextOnTextPage to load again before it converts.
  source_file_name_ = t;
  ShowPage(kTextPage);
  LoadForm();
}

void TfmMain::LoadForm() {
  // Read into a local vector first: an error leaves listDFM and loaded_file_name_ as they were,
  // still matching each other.
  std::vector<std::string> lines;
  try {
    LoadFormFile(QFile::encodeName(source_file_name_).toStdString(), lines);
  } catch (const EFormFileError& e) {
    throw Exception(LoadErrorText(e, QFile::encodeName(source_file_name_).toStdString()));
  }
  ui_.listDFM->ClearItems();
  repainter_.Now();
  for (const std::string& line : lines) {
    ui_.listDFM->AddItem(line);
    repainter_.Throttled();
  }
  // Set only when listDFM is completely filled, and before UpdatePreview, which uses the name.
  loaded_file_name_ = source_file_name_;
  UpdatePreview();
  ShowFileName();
  AddRecentForm(source_file_name_);
  SetNextHint("To begin parsing " + source_file_name_ + ", click Next.", true);
}

void TfmMain::NextOnTextPage() {
  // After a failed load listDFM still shows the text of another file: load this one first, so
  // that a unit is never made from the wrong text.
  if (parse_pending_ && loaded_file_name_ != source_file_name_) LoadForm();
  SetNextHint(QString(), next_show_hint_);
  // The flag is cleared only after Convert returns. If it throws, the wizard stays on the text
  // page and the next click converts again. Coming back with a unit already made skips this block
  // and just shows the output page.
  if (parse_pending_) {
    Convert();
    parse_pending_ = false;
    output_saved_ = false;
    ShowPage(kOutputPage);
    FillOutput();
  }
  if (PageIndex() != kOutputPage) ShowPage(kOutputPage);
  ui_.btnNext->setEnabled(false);
  ui_.btnCancel->setText("Finish");
}

void TfmMain::ReadRecentFormsFile() {
  recent_forms_ = ReadRecentForms(recent_forms_file_);
  ShowRecentForms();
}

void TfmMain::AddRecentForm(const QString& path) {
  // Stored as an absolute path, so that the entry still finds its form when the program is started
  // from another folder.
  recent_forms_ =
      WithRecentForm(std::move(recent_forms_),
                     QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString());
  ShowRecentForms();
  try {
    WriteRecentForms(recent_forms_file_, recent_forms_);
  } catch (const EFileError&) {
    // A convenience, not worth a message: where the file cannot be written the list lasts as
    // long as the program.
  }
}

void TfmMain::ShowRecentForms() {
  QStringList shown;
  for (const std::string& form : recent_forms_) {
    shown << QFile::decodeName(QByteArray::fromStdString(form));
  }
  recent_model_->setStringList(shown);
}

void TfmMain::ShowFileName() {
  QLabel* label = ui_.labfilename;
  // As wide as the list below it at most.
  const int room = ui_.listDFM->geometry().right() + 1 - label->x();
  const QFontMetrics metrics(label->font());
  int path_room = room - metrics.horizontalAdvance(QStringLiteral("Filename : "));
  // The width left for the path is an estimate, so the finished label is measured and the path
  // shortened by 2 pixels until it fits. With 400 pixels of room and 60 for the caption the first
  // try is 340; if the label then measures 403, the next is 338. The loop ends when path_room is
  // used up, and the text is set at least once however little room there is.
  do {
    label->setText("&Filename : " +
                   EscapeMnemonics(ElidedPath(source_file_name_, metrics, path_room)));
    path_room -= 2;
  } while (label->sizeHint().width() > room && path_room > 0);
  label->adjustSize();
  label->setToolTip(source_file_name_);
}

ConversionInput TfmMain::FormInput() const {
  ConversionInput input;
  const TvxListBox& form_text = *ui_.listDFM;
  // The text comes from the list box and not from the file again, so the unit is made from exactly
  // the lines the user sees.
  input.form_text.reserve(0, static_cast<std::size_t>(form_text.Count()));
  for (int i = 0; i < form_text.Count(); ++i) input.form_text.push_back(form_text.Item(i));
  input.source_file_name = QFile::encodeName(source_file_name_).toStdString();
  input.companion_file = CompanionFileName(QFile::encodeName(ui_.eFilename->text()).toStdString());
  return input;
}

void TfmMain::Convert() {
  RunWindow window{options_, lists_, status_, dialogs_, repainter_, *this, companion_read_};
  try {
    // The assignment happens only when the run succeeds: after an error parsed_lines_ keeps the
    // earlier result, and the rethrow keeps NextOnTextPage from marking the form as converted.
    parsed_lines_ = RunConversion(FormInput(), window);
  } catch (...) {
    // The status shown during the run goes away with it.
    status_.Clear();
    throw;
  }
}

void TfmMain::FillOutput() {
  ui_.listOut->ClearItems();
  status_.ShowWriting();
  repainter_.Now();
  for (const std::string& line : parsed_lines_) {
    ui_.listOut->AddItem(line);
    // The selection moves on with each line added and is put back on the first line at the end.
    ui_.listOut->SetItemIndex(ui_.listOut->ItemIndex() + 1);
    repainter_.Throttled();
  }
  repainter_.Now();
  status_.HideWriting();
  ui_.listOut->SetItemIndex(0);
}

void TfmMain::btnBackClick() {
  switch (PageIndex()) {
    case kFilePage:
      ui_.btnBack->setEnabled(false);
      // btnNextClick may have disabled Next for an empty file name; the welcome page needs it
      // again.
      ui_.btnNext->setEnabled(true);
      ShowPage(kWelcome);
      break;
    case kTextPage:
      SetNextHint(QString(), next_show_hint_);
      ui_.btnNext->setEnabled(true);
      ShowPage(kFilePage);
      break;
    case kOutputPage:
      // Undoes what NextOnTextPage did on arrival: Next disabled and Cancel renamed to Finish.
      // With a unit made parse_pending_ is false, so the hint about parsing is kept but not shown.
      ui_.btnNext->setEnabled(true);
      SetNextHint(next_hint_, parse_pending_);
      ui_.btnCancel->setText("Cancel");
      ShowPage(kTextPage);
      break;
    default:
      break;
  }
}

void TfmMain::AskToSave() {
  if (dialogs_.Message(MessageKind::Confirmation,
                       "The parsed file has not been saved.  Save it now?", kYes | kNo) == kYes) {
    btnSaveClick();
  }
}

void TfmMain::btnCancelClick() {
  const int page = PageIndex();
  // There is something to save only when a unit has been made and not yet written. The two side
  // pages are left out because Cancel merely returns from them.
  if (!output_saved_ && !parse_pending_ && page != kOptions && page != kLists) AskToSave();
  switch (page) {
    case kOptions:
      ShowPage(kTextPage);
      ui_.btnCancel->setText("Cancel");
      // btnOptionsClick hid these two. Going from the class lists back to the options changes
      // neither the buttons nor the caption, which stays "Return".
      ui_.btnNext->setVisible(true);
      ui_.btnBack->setVisible(true);
      break;
    case kLists:
      ShowPage(kOptions);
      break;
    default:
      EndProgram();
      break;
  }
}

// ---- Buttons of the pages ----

void TfmMain::btnBrowseClick() {
  const QString text = ui_.eFilename->text();
  // Without a slash the index is -1, so the folder is empty and the whole text is the file name.
  // "/home/forms/Main.dfm" has its last slash at 11, which gives "/home/forms/" and "Main.dfm".
  const qsizetype slash = text.lastIndexOf('/');
  FileRequest request;
  request.filter = "Delphi Form Files|*.dfm";
  request.default_suffix = "dfm";
  request.folder = text.left(slash + 1);
  request.file_name = text.mid(slash + 1).left(79);
  request.must_exist = true;
  if (const std::optional<QString> path = dialogs_.OpenFile(request)) ui_.eFilename->setText(*path);
}

void TfmMain::eFilenameChange() {
  // Clearing the field enables Next as well; NextOnFilePage then reports that the file cannot be
  // found.
  ui_.btnNext->setEnabled(true);
}

void TfmMain::btnSaveClick() {
  const std::string form_file = QFile::encodeName(source_file_name_).toStdString();
  FileRequest request;
  request.filter = "Pascal File|*.pas|Text file|*.txt";
  request.default_suffix = "pas";
  request.folder = QFileInfo(source_file_name_).absolutePath();
  request.file_name = QFile::decodeName(QByteArray::fromStdString(ProposedUnitFileName(
      form_file, companion_read_.empty() ? CompanionFileName(form_file) : companion_read_)));
  const std::optional<QString> path = dialogs_.SaveFile(request);
  if (!path || path->isEmpty()) return;
  const std::string file = QFile::encodeName(*path).toStdString();
  // The unit never replaces what it was made from.
  if (const std::optional<FileIdentity> target = IdentityOf(file)) {
    for (const auto& [input, what] : {std::pair{form_file, "the form file"},
                                      std::pair{companion_read_, "the companion unit"}}) {
      // Compares file identities instead of path texts, so another spelling of the same path is
      // caught too. The companion's path is empty when none was read, and is then skipped.
      if (!input.empty() && IdentityOf(input) == target) {
        throw Exception(file + " is " + what + "; nothing was saved.");
      }
    }
  }
  // Pascal expects a unit to be named after its file, so the name follows the file chosen in the
  // dialog and not the form's name.
  const std::string name = UnitNameFromFileName(FileNameOf(file));
  // Refused as an error that ends the handler, so that Cancel and Finish do not end the program
  // with the unit unsaved.
  if (!IsPascalUnitName(name)) {
    throw Exception("\"" + name + "\" is not a valid unit name; nothing was saved.");
  }
  const std::string first = "unit " + name + ";";
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(ui_.listOut->Count()));
  lines.push_back(first);
  // Starts at 1 because item 0 is the old unit line, whose place `first` has taken.
  for (int i = 1; i < ui_.listOut->Count(); ++i) lines.push_back(ui_.listOut->Item(i));
  // Written before listOut and output_saved_ are touched: if writing throws, the page is unchanged
  // and the unit still counts as unsaved.
  WriteUnitFile(file, lines);
  if (ui_.listOut->Count() > 0) {
    // Replacing item 0 can disturb the selection, so it is saved and restored. The list then shows
    // the same first line as the file.
    const int selected = ui_.listOut->ItemIndex();
    ui_.listOut->DeleteItem(0);
    ui_.listOut->InsertItem(0, first);
    ui_.listOut->SetItemIndex(selected);
  }
  output_saved_ = true;
}

void TfmMain::btnHelpClick() {
  dialogs_.ShowHelp(HelpTopicUrl(QStringLiteral("Contents")));
}

void TfmMain::HelpKey() {
  dialogs_.ShowHelp(HelpTopicForFocus(focusWidget()));
}

void TfmMain::btnOptionsClick() {
  // ShowPage goes first, so that it can take the focus off Next or Back before they are hidden.
  ShowPage(kOptions);
  ui_.btnNext->setVisible(false);
  ui_.btnBack->setVisible(false);
  ui_.btnCancel->setText("Return");
}

void TfmMain::btnOptionsDefaultClick() {
  options_.Show(ConversionOptions::Defaults());
}

void TfmMain::btnViewClick() {
  ShowPage(kLists);
  // Set here as well as in TabbedNotebook1Change, because currentChanged is not emitted when the
  // tab was already current. Tab 2 gets context 12.
  SetHelpContext(ui_.TabbedNotebook1, ui_.TabbedNotebook1->currentIndex() + 10);
}

void TfmMain::TabbedNotebook1Change(int index) {
  SetHelpContext(ui_.TabbedNotebook1, index + 10);
}

void TfmMain::btnRemoveClick() {
  const int tab = ui_.TabbedNotebook1->currentIndex();
  TvxListBox* list = ui_.ClassListBox(static_cast<ClassList>(tab));  // a tab per list
  // With nothing selected there is no question either.
  if (list->ItemIndex() < 0) return;
  if (dialogs_.Message(MessageKind::Confirmation, kListTexts[tab].remove_question, kOk | kCancel) ==
      kOk) {
    list->DeleteItem(list->ItemIndex());
  }
}

void TfmMain::btnAddClick() {
  const int tab = ui_.TabbedNotebook1->currentIndex();
  QString value = "T";
  if (!dialogs_.InputQuery(kListTexts[tab].add_caption, kListTexts[tab].add_prompt, value)) return;
  if (value.isEmpty()) {
    dialogs_.Message(MessageKind::Error, "Nothing to add.", kOk);
    return;
  }
  // The new item selected, and so scrolled into view.
  TvxListBox* list = ui_.ClassListBox(static_cast<ClassList>(tab));
  // The entry is cut to 255 characters and held as Windows-1252 text. AddItem returns the new
  // item's index.
  list->SetItemIndex(list->AddItem(ToWindows1252(value.left(255))));
}

void TfmMain::btnListDefaultClick() {
  const int tab = ui_.TabbedNotebook1->currentIndex();
  if (dialogs_.Message(MessageKind::Warning, kListTexts[tab].default_question, kOk | kCancel) ==
      kOk) {
    const auto list = static_cast<ClassList>(tab);
    // Replaces the contents of this tab's list alone; the other lists keep their edits.
    lists_.ShowList(list, DefaultClassList(list));
  }
}

}  // namespace lumivex::wizard

namespace lumivex::wizard {

void TfmMain::btnPreviewClick() {
  if (!preview_) {
    // Made on the first click and owned by the window as its parent. Later clicks reuse it, so it
    // keeps the place the user moved it to.
    preview_ = new PreviewWindow(this);
    // Beside the wizard, not over it.
    preview_->move(frameGeometry().topRight() + QPoint(8, 0));
  }
  preview_->show();
  preview_->raise();
  // Must follow show(), since UpdatePreview does nothing while the preview is hidden.
  UpdatePreview();
}

void TfmMain::UpdatePreview() {
  if (!preview_ || !preview_->isVisible()) return;
  std::vector<std::string> lines;
  const TvxListBox& form_text = *ui_.listDFM;
  lines.reserve(static_cast<std::size_t>(form_text.Count()));
  for (int i = 0; i < form_text.Count(); ++i) lines.push_back(form_text.Item(i));
  // Named after loaded_file_name_ and not source_file_name_: after a failed load listDFM still
  // holds the earlier form's text.
  preview_->ShowForm(lines, lists_.Read(), QFileInfo(loaded_file_name_).fileName());
}

}  // namespace lumivex::wizard
