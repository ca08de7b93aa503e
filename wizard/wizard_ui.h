#pragma once
// The controls of the wizard window at their design geometry, with their captions and help
// contexts: built once on the window, with no behaviour of their own. The window connects them
// and runs the page flow; the views of page_views.h read and show what the host needs.

class QCheckBox;
class QDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;

namespace lumivex {
class TvxListBox;
class TVexMeter;
enum class ClassList : int;
}  // namespace lumivex

namespace lumivex::wizard {

class RadioGroup;

struct WizardUi {
  // The pages of Notebook1, in order.
  enum Page {
    kWelcome = 0,
    kFilePage = 1,
    kTextPage = 2,
    kOutputPage = 3,
    kOptions = 4,
    kLists = 5
  };

  // The captions of the status line of the text and output pages. The text page's line reads
  // kStatusReading as designed; once a binary value has been collected it reads
  // kStatusCollecting and then kStatusReadingOn, until a failed run puts the design caption back.
  static constexpr const char* kStatusReading = "Status : ...Reading";
  static constexpr const char* kStatusCollecting = "Status: ...Processing (Please wait)";
  static constexpr const char* kStatusReadingOn = "Status: ...Reading";
  static constexpr const char* kStatusWriting = "Status : ...Writing";
  // Where the status line stands: at kStatusLeft, kStatusTop; below the meter while a binary
  // value is collected.
  static constexpr int kStatusLeft = 16;
  static constexpr int kStatusTop = 218;
  static constexpr int kStatusBelowMeterTop = 233;

  // Builds every control on `window`, and gives the window its name, title, font, fixed size and
  // place in the middle of the screen. The options and lists are left unset.
  explicit WizardUi(QDialog& window);
  WizardUi(const WizardUi&) = delete;
  WizardUi& operator=(const WizardUi&) = delete;

  // The list box of `list` (listComp, listControls, listWinControls, on the
  // Lists page's tabs in that order); nullptr for a value that is none of them.
  TvxListBox* ClassListBox(ClassList list) const;

  // Outside the notebook.
  QFrame* Panel1;
  QLabel* Image1;
  QStackedWidget* Notebook1;
  QFrame* Bevel1;
  QPushButton* btnHelp;
  // The picture of the loaded form, shown below the text and output pages only.
  QPushButton* btnPreview;
  QPushButton* btnBack;
  QPushButton* btnNext;
  QPushButton* btnCancel;
  // The file page.
  QLineEdit* eFilename;
  QPushButton* btnBrowse;
  // The text page.
  QLabel* labfilename;
  TvxListBox* listDFM;
  QLabel* labStatReading;
  TVexMeter* VexMeter1;
  QPushButton* btnOptions;
  // The output page.
  QLabel* labParsedClass;
  TvxListBox* listOut;
  QLabel* labStatWriting;
  QPushButton* btnSave;
  // The Options page.
  QCheckBox* ckParentLeftTop;
  QLabel* Label7;
  QPushButton* btnView;
  RadioGroup* stringGroup;
  RadioGroup* binaryGroup;
  QCheckBox* ckField;
  QCheckBox* ckEvents;
  QCheckBox* ckTextHeight;
  QPushButton* btnOptionsDefault;
  // The Lists page.
  QTabWidget* TabbedNotebook1;
  TvxListBox* listComp;
  TvxListBox* listControls;
  TvxListBox* listWinControls;
  QPushButton* btnRemove;
  QPushButton* btnAdd;
  QPushButton* btnListDefault;
};

}  // namespace lumivex::wizard
