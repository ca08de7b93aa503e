// The Options and Lists pages, the Add Component dialog, the settings file across two starts,
// and help.

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBrowser>
#include <QtTest/QTest>

#include "engine/conversion_options.h"
#include "shell/default_lists.h"
#include "shell/settings.h"
#include "wizard/add_component_dialog.h"
#include "wizard/help.h"
#include "wizard/page_views.h"
#include "wizard_fixture.h"

namespace lumivex::wizard::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The list shown on tab `tab` of the Lists page: a tab per list, in their order.
ClassList ListOfTab(int tab) {
  // An index into kClassLists, so `tab` must be 0 to 2; the loops over the tabs below stop at 3
  // for this reason.
  return kClassLists[tab];
}

// The six options as the settings file spells them: "t a a f t t".
std::string Options(const WizardUi& ui) {
  // The letter at an item's index is its spelling: item 0 gives 'a' (Always Add), 1 gives 'n'
  // (Never Add), 2 gives 'p' (Prompt Me). The order must follow the items of both groups.
  const char* items = "anp";
  // A group with no item checked has index -1, which must not reach `items`; it is spelled 'f',
  // like an unchecked box.
  auto group = [&](RadioGroup* g) { return g->ItemIndex() < 0 ? 'f' : items[g->ItemIndex()]; };
  auto check = [](QCheckBox* c) { return c->isChecked() ? 't' : 'f'; };
  // The braces build the string from single characters, eleven in all, so option n stands at index
  // 2 * n. DefaultsShowTheConversionDefaults steps through the string on that footing.
  return {check(ui.ckParentLeftTop), ' ', group(ui.stringGroup), ' ', group(ui.binaryGroup), ' ',
          check(ui.ckField),         ' ', check(ui.ckEvents),    ' ', check(ui.ckTextHeight)};
}

// `options` spelled as Options() spells the controls, by the settings file's writer.
std::string Spelled(const ConversionOptions& options) {
  // Empty lists will do, since only the first six lines, the options, are used. Going through the
  // writer ties the test to what the file really holds instead of to a copy of the defaults kept
  // here.
  const std::vector<std::string> lines = SplitSettingsLines(SettingsText(options, ClassLists()));
  std::string spelled;
  for (std::size_t i = 0; i < 6; ++i) spelled += (i ? " " : "") + lines.at(i);
  return spelled;
}

TEST_F(WizardTest, DefaultsShowTheConversionDefaults) {
  // Without a settings file the window starts with the defaults; the Defaults button brings
  // them back after every option has changed, and they are what the settings file gets.
  const std::string defaults = Spelled(ConversionOptions::Defaults());
  Start();
  EXPECT_EQ(Options(U()), defaults);
  U().ckParentLeftTop->setChecked(false);
  U().stringGroup->SetItemIndex(2);
  U().binaryGroup->SetItemIndex(-1);
  U().ckField->setChecked(true);
  U().ckEvents->setChecked(false);
  U().ckTextHeight->setChecked(false);
  const std::string changed = Options(U());
  // The step of 2 passes over the blanks between the letters. The controls now read "f p f t f f";
  // a default equal to one of these would let the Defaults button pass without having restored
  // that option, hence this check first.
  for (std::size_t i = 0; i < defaults.size(); i += 2) {
    EXPECT_NE(changed[i], defaults[i]) << "option " << i / 2 << " left as it was";
  }
  U().btnOptionsDefault->click();
  EXPECT_EQ(Options(U()), defaults);
  // This Defaults button restores without asking, unlike the Default List button of the Lists
  // page, which asks for confirmation.
  EXPECT_TRUE(dialogs_.Take().empty());
  // Cancel closes the run and writes the settings file, so the file can be read only after this
  // click.
  U().btnCancel->click();
  ConversionOptions saved;
  ClassLists lists;
  ReadSettings(Path("formswap.dat").string(), saved, lists);
  EXPECT_EQ(saved, ConversionOptions::Defaults());
}

// The name of the widget holding the focus: a radio item by its group's title and its text.
std::string Focused() {
  const QWidget* w = QApplication::focusWidget();
  if (w == nullptr) return "none";
  // Radio items are tested before other buttons because a QRadioButton is a QAbstractButton too
  // and would be caught by the branch below. The group's title is needed as well: both groups of
  // the Options page have an item "Always Add".
  if (const auto* radio = qobject_cast<const QRadioButton*>(w)) {
    // The cast is unchecked: a radio item met here must be a direct child of a QGroupBox.
    return static_cast<const QGroupBox*>(radio->parentWidget())->title().toStdString() + "/" +
           radio->text().toStdString();
  }
  if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
    return button->text().toStdString();
  }
  return w->metaObject()->className();
}

