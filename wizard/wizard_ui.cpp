/*
 * Builds the wizard window's whole widget tree in one constructor pass: the window itself, the
 * side picture, the six notebook pages in turn, then the button row below them. Small placement
 * helpers create each control, and the constructor keeps the pointers in the struct's fields. Qt's
 * parent links own the widgets, so the fields must not be deleted and are valid only while the
 * window lives. Nothing is connected to a signal here; what is set is the starting state, such as
 * hidden meters and a disabled Back button.
 */
#include "wizard/wizard_ui.h"

#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>

#include "controls/system_colors.h"
#include "controls/vex_meter.h"
#include "controls/vx_list_box.h"
#include "wizard/help.h"
#include "wizard/radio_group.h"
#include "wizard/window_style.h"

namespace lumivex::wizard {

namespace {

// A line along the bottom edge, as a bevel of that shape draws it.
class BottomLine : public QFrame {
 public:
  using QFrame::QFrame;

 protected:
  // Replaces QFrame's own painting, so a frame style set on the widget has no effect. The shadow
  // row lies directly above the highlight row; at Bevel1's height of 6 they are rows 4 and 5.
  // Colours are looked up at each paint and so follow a palette change.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(SystemColor(SysColor::BtnShadow, palette()));
    painter.drawLine(0, height() - 2, width() - 1, height() - 2);
    painter.setPen(SystemColor(SysColor::BtnHighlight, palette()));
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
  }
};

TvxListBox* PlaceList(QWidget* parent, int left, int top, int width, int height, int item_height) {
  auto* list = new TvxListBox(parent);
  list->setGeometry(left, top, width, height);
  list->SetItemHeight(item_height);
  return list;
}

// The fixed height of 17 lets boxes stack without a gap or overlap, as those at 161, 178 and 195
// on the Options page do.
QCheckBox* PlaceCheckBox(QWidget* parent, const QString& text, int left, int top, int width,
                         int context) {
  auto* box = new QCheckBox(text, parent);
  box->setGeometry(left, top, width, 17);
  SetHelpContext(box, context);
  return box;
}

QPushButton* PlaceSideButton(QWidget* parent, const QString& text, int left, int top) {
  QPushButton* button = PlaceButton(parent, text, left, top);
  // Push buttons in a QDialog are auto-default, so one with the focus would take the Enter key
  // from btnNext.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

WizardUi::WizardUi(QDialog& window) {
  InitWizardResources();
  window.setObjectName("fmMain");
  window.setWindowTitle("Lumivex Wizard");
  // Set before any child exists: children inherit the font, and PlaceLabel sizes each label by it.
  window.setFont(SansSerifFont());
  window.setFixedSize(433, 296);
  window.setAcceptDrops(true);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // Needs the fixed size set above. On an available area of 1920 x 1080 at the origin, the
    // centre (959, 539) less (216, 147) puts the window at (743, 392). Without a screen the
    // position is left to the system.
    window.move(screen->availableGeometry().center() - window.rect().center());
  }

  Panel1 = new QFrame(&window);
  Panel1->setGeometry(11, 8, 120, 228);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel1->setLineWidth(2);
  QPalette teal = Panel1->palette();
  teal.setColor(QPalette::Window, QColor(0, 128, 128));
  Panel1->setPalette(teal);
  // A child widget does not paint its palette's Window colour unless this is on.
  Panel1->setAutoFillBackground(true);
  Image1 = new QLabel(Panel1);
  // Panel1's inside: 120 x 228 less the 2-pixel frame on each side.
  Image1->setGeometry(2, 2, 116, 224);
  Image1->setScaledContents(true);
  // QIcon may return a pixmap smaller than asked for; the scaled contents stretch it to the label.
  Image1->setPixmap(QIcon(":/wizard/image.png").pixmap(Image1->size()));

  Notebook1 = new QStackedWidget(&window);
  Notebook1->setGeometry(132, 0, 301, 249);
  // The order must match the Page enum, whose values serve as indexes in the widget() calls below.
  // The captions become object names only.
  for (const char* caption : {"Page1", "Page2", "Page3", "Page4", "Options", "Lists"}) {
    auto* page = new QWidget;
    page->setObjectName(caption);
    // The notebook takes ownership of the page, which was created without a parent.
    Notebook1->addWidget(page);
  }

  QWidget* page = Notebook1->widget(kWelcome);
  PlaceLabel(page, "This wizard will help you quickly convert a Delphi Form File", 11, 10);
  PlaceLabel(page, "to a pascal file that will create an equivalent form.", 11, 25);
  PlaceLabel(page, "To begin the conversion, click Next.", 11, 57);

  page = Notebook1->widget(kFilePage);
  PlaceLabel(page, "Type the location and name of the Delphi Form File you want", 11, 10);
  PlaceLabel(page, "to convert. Or, search for the file by clicking Browse.", 11, 25);
  QLabel* filename_label = PlaceLabel(page, "&Filename:", 13, 56);
  eFilename = new QLineEdit(page);
  eFilename->setGeometry(11, 72, 280, 21);
  // A form file dropped here goes to the window, which takes its path.
  eFilename->setAcceptDrops(false);
  // The buddy makes Alt+F, from the "&" in the caption, move the focus to the field.
  filename_label->setBuddy(eFilename);
  btnBrowse = PlaceSideButton(page, "B&rowse...", 11, 100);

  page = Notebook1->widget(kTextPage);
  labfilename = PlaceLabel(page, "&Filename :", 11, 10);
  listDFM = PlaceList(page, 11, 26, 280, 180, 14);
  listDFM->setFont(CourierFont());
  labfilename->setBuddy(listDFM);
  labStatReading = PlaceLabel(page, kStatusReading, kStatusLeft, kStatusTop);
  labStatReading->hide();
  // Created after labStatReading, so it lies on top where the two overlap. It ends at 214 + 15 =
  // 229, which a label moved to kStatusBelowMeterTop clears.
  VexMeter1 = new TVexMeter(page);
  VexMeter1->setGeometry(11, 214, 197, 15);
  VexMeter1->SetStyle(TPanelBevel::bvLowered);
  VexMeter1->SetPercent(0);
  VexMeter1->hide();
  btnOptions = PlaceSideButton(page, "&Options", 216, 213);
  SetHelpContext(btnOptions, 1);

  page = Notebook1->widget(kOutputPage);
  labParsedClass = PlaceLabel(page, "&Parsed Class :", 11, 10);
  listOut = PlaceList(page, 11, 26, 280, 180, 14);
  listOut->setFont(CourierFont());
  labParsedClass->setBuddy(listOut);
  labStatWriting = PlaceLabel(page, kStatusWriting, kStatusLeft, kStatusTop);
  labStatWriting->hide();
  btnSave = PlaceSideButton(page, "&Save", 216, 213);

  page = Notebook1->widget(kOptions);
  ckParentLeftTop =
      PlaceCheckBox(page, "Set the Parent and Left/Top properties of all custom", 25, 11, 264, 2);
  // Carries on the caption of ckParentLeftTop, since a check box does not wrap its text. It is a
  // separate label, with no link to the box made here.
  Label7 = PlaceLabel(page, "components not listed.", 44, 26);
  btnView = PlaceSideButton(page, "&View Lists", 24, 45);
  btnView->setToolTip("Allows you to edit the Parent and Top/Left lists");
  SetHelpContext(btnView, 3);
  // Both groups share this list, so a position in one stands for the same choice in the other.
  const QStringList items = {"Always Add", "Never Add", "Prompt Me"};
  stringGroup = new RadioGroup("String Properties", items, page);
  stringGroup->setGeometry(16, 77, 130, 78);
  SetHelpContext(stringGroup, 4);
  binaryGroup = new RadioGroup("Binary Properties", items, page);
  binaryGroup->setGeometry(155, 76, 130, 78);
  SetHelpContext(binaryGroup, 5);
  ckField = PlaceCheckBox(page, "Component names begin with \"F\"", 25, 161, 182, 6);
  ckEvents = PlaceCheckBox(page, "Component events commented", 25, 178, 182, 7);
  ckTextHeight = PlaceCheckBox(page, "Textheight properties commented", 25, 195, 182, 8);
  btnOptionsDefault = PlaceSideButton(page, "&Defaults", 215, 213);
  SetHelpContext(btnOptionsDefault, 9);

  page = Notebook1->widget(kLists);
  TabbedNotebook1 = new QTabWidget(page);
  TabbedNotebook1->setGeometry(8, 8, 287, 201);
  // Addresses of the fields, so that the loop can fill them in. The order must agree with the tab
  // captions and with ClassListBox.
  TvxListBox** lists[] = {&listComp, &listControls, &listWinControls};
  const char* tabs[] = {"TComponents", "TControls", "TWinControls"};
  for (int i = 0; i < 3; ++i) {
    auto* tab = new QWidget;
    *lists[i] = PlaceList(tab, 3, 7, 272, 159, 13);
    TabbedNotebook1->addTab(tab, tabs[i]);
  }
  TabbedNotebook1->setCurrentIndex(1);
  SetHelpContext(TabbedNotebook1, 10);
  btnRemove = PlaceSideButton(page, "&Remove", 56, 213);
  btnAdd = PlaceSideButton(page, "&Add", 131, 213);
  btnListDefault = PlaceSideButton(page, "&Default List", 216, 213);
  SetHelpContext(btnListDefault, 9);

  // From here on the parent is the window, not a page, so these controls stay in place when the
  // notebook changes page.
  Bevel1 = new BottomLine(&window);
  Bevel1->setGeometry(11, 246, 413, 6);
  btnHelp = PlaceButton(&window, "&Help", 12, 261);
  btnPreview = PlaceButton(&window, "Pre&view", 100, 261);
  btnPreview->setToolTip("Shows the picture of the loaded form");
  btnPreview->hide();
  btnBack = PlaceButton(&window, "< &Back", 188, 261);
  // The notebook starts on its first page, which has none before it.
  btnBack->setEnabled(false);
  btnNext = PlaceButton(&window, "Next >", 263, 261);
  btnNext->setDefault(true);
  btnCancel = PlaceButton(&window, "Cancel", 348, 261);
  // With auto-default off, Enter goes to the default button, btnNext, even while one of these has
  // the focus.
  for (QPushButton* b : {btnHelp, btnPreview, btnBack, btnCancel}) b->setAutoDefault(false);
}

// An enum with a fixed underlying type can hold any int, hence the range check: 1 gives
// listControls, while -1 or 3 gives nullptr.
TvxListBox* WizardUi::ClassListBox(ClassList list) const {
  TvxListBox* const lists[] = {listComp, listControls, listWinControls};
  const auto index = static_cast<int>(list);
  return index >= 0 && index < 3 ? lists[index] : nullptr;
}

}  // namespace lumivex::wizard
