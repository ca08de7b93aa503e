#include "wizard/main_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QUrl>
#include <exception>
#include <filesystem>

#include "base/exception.h"
#include "controls/qt_windows1252.h"
#include "controls/system_colors.h"
#include "controls/vex_meter.h"
#include "controls/vx_list_box.h"
#include "engine/unit_name.h"
#include "formfile/form_file.h"
#include "shell/settings.h"
#include "wizard/dialogs.h"
#include "wizard/help.h"
#include "wizard/radio_group.h"
#include "wizard/unit_file.h"
#include "wizard/window_host.h"
#include "wizard/window_style.h"

namespace lumivex::wizard {

namespace {

// Repaints during a long step come at most this often.
constexpr qint64 kRepaintIntervalMs = 40;

// A line along the bottom edge, as a bevel of that shape draws it.
class BottomLine : public QFrame {
 public:
  using QFrame::QFrame;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(SystemColor(SysColor::BtnShadow, palette()));
    painter.drawLine(0, height() - 2, width() - 1, height() - 2);
    painter.setPen(SystemColor(SysColor::BtnHighlight, palette()));
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
  }
};

struct ListTexts {
  const char* remove_question;
  const char* add_caption;
  const char* add_prompt;
  const char* default_question;
};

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

TvxListBox* PlaceList(QWidget* parent, int left, int top, int width, int height, int item_height) {
  auto* list = new TvxListBox(parent);
  list->setGeometry(left, top, width, height);
  list->SetItemHeight(item_height);
  return list;
}

void PlaceCheckBox(QCheckBox*& box, QWidget* parent, const QString& text, int left, int top,
                   int width, int context) {
  box = new QCheckBox(text, parent);
  box->setGeometry(left, top, width, 17);
  SetHelpContext(box, context);
}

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
  if (place.empty()) place = file;
  return error.Message() + "\n\n" + place + (error.Detail().empty() ? "" : ": " + error.Detail());
}

bool FileExists(const QString& path) {
  std::error_code ec;
  return !path.isEmpty() &&
         std::filesystem::is_regular_file(QFile::encodeName(path).toStdString(), ec);
}

}  // namespace

// ---- Messages ----

void TfmMain::ReportError(const std::string& message) {
  dialogs_.Message(MessageKind::Error, MessageText(message), kOk);
}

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
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      dialogs_(dialogs),
      app_dir_(std::move(app_dir)) {
  BuildWindow();
  Guarded([this] { FormCreate(); });
}

TfmMain::~TfmMain() = default;

void TfmMain::BuildWindow() {
  InitWizardResources();
  setObjectName("fmMain");
  setWindowTitle("Lumivex Wizard");
  setFont(SansSerifFont());
  setFixedSize(433, 296);
  setAcceptDrops(true);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }

  Panel1 = new QFrame(this);
  Panel1->setGeometry(11, 8, 120, 228);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel1->setLineWidth(2);
  QPalette teal = Panel1->palette();
  teal.setColor(QPalette::Window, QColor(0, 128, 128));
  Panel1->setPalette(teal);
  Panel1->setAutoFillBackground(true);
  Image1 = new QLabel(Panel1);
  Image1->setGeometry(2, 2, 116, 224);
  Image1->setScaledContents(true);
  Image1->setPixmap(QIcon(":/wizard/image.png").pixmap(Image1->size()));

  Notebook1 = new QStackedWidget(this);
  Notebook1->setGeometry(132, 0, 301, 249);
  const char* captions[] = {"Page1", "Page2", "Page3", "Page4", "Options", "Lists"};
  for (const char* caption : captions) {
    auto* page = new QWidget;
    page->setObjectName(caption);
    Notebook1->addWidget(page);
  }
  BuildWelcomePage(Notebook1->widget(kWelcome));
  BuildFilePage(Notebook1->widget(kFilePage));
  BuildTextPage(Notebook1->widget(kTextPage));
  BuildOutputPage(Notebook1->widget(kOutputPage));
  BuildOptionsPage(Notebook1->widget(kOptions));
  BuildListsPage(Notebook1->widget(kLists));

  for (TvxListBox* list : {listDFM, listOut, listComp, listControls, listWinControls}) {
    list->installEventFilter(this);
  }

  Bevel1 = new BottomLine(this);
  Bevel1->setGeometry(11, 246, 413, 6);
  btnHelp = PlaceButton(this, "&Help", 12, 261);
  btnBack = PlaceButton(this, "< &Back", 188, 261);
  btnBack->setEnabled(false);
  btnNext = PlaceButton(this, "Next >", 263, 261);
  btnNext->setDefault(true);
  btnCancel = PlaceButton(this, "Cancel", 348, 261);
  for (QPushButton* b : {btnHelp, btnBack, btnCancel}) b->setAutoDefault(false);

  connect(btnNext, &QPushButton::clicked, this, [this] { Guarded([this] { btnNextClick(); }); });
  connect(btnBack, &QPushButton::clicked, this, [this] { Guarded([this] { btnBackClick(); }); });
  connect(btnCancel, &QPushButton::clicked, this,
          [this] { Guarded([this] { btnCancelClick(); }); });
  connect(btnHelp, &QPushButton::clicked, this, [this] { Guarded([this] { btnHelpClick(); }); });
}