// Walks the Options page by keyboard, then the Add Component dialog, and records after each key
// what Focused() returns. A group counts as one stop for Tab, while the arrow keys choose inside
// it.
TEST_F(WizardTest, RadioGroupIsOneTabStopAndArrowsMoveInside) {
  Start();
  W().activateWindow();
  // QApplication::focusWidget() is null while no window of the program is active, so keys sent
  // earlier would only yield "none".
  ASSERT_TRUE(QTest::qWaitForWindowActive(&W()));
  auto key = [&](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // The key goes to the window and not to a widget, so it reaches whatever holds the focus at
    // that moment, as a typed key would.
    QTest::keyClick(W().windowHandle(), k, mods);
    return Focused();
  };
  LoadOnTextPage(form_);
  U().btnOptions->click();
  U().binaryGroup->SetItemIndex(-1);  // none checked: the first item is the stop
  U().ckParentLeftTop->setFocus();
  std::vector<std::string> tabs;
  for (int i = 0; i < 8; ++i) tabs.push_back(key(Qt::Key_Tab));
  EXPECT_THAT(tabs, ElementsAre("&View Lists", "String Properties/Always Add",
                                "Binary Properties/Always Add", "Component names begin with \"F\"",
                                "Component events commented", "Textheight properties commented",
                                "&Defaults", "&Help"));
  EXPECT_EQ(key(Qt::Key_Tab, Qt::ShiftModifier), "&Defaults");

  // Down and Up move the check with the focus, round the ends, and never leave the group.
  U().stringGroup->Button(0)->setFocus();
  std::vector<std::string> moves;
  // Starting from item 0, the keys lead to 1, 2, round the end to 0, round the start to 2, then
  // Left to 1 and Right to 2. Left and Right act like Up and Down.
  for (const Qt::Key k :
       {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Left, Qt::Key_Right}) {
    const std::string focused = key(k);
    moves.push_back(focused + " " + std::to_string(U().stringGroup->ItemIndex()));
  }
  EXPECT_THAT(moves, ElementsAre("String Properties/Never Add 1", "String Properties/Prompt Me 2",
                                 "String Properties/Always Add 0", "String Properties/Prompt Me 2",
                                 "String Properties/Never Add 1", "String Properties/Prompt Me 2"));
  // The arrows change the option itself and not just the focus: OptionsView reads index 2 as
  // PromptMe.
  EXPECT_EQ(OptionsView(U()).Read().strings, ValueChoice::PromptMe);
  // The stop follows the check.
  EXPECT_EQ(key(Qt::Key_Tab), "Binary Properties/Always Add");
  // Going back into the group lands on the checked item 2, not on the first or the last one
  // passed, so Tab never changes the choice.
  EXPECT_EQ(key(Qt::Key_Tab, Qt::ShiftModifier), "String Properties/Prompt Me");

  // The Add Component dialog's group: Add, Don't Add, the checked item, Help.
  TdlAddComp dialog(dialogs_, &W());
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  dialog.btnAdd->setFocus();
  std::vector<std::string> order;
  // Four steps from Add lead back to Add, which shows that the dialog has no further stop.
  for (int i = 0; i < 4; ++i) {
    QTest::keyClick(dialog.windowHandle(), Qt::Key_Tab);
    order.push_back(Focused());
  }
  EXPECT_THAT(order, ElementsAre("Don't Add", "Component Type/TWincontrol", "Help", "Add"));
  dialog.RadioGroup1->Button(2)->setFocus();
  QTest::keyClick(dialog.windowHandle(), Qt::Key_Down);
  EXPECT_EQ(Focused(), "Component Type/TComponent");
  EXPECT_EQ(dialog.RadioGroup1->ItemIndex(), 0);
}

