#pragma once
// TfmMain: the wizard window and its page flow. Six pages in a notebook (welcome, form file, form
// text, generated unit, options, class lists) beside a picture, with Help, Back, Next and Cancel
// below; the controls are those of WizardUi. The window is the conversion engine's host through
// the views of its pages: its controls hold the only copy of the options and the class lists.

#include <QDialog>
#include <QString>
#include <string>
#include <vector>

#include "engine/convert.h"
#include "wizard/page_views.h"
#include "wizard/repainter.h"
#include "wizard/wizard_ui.h"

class QCompleter;
class QStringListModel;

namespace lumivex::wizard {

class Dialogs;
class PreviewWindow;

class TfmMain : public QDialog {
  Q_OBJECT

 public:
  using enum WizardUi::Page;

  // `app_dir` is the program's folder with its trailing separator; the settings file is read
  // from there now and written there when the program ends.
  TfmMain(Dialogs& dialogs, std::string app_dir, QWidget* parent = nullptr);
  ~TfmMain() override;

  // Loads a form file as Next on the file page does, with its path in eFilename, going to the
  // file page first from the welcome and the text page. Returns false on the other pages, where
  // a form file is not taken.
  bool TakeFormFile(const QString& path);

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

  // The controls, for the program's start and the tests.
  const WizardUi& Ui() const { return ui_; }
  // The completer of eFilename, which offers the recent forms (Down shows them all).
  QCompleter* RecentFormsCompleter() const { return recent_completer_; }
  // The preview window, once btnPreview has opened it.
  PreviewWindow* Preview() const { return preview_; }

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
  void Connect();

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
  void btnPreviewClick();
  // Draws the form text in the preview window when it is open.
  void UpdatePreview();
  void HelpKey();

  // The steps of Next on the file page and on the text page.
  void NextOnFilePage();
  void NextOnTextPage();
  void LoadForm();
  // The recent forms read at start, offered by eFilename's completer; a form loaded goes first.
  void ReadRecentFormsFile();
  void AddRecentForm(const QString& path);
  void ShowRecentForms();
  // labfilename names the form file: its path elided in the middle, whole in the tooltip.
  void ShowFileName();
  // The form text listDFM shows, with the names of its file and companion unit.
  ConversionInput FormInput() const;
  void Convert();
  void FillOutput();
  // The save question of Cancel, Finish and closing the window.
  void AskToSave();
  void EndProgram();

  void ShowPage(int index);
  // The pages before the output page, where a dropped form file is taken.
  bool TakesFormFiles() const;
  void SetNextHint(const QString& hint, bool show);
  // Runs a handler; an error that ends it is shown in an error box with its text.
  template <typename F>
  void Guarded(F&& handler);
  void ReportError(const std::string& message);

  Dialogs& dialogs_;
  WizardUi ui_;
  OptionsView options_{ui_};
  ClassListsView lists_{ui_};
  RunStatus status_{ui_};
  Repainter repainter_{*this};
  std::string app_dir_;
  std::vector<std::string> parsed_lines_;
  bool output_saved_ = false;
  bool parse_pending_ = true;
  QString source_file_name_;
  // The file whose text listDFM shows (empty before the first successful load).
  QString loaded_file_name_;
  QString next_hint_;
  bool next_show_hint_ = false;
  std::string companion_read_;  // the companion unit of the unit shown, empty when none
  std::string recent_forms_file_;
  std::vector<std::string> recent_forms_;
  QStringListModel* recent_model_;
  QCompleter* recent_completer_;
  bool ended_ = false;
  PreviewWindow* preview_ = nullptr;    // a child window, made at the first preview
  bool preview_lists_pending_ = false;  // a change of the class lists not yet shown in it
};

}  // namespace lumivex::wizard