void TfmMain::BuildWelcomePage(QWidget* page) {
  PlaceLabel(page, "This wizard will help you quickly convert a Delphi Form File", 11, 10);
  PlaceLabel(page, "to a pascal file that will create an equivalent form.", 11, 25);
  PlaceLabel(page, "To begin the conversion, click Next.", 11, 57);
}

void TfmMain::BuildFilePage(QWidget* page) {
  PlaceLabel(page, "Type the location and name of the Delphi Form File you want", 11, 10);
  PlaceLabel(page, "to convert. Or, search for the file by clicking Browse.", 11, 25);
  QLabel* label = PlaceLabel(page, "&Filename:", 13, 56);
  eFilename = new QLineEdit(page);
  eFilename->setGeometry(11, 72, 280, 21);
  // A form file dropped here goes to the window, which takes its path.
  eFilename->setAcceptDrops(false);
  label->setBuddy(eFilename);
  btnBrowse = PlaceButton(page, "B&rowse...", 11, 100);
  btnBrowse->setAutoDefault(false);
  connect(eFilename, &QLineEdit::textChanged, this, [this] { eFilenameChange(); });
  connect(btnBrowse, &QPushButton::clicked, this,
          [this] { Guarded([this] { btnBrowseClick(); }); });
}

void TfmMain::BuildTextPage(QWidget* page) {
  labfilename = PlaceLabel(page, "&Filename :", 11, 10);
  listDFM = PlaceList(page, 11, 26, 280, 180, 14);
  listDFM->setFont(CourierFont());
  labfilename->setBuddy(listDFM);
  labStatReading = PlaceLabel(page, "Status : ...Reading", 16, 218);
  labStatReading->hide();
  VexMeter1 = new TVexMeter(page);
  VexMeter1->setGeometry(11, 214, 197, 15);
  VexMeter1->SetStyle(TPanelBevel::bvLowered);
  VexMeter1->SetPercent(0);
  VexMeter1->hide();
  btnOptions = PlaceButton(page, "&Options", 216, 213);
  btnOptions->setAutoDefault(false);
  SetHelpContext(btnOptions, 1);
  connect(btnOptions, &QPushButton::clicked, this,
          [this] { Guarded([this] { btnOptionsClick(); }); });
}