// Runs Remove, Add and Default List on each of the three tabs in turn. Each pass must leave all
// three lists at their defaults, because the next one begins by checking its own list against
// them.
TEST_F(WizardTest, ListsPageButtons) {
  Start();
  U().btnView->click();
  EXPECT_EQ(U().TabbedNotebook1->currentIndex(), 1);  // TControls first
  const auto defaults = [](int tab) { return DefaultClassList(ListOfTab(tab)); };
  struct Tab {
    const char* remove;
    const char* add;
    const char* defaults;
  };
  const Tab tabs[] = {
      {"confirm [OK Cancel] Removing this component will permanently remove it from list. "
       "Remove the TComponent?",
       "input Add Component / Type the name of the Component you wish to add / T",
       "warning [OK Cancel] Loading Defaults will erase any changes you've made to the "
       "TComponent list.  Load Defaults?"},
      {"confirm [OK Cancel] Removing this Control will permanently remove it from list. Remove "
       "the TControl?",
       "input Add Control / Type the name of the Control you wish to add / T",
       "warning [OK Cancel] Loading Defaults will erase any changes you've made to the TControls "
       "list.  Load Defaults?"},
      {"confirm [OK Cancel] Removing this WinControl will permanently remove it from list. "
       "Remove the TWinControl?",
       "input Add WinControl / Type the name of the WinControl you wish to add / T",
       "warning [OK Cancel] Loading Defaults will erase any changes you've made to the "
       "TWinControls list.  Load Defaults?"},
  };
  for (int tab = 0; tab < 3; ++tab) {
    SCOPED_TRACE(tab);
    U().TabbedNotebook1->setCurrentIndex(tab);
    // A reference to the list box of this tab; the buttons below act on the list of the current
    // tab, so the tab must be set first.
    TvxListBox& list = *U().ClassListBox(ListOfTab(tab));
    ASSERT_EQ(Items(list), defaults(tab));

    // Remove: nothing selected does nothing; Cancel keeps, OK removes the selected item.
    list.SetItemIndex(-1);
    U().btnRemove->click();
    EXPECT_TRUE(dialogs_.Take().empty());
    list.SetItemIndex(1);
    // The answers are used up in order: the first click on Remove gets Cancel, the second OK. Item
    // 1 stays selected after Cancel, so it need not be selected again.
    dialogs_.answers = {kCancel, kOk};
    U().btnRemove->click();
    EXPECT_EQ(list.Count(), static_cast<int>(defaults(tab).size()));
    U().btnRemove->click();
    EXPECT_THAT(dialogs_.Take(), ElementsAre(tabs[tab].remove, tabs[tab].remove));
    EXPECT_EQ(list.Count(), static_cast<int>(defaults(tab).size()) - 1);
    // The count alone would not tell which item went; another name at index 1 shows that it was
    // the selected one.
    EXPECT_NE(list.Item(1), defaults(tab)[1]);

    // Add: "T" as prefilled, a duplicate, a small-letter name; empty and Cancel add nothing.
    dialogs_.inputs = {QString("T"), QString(list.Item(0).c_str()), QString("tbutton"), QString(""),
                       std::nullopt};
    for (int i = 0; i < 5; ++i) U().btnAdd->click();
    const std::vector<std::string> log = dialogs_.Take();
    // Five clicks give five prompts and one error. The empty name is the fourth prompt, log[3], so
    // its error is log[4]; the cancelled prompt comes last, log[5], with no message after it.
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[0], tabs[tab].add);
    EXPECT_EQ(log[4], "error [OK] Nothing to add.");
    const std::vector<std::string> items = Items(list);
    // Names are appended as typed: the duplicate of the first item is accepted and "tbutton" keeps
    // its small letters.
    EXPECT_THAT(std::vector<std::string>(items.end() - 3, items.end()),
                ElementsAre("T", items[0], "tbutton"));

    // Default List: Cancel changes nothing, OK restores this list only.
    U().ClassListBox(ListOfTab((tab + 1) % 3))->AddItem("TOther");
    std::vector<std::vector<std::string>> before;
    for (int i = 0; i < 3; ++i) before.push_back(Items(*U().ClassListBox(ListOfTab(i))));
    dialogs_.answers = {kCancel, kOk};
    U().btnListDefault->click();
    EXPECT_EQ(Items(list), items);
    U().btnListDefault->click();
    EXPECT_THAT(dialogs_.Take(), ElementsAre(tabs[tab].defaults, tabs[tab].defaults));
    EXPECT_EQ(Items(list), defaults(tab));
    for (int other = 0; other < 3; ++other) {
      if (other != tab) {
        EXPECT_EQ(Items(*U().ClassListBox(ListOfTab(other))),
                  before[static_cast<std::size_t>(other)]);
      }
    }
    TvxListBox& next = *U().ClassListBox(ListOfTab((tab + 1) % 3));
    // Takes "TOther" off again, the last item since AddItem appends. For tab 0 this is the list of
    // tab 1, whose pass starts by expecting the defaults.
    next.DeleteItem(next.Count() - 1);
  }
  // Return goes to the Options page.
  U().btnCancel->click();
  // btnCancel leads back one page here, where on other pages it ends the run. The Lists page was
  // opened without a click on btnOptions, and the way back is still the Options page.
  EXPECT_EQ(W().PageIndex(), TfmMain::kOptions);
}

