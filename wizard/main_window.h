#pragma once
// TfmMain: the wizard window. Six pages in a notebook (welcome, form file, form text, generated
// unit, options, class lists) beside a picture, with Help, Back, Next and Cancel below. The
// window is the conversion engine's host: its controls hold the only copy of the options and the
// class lists.

#include <QDialog>
#include <QElapsedTimer>
#include <QString>
#include <string>
#include <vector>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;

namespace lumivex {
class TvxListBox;
class TVexMeter;
}  // namespace lumivex

namespace lumivex::wizard {

class Dialogs;
class RadioGroup;

class TfmMain : public QDialog {
  Q_OBJECT

 public:
  enum Page {
    kWelcome = 0,
    kFilePage = 1,
    kTextPage = 2,
    kOutputPage = 3,
    kOptions = 4,
    kLists = 5
  };

  // `app_dir` is the program's folder with its trailing separator; the settings file is read
  // from there now and written there when the program ends.
  TfmMain(Dialogs& dialogs, std::string app_dir, QWidget* parent = nullptr);
  ~TfmMain() override;

  // Puts a form file's path into eFilename, going to the file page first from the welcome page.
  // Returns false on the other pages, where a form file is not taken.
  bool OfferFormFile(const QString& path);

  int PageIndex() const;
  bool OutputSaved() const { return output_saved_; }
  bool ParsePending() const { return parse_pending_; }
  const QString& SourceFileName() const { return source_file_name_; }
  const std::vector<std::string>& ParsedLines() const { return parsed_lines_; }
  const std::string& AppDir() const { return app_dir_; }
  // The hint of btnNext and whether it is shown.
  const QString& NextHint() const { return next_hint_; }
  bool NextShowsHint() const { return next_show_hint_; }
  // The program has ended (settings written, window closed).
  bool Ended() const { return ended_; }

  // Controls outside the notebook.
  QFrame* Panel1;
  QLabel* Image1;
  QStackedWidget* Notebook1;
  QFrame* Bevel1;
  QPushButton* btnHelp;
  QPushButton* btnBack;
  QPushButton* btnNext;
  QPushButton* btnCancel;
  // Page 1.
  QLineEdit* eFilename;
  QPushButton* btnBrowse;
  // Page 2.
  QLabel* labfilename;
  TvxListBox* listDFM;
  QLabel* labStatReading;
  TVexMeter* VexMeter1;
  QPushButton* btnOptions;
  // Page 3.
  QLabel* labParsedClass;
  TvxListBox* listOut;
  QLabel* labStatWriting;
  QPushButton* btnSave;
  // Options.
  QCheckBox* ckParentLeftTop;
  QLabel* Label7;
  QPushButton* btnView;
  RadioGroup* stringGroup;
  RadioGroup* binaryGroup;
  QCheckBox* ckField;
  QCheckBox* ckEvents;
  QCheckBox* ckTextHeight;
  QPushButton* btnOptionsDefault;
  // Lists.
  QTabWidget* TabbedNotebook1;
  TvxListBox* listComp;
  TvxListBox* listControls;
  TvxListBox* listWinControls;
  QPushButton* btnRemove;
  QPushButton* btnAdd;
  QPushButton* btnListDefault;

  // The list box of class list `index` (0 listComp, 1 listControls, 2 listWinControls).
  TvxListBox* ClassListBox(int index) const;

 signals:
  void ProgramEnded();

 protected:
  void reject() override;  // Esc
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  friend class WindowHost;
  friend void ReadSettingsInto(TfmMain& window, const std::string& path);  // warns through dialogs_

  void BuildWindow();
  void BuildWelcomePage(QWidget* page);
  void BuildFilePage(QWidget* page);
  void BuildTextPage(QWidget* page);
  void BuildOutputPage(QWidget* page);
  void BuildOptionsPage(QWidget* page);
  void BuildListsPage(QWidget* page);

  void FormCreate();
  void FormDestroy();
  void btnNextClick();
  void btnBackClick();
  void btnCancelClick();
  void btnBrowseClick();
  void eFilenameChange();
  void btnSaveClick();
  void btnHelpClick();
  void btnOptionsClick();
  void btnOptionsDefaultClick();
  void btnViewClick();
  void TabbedNotebook1Change(int index);
  void btnRemoveClick();
  void btnAddClick();
  void btnListDefaultClick();
  void HelpKey();

  // The steps of Next on the file page and on the text page.
  void NextOnFilePage();
  void NextOnTextPage();
  void LoadForm();
  void Convert();
  void FillOutput();
  // The save question of Cancel, Finish and closing the window.
  void AskToSave();
  void EndProgram();

  void ShowPage(int index);
  void SetNextHint(const QString& hint, bool show);
  // Runs a handler; an error that ends it is shown in an error box with its text.
  template <typename F>
  void Guarded(F&& handler);
  void ReportError(const std::string& message);

  // Paints the window now, at most every few dozen milliseconds while a long step runs.
  void RepaintNow();
  void RepaintThrottled();

  Dialogs& dialogs_;
  std::string app_dir_;
  std::vector<std::string> parsed_lines_;
  bool output_saved_ = false;
  bool parse_pending_ = true;
  QString source_file_name_;
  // The file whose text listDFM shows (empty before the first successful load).
  QString loaded_file_name_;
  QString next_hint_;
  bool next_show_hint_ = false;
  QString companion_dialog_file_;  // OpenDialog2's file name, kept between uses
  QString save_folder_;
  bool ended_ = false;
  QElapsedTimer repaint_clock_;
};

}  // namespace lumivex::wizard