void TfmMain::BuildOutputPage(QWidget* page) {
  labParsedClass = PlaceLabel(page, "&Parsed Class :", 11, 10);
  listOut = PlaceList(page, 11, 26, 280, 180, 14);
  listOut->setFont(CourierFont());
  labParsedClass->setBuddy(listOut);
  labStatWriting = PlaceLabel(page, "Status : ...Writing", 16, 218);
  labStatWriting->hide();
  btnSave = PlaceButton(page, "&Save", 216, 213);
  btnSave->setAutoDefault(false);
  connect(btnSave, &QPushButton::clicked, this, [this] { Guarded([this] { btnSaveClick(); }); });
}

void TfmMain::BuildOptionsPage(QWidget* page) {
  PlaceCheckBox(ckParentLeftTop, page, "Set the Parent and Left/Top properties of all custom", 25,
                11, 264, 2);
  Label7 = PlaceLabel(page, "components not listed.", 44, 26);
  btnView = PlaceButton(page, "&View Lists", 24, 45);
  btnView->setAutoDefault(false);
  btnView->setToolTip("Allows you to edit the Parent and Top/Left lists");
  SetHelpContext(btnView, 3);
  const QStringList items = {"Always Add", "Never Add", "Prompt Me"};
  stringGroup = new RadioGroup("String Properties", items, page);
  stringGroup->setGeometry(16, 77, 130, 78);
  SetHelpContext(stringGroup, 4);
  binaryGroup = new RadioGroup("Binary Properties", items, page);
  binaryGroup->setGeometry(155, 76, 130, 78);
  SetHelpContext(binaryGroup, 5);
  PlaceCheckBox(ckField, page, "Component names begin with \"F\"", 25, 161, 182, 6);
  PlaceCheckBox(ckEvents, page, "Component events commented", 25, 178, 182, 7);
  PlaceCheckBox(ckTextHeight, page, "Textheight properties commented", 25, 195, 182, 8);
  btnOptionsDefault = PlaceButton(page, "&Defaults", 215, 213);
  btnOptionsDefault->setAutoDefault(false);
  SetHelpContext(btnOptionsDefault, 9);
  btnOptionsDefaultClick();  // the design state
  connect(btnView, &QPushButton::clicked, this, [this] { Guarded([this] { btnViewClick(); }); });
  connect(btnOptionsDefault, &QPushButton::clicked, this,
          [this] { Guarded([this] { btnOptionsDefaultClick(); }); });
}

void TfmMain::BuildListsPage(QWidget* page) {
  TabbedNotebook1 = new QTabWidget(page);
  TabbedNotebook1->setGeometry(8, 8, 287, 201);
  TvxListBox** lists[] = {&listComp, &listControls, &listWinControls};
  const char* tabs[] = {"TComponents", "TControls", "TWinControls"};
  for (int i = 0; i < 3; ++i) {
    auto* tab = new QWidget;
    *lists[i] = PlaceList(tab, 3, 7, 272, 159, 13);
    TabbedNotebook1->addTab(tab, tabs[i]);
  }
  TabbedNotebook1->setCurrentIndex(1);
  SetHelpContext(TabbedNotebook1, 10);
  btnRemove = PlaceButton(page, "&Remove", 56, 213);
  btnAdd = PlaceButton(page, "&Add", 131, 213);
  btnListDefault = PlaceButton(page, "&Default List", 216, 213);
  SetHelpContext(btnListDefault, 9);
  for (QPushButton* b : {btnRemove, btnAdd, btnListDefault}) b->setAutoDefault(false);
  connect(TabbedNotebook1, &QTabWidget::currentChanged, this,
          [this](int index) { TabbedNotebook1Change(index); });
  connect(btnRemove, &QPushButton::clicked, this,
          [this] { Guarded([this] { btnRemoveClick(); }); });
  connect(btnAdd, &QPushButton::clicked, this, [this] { Guarded([this] { btnAddClick(); }); });
  connect(btnListDefault, &QPushButton::clicked, this,
          [this] { Guarded([this] { btnListDefaultClick(); }); });
}