TEST_F(WizardTest, ItemAddedIsSelectedAndScrolledIntoView) {
  Start();
  U().btnOptions->click();
  U().btnView->click();
  TvxListBox& list = *U().listControls;
  // Whole rows only: the division drops a row that shows in part.
  const int rows = list.viewport()->height() / list.ItemHeight();
  for (int i = 0; list.Count() < 3 * rows; ++i) list.AddItem("TFill" + std::to_string(i));
  list.SetTopIndex(0);
  // Selection and view both start at the top, far from the new item, so each has to move for the
  // checks below to hold.
  list.SetItemIndex(1);
  for (const char* name : {"TFirst", "TSecond"}) {
    dialogs_.inputs.push_back(QString(name));
    U().btnAdd->click();
    // Lets pending layout and scroll events run before the position is read.
    QApplication::processEvents();
    EXPECT_EQ(list.Item(list.ItemIndex()), name);
    EXPECT_EQ(list.ItemIndex(), list.Count() - 1);
    // The new item takes the last whole row. With 11 rows and 33 items, "TFirst" becomes item 33
    // of 34 and the top row is 34 - 11 = 23; "TSecond" then moves it to 24.
    EXPECT_EQ(list.TopIndex(), list.Count() - rows);
    EXPECT_EQ(list.verticalScrollBar()->value(), list.TopIndex());
  }
}

// F1 with `widget` holding the focus.
void F1(QWidget* widget) {
  // The focus comes first and the key goes straight to the widget, so the topic asked for is the
  // one that belongs to it.
  widget->setFocus();
  QTest::keyClick(widget, Qt::Key_F1);
}

// A form with two components of a class in no list.
const char* kUnlistedForm =
    "object Form1: TForm1\r\n"
    "  object Foo1: TFoo\r\n"
    "    Left = 1\r\n"
    "    Top = 2\r\n"
    "  end\r\n"
    "  object Foo2: TFoo\r\n"
    "    Left = 3\r\n"
    "    Top = 4\r\n"
    "  end\r\n"
    "end\r\n";

// Converts the same form twice. TFoo occurs twice in it, so the number of questions tells whether
// an answer carries over: Don't Add asks for each component, Add asks once.
TEST_F(WizardTest, AddComponentDialog) {
  WriteFile(Path("unlisted.dfm"), kUnlistedForm);
  WriteFile(Path("unlisted.pas"), kSmallUnit);
  Start();
  LoadOnTextPage(Path("unlisted.dfm"));

  // Don't Add: asked again for the second component; the list is unchanged.
  std::vector<std::string> questions;
  for (int i = 0; i < 2; ++i) {
    // One handler is queued for each dialog expected, and it runs during ConvertTakingDefaults()
    // below. The cast to a reference throws if some other dialog comes up.
    dialogs_.modal.push_back([&](QDialog& d) {
      auto& dialog = dynamic_cast<TdlAddComp&>(d);
      questions.push_back(dialog.Label2->text().toStdString());
      EXPECT_EQ(dialog.windowTitle(), "Add Component");
      EXPECT_EQ(dialog.RadioGroup1->ItemIndex(), 2);
      EXPECT_EQ(dialog.RadioGroup1->Button(2)->text(), "TWincontrol");
      dialog.btnSkip->click();
      return dialog.result();
    });
  }
  const int controls = U().listControls->Count();
  ConvertTakingDefaults();
  EXPECT_THAT(questions, ElementsAre("Do you want to add TFoo to the default list?",
                                     "Do you want to add TFoo to the default list?"));
  EXPECT_EQ(U().listControls->Count(), controls);
  // The form holds nothing but TFoo components, so this line comes from one of them: a class left
  // out of the lists is still converted.
  EXPECT_THAT(W().ParsedLines(), ::testing::Contains("    Parent:= Form1;"));

  // Add as TControl: appended to listControls, not asked about the second TFoo.
  U().btnBack->click();
  U().btnBack->click();
  // The file "unlisted.dfmx" does not exist. Going through a failed name and then the right one
  // starts a new conversion of the form already converted.
  U().eFilename->setText(Q(Path("unlisted.dfm")) + "x");
  U().btnNext->click();  // not found: a conversion is pending
  U().eFilename->setText(Q(Path("unlisted.dfm")));
  U().btnNext->click();
  // Drops the messages of the first run and of the missing file, so that the check below sees
  // those of the second run only.
  dialogs_.Take();
  dialogs_.modal.push_back([](QDialog& d) {
    auto& dialog = dynamic_cast<TdlAddComp&>(d);
    dialog.RadioGroup1->SetItemIndex(1);
    QTest::keyClick(&dialog, Qt::Key_Return);  // Add is the default button
    return dialog.result();
  });
  ConvertTakingDefaults();
  EXPECT_THAT(dialogs_.Take(), ElementsAre(HasSubstr("input Class Name"), "dialog dlAddComp"));
  // The old count is the index of the new last item, so "TFoo" is expected at `controls`.
  EXPECT_EQ(U().listControls->Count(), controls + 1);
  EXPECT_EQ(U().listControls->Item(controls), "TFoo");

  // The dialog's Help and F1.
  TdlAddComp dialog(dialogs_, &W());
  dialog.show();
  // The button and F1 lead to different topics: the button to the one on component lists, F1 on a
  // radio item to context 3.
  dialog.btnHelp->click();
  F1(dialog.RadioGroup1->Button(2));
  EXPECT_THAT(dialogs_.Take(),
              ElementsAre("help qrc:/help/component_lists.html", "help qrc:/help/context_3.html"));
}

// Ties each caption to the list that ChosenList() returns, so a change in the order of the radio
// items alone cannot send a class to the wrong list.
TEST_F(WizardTest, AddComponentDialogAnswersTheListOfItsItem) {
  Start();
  struct Case {
    const char* item;
    ClassList list;
  };
  for (const Case& c :
       {Case{"TComponent", ClassList::Components}, Case{"TControl", ClassList::Controls},
        Case{"TWincontrol", ClassList::WinControls}}) {
    SCOPED_TRACE(c.item);
    TdlAddComp dialog(dialogs_, &W());
    dialog.show();
    for (int i = 0; i < 3; ++i) {
      // The item is found by its caption. Were none to match, the dialog's preset item would stay
      // checked, and the assertion below would stop the test.
      if (dialog.RadioGroup1->Button(i)->text() == c.item) dialog.RadioGroup1->SetItemIndex(i);
    }
    ASSERT_EQ(dialog.RadioGroup1->Button(dialog.RadioGroup1->ItemIndex())->text(), c.item);
    dialog.btnAdd->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.ChosenList(), c.list);
  }
}

// Every Start() here is a new run over the same folder, and btnCancel ends a run and writes the
// file. U() must be asked afresh after each Start(), as the controls belong to the new window.
TEST_F(WizardTest, SettingsWrittenAtExitAndReadAtStart) {
  const fs::path settings = Path("formswap.dat");
  Start();
  EXPECT_FALSE(fs::exists(settings));
  EXPECT_EQ(Items(*U().listComp), DefaultClassList(ClassList::Components));
  U().ckField->setChecked(true);
  U().stringGroup->SetItemIndex(2);
  U().listWinControls->AddItem("TMine");
  U().listComp->DeleteItem(0);
  // In the order of the tabs, since the loop after the next start compares entry i with the list
  // of ListOfTab(i).
  const std::vector<std::vector<std::string>> lists = {
      Items(*U().listComp), Items(*U().listControls), Items(*U().listWinControls)};
  U().btnCancel->click();
  ASSERT_TRUE(fs::exists(settings));

  Start();
  // The 'p' comes from item 2 of the strings group and the fourth 't' from ckField; the other
  // letters are the defaults, which were not touched.
  EXPECT_EQ(Options(U()), "t p a t t t");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Items(*U().ClassListBox(ListOfTab(i))), lists[static_cast<std::size_t>(i)]);
  }
  EXPECT_TRUE(dialogs_.Take().empty());

  // A damaged file: the error at start, the options read so far, empty lists.
  WriteFile(settings, ScrambleStream(kSettingsKey, "f\r\nn\r\n"));
  Start();
  EXPECT_THAT(dialogs_.Take(), ElementsAre("error [OK] List index out of bounds"));
  // "f" and "n" come from the file's two lines, and the remaining four options keep their
  // defaults. The lists do not: they end up empty instead of being filled with the default
  // classes.
  EXPECT_EQ(Options(U()), "f n a f t t");
  EXPECT_EQ(U().listComp->Count(), 0);
  EXPECT_EQ(W().PageIndex(), TfmMain::kWelcome);
  U().btnCancel->click();
  EXPECT_TRUE(W().Ended());
  // Six options and the three list headings with no names below them make nine lines.
  EXPECT_EQ(ReadSettingsLines(settings.string()).size(), 9u);  // complete again

  // A file cut short: a warning names it and the line dropped; the rest is read.
  WriteFile(settings, ScrambleStream(kSettingsKey,
                                     "t\r\np\r\na\r\nt\r\nt\r\nt\r\n"
                                     "(*TComponents*)\r\nTMine\r\n(*TControls*)\r\n"
                                     "(*TWinControls*)\r\nTEdit\r\nTMem"));
  Start();
  EXPECT_THAT(dialogs_.Take(), ElementsAre("warning [OK] " + settings.string() +
                                           ", line 12: " + std::string(kCutLineRemark)));
  EXPECT_EQ(Options(U()), "t p a t t t");
  EXPECT_THAT(Items(*U().listComp), ElementsAre("TMine"));
  EXPECT_THAT(Items(*U().listWinControls), ElementsAre("TEdit"));
  U().btnCancel->click();
  // Six options, three headings and the two names that were kept make eleven.
  EXPECT_EQ(ReadSettingsLines(settings.string()).size(), 11u);  // whole again, without it
}