TvxListBox* TfmMain::ClassListBox(int index) const {
  TvxListBox* const lists[] = {listComp, listControls, listWinControls};
  return index >= 0 && index < 3 ? lists[index] : nullptr;
}

int TfmMain::PageIndex() const {
  return Notebook1->currentIndex();
}

void TfmMain::ShowPage(int index) {
  // Focus on the page left behind (or on a button the new page hides) goes to the first control
  // of the page shown, so that the keys act on what is on screen.
  const QWidget* focused = focusWidget();
  const bool move_focus = !focused || Notebook1->isAncestorOf(focused) || focused == btnOptions ||
                          focused == btnNext || focused == btnBack;
  Notebook1->setCurrentIndex(index);
  if (!move_focus) return;
  QWidget* page = Notebook1->currentWidget();
  for (QWidget* w = page->nextInFocusChain(); w != page; w = w->nextInFocusChain()) {
    if (page->isAncestorOf(w) && w->isVisibleTo(page) && w->isEnabled() &&
        (w->focusPolicy() & Qt::TabFocus)) {
      w->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}

void TfmMain::SetNextHint(const QString& hint, bool show) {
  next_hint_ = hint;
  next_show_hint_ = show;
  btnNext->setToolTip(show ? hint : QString());
}

void TfmMain::RepaintNow() {
  repaint();
  // A window's repaint leaves out its opaque children (the picture's panel, the meter, the lists'
  // insides): after a question closed over them, the screen would keep the question's picture.
  for (QWidget* child : findChildren<QWidget*>()) {
    if ((child->autoFillBackground() || child->testAttribute(Qt::WA_OpaquePaintEvent)) &&
        child->isVisible()) {
      child->repaint();
    }
  }
  repaint_clock_.restart();
}

void TfmMain::RepaintThrottled() {
  if (!repaint_clock_.isValid() || repaint_clock_.elapsed() >= kRepaintIntervalMs) RepaintNow();
}

// ---- Start and end ----

void TfmMain::FormCreate() {
  parsed_lines_.clear();
  output_saved_ = false;
  source_file_name_.clear();
  parse_pending_ = true;
  ShowPage(kWelcome);
  for (int i = 0; i < 3; ++i) ClassListBox(i)->ClearItems();
  ReadSettingsInto(*this, SettingsFilePathFor(app_dir_));
}

void TfmMain::FormDestroy() {
  WriteSettingsFrom(*this, SettingsFilePathFor(app_dir_));
}

void TfmMain::EndProgram() {
  if (ended_) return;
  Guarded([this] { FormDestroy(); });
  ended_ = true;
  close();
  emit ProgramEnded();
}

void TfmMain::reject() {
  if (btnCancel->isVisible() && btnCancel->isEnabled()) btnCancel->click();
}

bool TfmMain::eventFilter(QObject* watched, QEvent* event) {
  // The list boxes take every typed character; Enter and Esc still belong to the default and
  // the cancel button.
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    QPushButton* button = key == Qt::Key_Return || key == Qt::Key_Enter ? btnNext
                          : key == Qt::Key_Escape                       ? btnCancel
                                                                        : nullptr;
    if (button) {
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
  QDialog::keyPressEvent(event);
}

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

bool TfmMain::OfferFormFile(const QString& path) {
  if (PageIndex() == kWelcome) btnNextClick();
  if (PageIndex() != kFilePage) return false;
  eFilename->setText(path);
  return true;
}

namespace {

// The local file of a drag that carries exactly one.
QString DraggedFile(const QMimeData* data) {
  if (!data || !data->hasUrls() || data->urls().size() != 1) return QString();
  const QUrl url = data->urls().front();
  return url.isLocalFile() ? url.toLocalFile() : QString();
}

}  // namespace

void TfmMain::dragEnterEvent(QDragEnterEvent* event) {
  if ((PageIndex() == kWelcome || PageIndex() == kFilePage) &&
      !DraggedFile(event->mimeData()).isEmpty()) {
    event->acceptProposedAction();
  }
}

void TfmMain::dropEvent(QDropEvent* event) {
  const QString path = DraggedFile(event->mimeData());
  if (path.isEmpty()) return;
  Guarded([&] {
    if (OfferFormFile(path)) event->acceptProposedAction();
  });
}

// ---- Page flow ----

void TfmMain::btnNextClick() {
  switch (PageIndex()) {
    case kWelcome:
      ShowPage(kFilePage);
      btnBack->setEnabled(true);
      if (eFilename->text().isEmpty()) btnNext->setEnabled(false);
      eFilename->setFocus();  // ready for typing the name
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
  const QString t = eFilename->text();
  if (t == source_file_name_ && !parse_pending_) {
    ShowPage(kTextPage);
    return;
  }
  parse_pending_ = true;
  if (!FileExists(t)) {
    dialogs_.Message(MessageKind::Warning, "The file " + t + " cannot be found.", kOk);
    return;
  }
  source_file_name_ = t;
  ShowPage(kTextPage);
  LoadForm();
}

void TfmMain::LoadForm() {
  std::vector<std::string> lines;
  try {
    LoadFormFile(QFile::encodeName(source_file_name_).toStdString(), lines);
  } catch (const EFormFileError& e) {
    throw Exception(LoadErrorText(e, QFile::encodeName(source_file_name_).toStdString()));
  }
  listDFM->ClearItems();
  RepaintNow();
  for (const std::string& line : lines) {
    listDFM->AddItem(line);
    RepaintThrottled();
  }
  loaded_file_name_ = source_file_name_;
  labfilename->setText("&Filename : " + EscapeMnemonics(source_file_name_));
  labfilename->adjustSize();
  SetNextHint("To begin parsing " + source_file_name_ + ", click Next.", true);
}

void TfmMain::NextOnTextPage() {
  // After a failed load listDFM still shows the text of another file: load this one first, so
  // that a unit is never made from the wrong text.
  if (parse_pending_ && loaded_file_name_ != source_file_name_) LoadForm();
  SetNextHint(QString(), next_show_hint_);
  if (parse_pending_) {
    Convert();
    parse_pending_ = false;
    output_saved_ = false;
    ShowPage(kOutputPage);
    FillOutput();
  }
  if (PageIndex() != kOutputPage) ShowPage(kOutputPage);
  btnNext->setEnabled(false);
  btnCancel->setText("Finish");
}

void TfmMain::Convert() {
  try {
    parsed_lines_ = RunConversion(*this);
  } catch (...) {
    // The status shown during the run goes away with it.
    labStatReading->hide();
    labStatReading->setText("Status : ...Reading");
    labStatReading->move(16, 218);
    VexMeter1->hide();
    throw;
  }
}

void TfmMain::FillOutput() {
  listOut->ClearItems();
  labStatReading->hide();
  labStatWriting->show();
  RepaintNow();
  for (const std::string& line : parsed_lines_) {
    listOut->AddItem(line);
    listOut->SetItemIndex(listOut->ItemIndex() + 1);
    RepaintThrottled();
  }
  RepaintNow();
  labStatWriting->hide();
  listOut->SetItemIndex(0);
}

void TfmMain::btnBackClick() {
  switch (PageIndex()) {
    case kFilePage:
      btnBack->setEnabled(false);
      btnNext->setEnabled(true);
      ShowPage(kWelcome);
      break;
    case kTextPage:
      SetNextHint(QString(), next_show_hint_);
      btnNext->setEnabled(true);
      ShowPage(kFilePage);
      break;
    case kOutputPage:
      btnNext->setEnabled(true);
      SetNextHint(next_hint_, parse_pending_);
      btnCancel->setText("Cancel");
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
  if (!output_saved_ && !parse_pending_ && page != kOptions && page != kLists) AskToSave();
  switch (page) {
    case kOptions:
      ShowPage(kTextPage);
      btnCancel->setText("Cancel");
      btnNext->setVisible(true);
      btnBack->setVisible(true);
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
  const QString text = eFilename->text();
  const qsizetype slash = text.lastIndexOf('/');
  FileRequest request;
  request.filter = "Delphi Form Files|*.dfm";
  request.default_suffix = "dfm";
  request.folder = text.left(slash + 1);
  request.file_name = text.mid(slash + 1).left(79);
  request.must_exist = true;
  if (const std::optional<QString> path = dialogs_.OpenFile(request)) eFilename->setText(*path);
}

void TfmMain::eFilenameChange() {
  btnNext->setEnabled(true);
}

void TfmMain::btnSaveClick() {
  FileRequest request;
  request.filter = "Pascal File|*.pas|Text file|*.txt";
  request.default_suffix = "pas";
  request.folder =
      save_folder_.isEmpty() ? QFileInfo(source_file_name_).absolutePath() : save_folder_;
  const std::optional<QString> path = dialogs_.SaveFile(request);
  if (!path || path->isEmpty()) return;
  save_folder_ = QFileInfo(*path).absolutePath();
  const std::string file = QFile::encodeName(*path).toStdString();
  const std::string name = UnitNameFromFileName(file);
  // Refused as an error that ends the handler, so that Cancel and Finish do not end the program
  // with the unit unsaved.
  if (!IsPascalIdentifier(name)) {
    throw Exception("\"" + name + "\" is not a valid unit name; nothing was saved.");
  }
  const std::string first = "unit " + name + ";";
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(listOut->Count()));
  lines.push_back(first);
  for (int i = 1; i < listOut->Count(); ++i) lines.push_back(listOut->Item(i));
  WriteUnitFile(file, lines);
  if (listOut->Count() > 0) {
    const int selected = listOut->ItemIndex();
    listOut->DeleteItem(0);
    listOut->InsertItem(0, first);
    listOut->SetItemIndex(selected);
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
  ShowPage(kOptions);
  btnNext->setVisible(false);
  btnBack->setVisible(false);
  btnCancel->setText("Return");
}

void TfmMain::btnOptionsDefaultClick() {
  ckParentLeftTop->setChecked(true);
  ckField->setChecked(false);
  ckEvents->setChecked(true);
  ckTextHeight->setChecked(true);
  stringGroup->SetItemIndex(0);
  binaryGroup->SetItemIndex(0);
}

void TfmMain::btnViewClick() {
  ShowPage(kLists);
  SetHelpContext(TabbedNotebook1, TabbedNotebook1->currentIndex() + 10);
}

void TfmMain::TabbedNotebook1Change(int index) {
  SetHelpContext(TabbedNotebook1, index + 10);
}

void TfmMain::btnRemoveClick() {
  const int tab = TabbedNotebook1->currentIndex();
  TvxListBox* list = ClassListBox(tab);
  if (list->ItemIndex() < 0) return;
  if (dialogs_.Message(MessageKind::Confirmation, kListTexts[tab].remove_question, kOk | kCancel) ==
      kOk) {
    list->DeleteItem(list->ItemIndex());
  }
}

void TfmMain::btnAddClick() {
  const int tab = TabbedNotebook1->currentIndex();
  QString value = "T";
  if (!dialogs_.InputQuery(kListTexts[tab].add_caption, kListTexts[tab].add_prompt, value)) return;
  if (value.isEmpty()) {
    dialogs_.Message(MessageKind::Error, "Nothing to add.", kOk);
    return;
  }
  ClassListBox(tab)->AddItem(ToWindows1252(value.left(255)));
}

void TfmMain::btnListDefaultClick() {
  const int tab = TabbedNotebook1->currentIndex();
  if (dialogs_.Message(MessageKind::Warning, kListTexts[tab].default_question, kOk | kCancel) ==
      kOk) {
    LoadDefaultListInto(*ClassListBox(tab), tab);
  }
}

}  // namespace lumivex::wizard