// Asks for help from one page after another; the log checked below must name the topics in the
// same order, the Help button's first and then one for each F1.
TEST_F(WizardTest, HelpTopics) {
  Start();
  U().btnHelp->click();
  U().btnNext->click();
  F1(U().eFilename);
  U().eFilename->setText(Q(form_));
  U().btnNext->click();
  F1(U().btnOptions);
  U().btnOptions->click();
  F1(U().stringGroup->Button(1));
  F1(U().btnOptionsDefault);
  U().btnView->click();
  F1(U().listControls);
  U().TabbedNotebook1->setCurrentIndex(2);
  F1(U().listWinControls);
  U().TabbedNotebook1->setCurrentIndex(0);
  F1(U().TabbedNotebook1);
  EXPECT_THAT(dialogs_.Take(),
              ElementsAre("help qrc:/help/contents.html", "help qrc:/help/contents.html",
                          "help qrc:/help/context_1.html", "help qrc:/help/context_4.html",
                          "help qrc:/help/context_9.html", "help qrc:/help/context_11.html",
                          "help qrc:/help/context_12.html", "help qrc:/help/context_10.html"));
  // Every topic is compiled in, and every link between topics leads to one.
  const QRegularExpression link(QStringLiteral("href=\"([^\"#:]+)\""));
  // The pattern takes only plain file names: href="context_3.html" matches, while targets with '#'
  // or ':', such as anchors or full addresses, are passed over.
  int links = 0;
  for (const QFileInfo& topic : QDir(":/help").entryInfoList({"*.html"})) {
    QFile file(topic.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    for (auto m = link.globalMatch(html); m.hasNext();) {
      const QString target = m.next().captured(1);
      ++links;
      // A target is looked up directly in :/help, as the topics all lie in that one folder.
      EXPECT_TRUE(QFile::exists(":/help/" + target))
          << topic.fileName().toStdString() << " -> " << target.toStdString();
    }
  }
  // Without a lower bound the loop would also pass if the folder were empty or the pattern matched
  // nothing.
  EXPECT_GT(links, 14);
  // The help window shows a topic.
  HelpWindow help;
  // ShowTopic() also brings the window up; there is no separate show() before the wait below.
  help.ShowTopic(HelpTopicUrl(3));
  EXPECT_EQ(help.Topic(), "qrc:/help/context_3.html");
  EXPECT_FALSE(help.findChild<QTextBrowser*>()->toPlainText().isEmpty());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
  help.activateWindow();
  // Escape is sent to the window, so it has to be active with a widget in focus to receive the
  // key.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&help));
  QTest::keyClick(help.windowHandle(), Qt::Key_Escape);  // closes it
  EXPECT_FALSE(help.isVisible());
  // The loop over the folder sees only topics that exist; these two checks name the ones the
  // program asks for, so a missing one is noticed even if no topic links to it.
  for (const char* topic : {"contents", "component_lists"}) {
    EXPECT_TRUE(QFile::exists(QString(":/help/") + topic + ".html")) << topic;
  }
  for (int n = 1; n <= 12; ++n) {
    EXPECT_TRUE(QFile::exists(QString(":/help/context_%1.html").arg(n))) << n;
  }
}

}  // namespace
}  // namespace lumivex::wizard::test
