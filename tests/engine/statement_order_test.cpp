// Statements written elsewhere than the form text has them: ItemIndex after
// its block's lists, references that need their component in place after
// every block, the form's Visible last of all, an empty text restored after
// Name.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scripted_host.h"
#include "unit_check.h"

namespace lumivex::testing {
namespace {

using ::testing::ElementsAreArray;

// Converts small form texts and compares the statements of the generated CreateForm1, line by line
// and in order, with a written-out expectation. A test fills a table of cases and passes it to
// ExpectBodies, which converts a case with a host of its own, cuts the body at the first
// component's block and compares the rest. The whole unit then goes through CheckCreateForm1, so a
// case has to match the text and pass that check too.
struct OrderCase {
  const char* shows;
  Lines form;     // the lines between "object Form1: TForm1" and its "end"
  Lines written;  // the body of CreateForm1 from the first component's block on
  // When set, the form and its components are written under field names, as in FForm1 and FEdit1,
  // and the Name line carries the prefix too. It stands last with a default so that other rows can
  // leave it out.
  bool field_prefix = false;
};

template <std::size_t N>
void ExpectBodies(const OrderCase (&cases)[N]) {
  for (const OrderCase& c : cases) {
    // A new host for the case, so that its options and whatever the conversion leaves in it can't
    // reach the next one.
    ScriptedHost host;
    host.options.field_prefix = c.field_prefix;
    const Lines unit = Convert(InForm(c.form), host);
    const Lines body = Body(unit);
    // What precedes the first block, such as the form's own properties, is not compared. The
    // prefix has exactly two spaces, so the deeper "with" of a collection item does not match. The
    // search begins at the second line and so needs a body of at least one; if no block is found,
    // the range is empty and a case that expects lines fails.
    const auto first = std::find_if(body.begin() + 1, body.end(),
                                    [](const std::string& l) { return l.starts_with("  with "); });
    EXPECT_THAT(Lines(first, body.end()), ElementsAreArray(c.written)) << c.shows;
    // Takes the whole unit, not the cut body; an empty string means that the check has no
    // complaint.
    EXPECT_EQ(CheckCreateForm1(unit), "") << c.shows;
  }
}

// ItemIndex picks an entry by number, so the entry has to exist before the assignment runs. The
// statement moves down only if a list of the same block comes after it.
TEST(StatementOrder, ItemIndexAfterTheListsOfItsBlock) {
  // In the first case ItemIndex = 1 means the second entry, 'Large', and so follows the second add
  // call, while Columns stays behind it. With two lists the last one counts: Width, stored between
  // Items and Hints, comes before ItemIndex := 0.
  const OrderCase cases[] = {
      {"before the items: after the last add call, the rest in form order",
       {"object RadioGroup1: TRadioGroup", "  Caption = 'Size'", "  ItemIndex = 1",
        "  Items.Strings = (", "    'Small'", "    'Large')", "  Columns = 2", "end"},
       {"  with RadioGroup1 do begin", "    Parent:= Form1;", "    Name:= 'RadioGroup1';",
        "    Caption := 'Size';", "    Items.add('Small');", "    Items.add('Large');",
        "    ItemIndex := 1;", "    Columns := 2;", "    end;", ""}},
      {"before two lists: after the second",
       {"object ListBox1: TListBox", "  ItemIndex = 0", "  Items.Strings = (", "    'a')",
        "  Width = 5", "  Hints.Strings = (", "    'h')", "end"},
       {"  with ListBox1 do begin", "    Parent:= Form1;", "    Name:= 'ListBox1';",
        "    Items.add('a');", "    Width := 5;", "    Hints.add('h');", "    ItemIndex := 0;",
        "    end;", ""}},
      {"after the items: where it stands",
       {"object ListBox1: TListBox", "  Items.Strings = (", "    'a')", "  ItemIndex = 0", "end"},
       {"  with ListBox1 do begin", "    Parent:= Form1;", "    Name:= 'ListBox1';",
        "    Items.add('a');", "    ItemIndex := 0;", "    end;", ""}},
      {"no list in its block (a child's list is another block's): where it stands",
       {"object ListBox1: TListBox", "  ItemIndex = 0", "  Width = 5",
        "  object ListBox2: TListBox", "    Items.Strings = (", "      'a')", "  end", "end"},
       {"  with ListBox1 do begin", "    Parent:= Form1;", "    Name:= 'ListBox1';",
        "    ItemIndex := 0;", "    Width := 5;", "    end;", "  with ListBox2 do begin",
        "    Parent:= ListBox1;", "    Name:= 'ListBox2';", "    Items.add('a');", "    end;", ""}},
      {"a list of a collection item is not the block's",
       {"object ListBox1: TListBox", "  ItemIndex = 0", "  Columns = <", "    item",
        "      Items.Strings = (", "        'a')", "    end>", "end"},
       {"  with ListBox1 do begin", "    Parent:= Form1;", "    Name:= 'ListBox1';",
        "    ItemIndex := 0;", "    with Columns.Add do begin", "      Items.add('a');", "    end;",
        "    end;", ""}},
  };
  ExpectBodies(cases);
}

// Two conditions decide a move: the property is one that needs its component in place, here
// ActivePage, ActiveControl or Associate, and the component it names is declared further down. The
// moved statement stands outside its "with" block and therefore spells out its owner.
TEST(StatementOrder, ReferencesToComponentsFurtherDownAfterEveryBlock) {
  // UpDown1 names Edit1 and UpDown2 names Edit2, with Edit2 declared first: the moved statements
  // follow the order of the up-downs, not of the edits. FocusControl stays in its block although
  // Edit2 comes later. For the frame's child the owner is a path, Frame1.UpDown1, and its block
  // sets neither Parent nor Name.
  const OrderCase cases[] = {
      {"an active page declared later, after the blocks and before the tab orders",
       {"object PageControl1: TPageControl", "  ActivePage = TabSheet2", "  TabOrder = 0",
        "  object TabSheet1: TTabSheet", "    Caption = 'One'", "  end",
        "  object TabSheet2: TTabSheet", "    Caption = 'Two'", "  end", "end"},
       {"  with PageControl1 do begin", "    Parent:= Form1;", "    Name:= 'PageControl1';",
        "    end;", "  with TabSheet1 do begin", "    Parent:= PageControl1;",
        "    Name:= 'TabSheet1';", "    Caption := 'One';", "    end;", "  with TabSheet2 do begin",
        "    Parent:= PageControl1;", "    Name:= 'TabSheet2';", "    Caption := 'Two';",
        "    end;", "  PageControl1.ActivePage := TabSheet2;", "", "  PageControl1.taborder:= 0;"}},
      {"the form's active control, by its field; any letter case",
       {"ActiveControl = edit1", "object Edit1: TEdit", "  Text = 'x'", "end"},
       {"  with FEdit1 do begin", "    Parent:= FForm1;", "    Name:= 'FEdit1';",
        "    Text := 'x';", "    end;", "  FForm1.ActiveControl := edit1;", ""},
       true},
      {"an associate declared later, in order of the form text",
       {"object UpDown1: TUpDown", "  Associate = Edit1", "end", "object UpDown2: TUpDown",
        "  Associate = Edit2", "end", "object Edit2: TEdit", "  Text = 'b'", "end",
        "object Edit1: TEdit", "  Text = 'a'", "end"},
       {"  with UpDown1 do begin",
        "    Parent:= Form1;",
        "    Name:= 'UpDown1';",
        "    end;",
        "  with UpDown2 do begin",
        "    Parent:= Form1;",
        "    Name:= 'UpDown2';",
        "    end;",
        "  with Edit2 do begin",
        "    Parent:= Form1;",
        "    Name:= 'Edit2';",
        "    Text := 'b';",
        "    end;",
        "  with Edit1 do begin",
        "    Parent:= Form1;",
        "    Name:= 'Edit1';",
        "    Text := 'a';",
        "    end;",
        "  UpDown1.Associate := Edit1;",
        "  UpDown2.Associate := Edit2;",
        ""}},
      {"a component declared earlier, or not at all, or another property: where it stands",
       {"object Edit1: TEdit", "  Text = 'a'", "end", "object Label1: TLabel", "  Caption = 'L'",
        "  FocusControl = Edit2", "end", "object UpDown1: TUpDown", "  Associate = Edit1",
        "  ActivePage = Nowhere", "end", "object Edit2: TEdit", "  Text = 'b'", "end"},
       {"  with Edit1 do begin",
        "    Parent:= Form1;",
        "    Name:= 'Edit1';",
        "    Text := 'a';",
        "    end;",
        "  with Label1 do begin",
        "    Parent:= Form1;",
        "    Name:= 'Label1';",
        "    Caption := 'L';",
        "    FocusControl := Edit2;",
        "    end;",
        "  with UpDown1 do begin",
        "    Parent:= Form1;",
        "    Name:= 'UpDown1';",
        "    Associate := Edit1;",
        "    ActivePage := Nowhere;",
        "    end;",
        "  with Edit2 do begin",
        "    Parent:= Form1;",
        "    Name:= 'Edit2';",
        "    Text := 'b';",
        "    end;",
        ""}},
      {"a child of an inline frame, by its path",
       {"inline Frame1: TFrame1", "  inherited UpDown1: TUpDown", "    Associate = Edit1", "  end",
        "end", "object Edit1: TEdit", "  Text = 'a'", "end"},
       {"  with Frame1 do begin", "    Parent:= Form1;", "    Name:= 'Frame1';", "    end;",
        "  with Frame1.UpDown1 do begin", "    end;", "  with Edit1 do begin",
        "    Parent:= Form1;", "    Name:= 'Edit1';", "    Text := 'a';", "    end;",
        "  Frame1.UpDown1.Associate := Edit1;", ""}},
  };
  ExpectBodies(cases);
}

// Set outside loading, the form's Visible shows it at once: before its
// components exist, take their properties (an edit sizes itself to its font
// while it is shown) and get their tab order.
TEST(StatementOrder, TheFormIsShownLastOfAll) {
  // The first form stores Visible between ActiveControl and Width, yet it is written after the
  // block, the reference and the tab order. Width is missing from the expected lines because they
  // begin at the first block. The property keeps its spelling from the form text, and the blank
  // line after the references appears even if there are no tab orders.
  const OrderCase cases[] = {
      {"after the blocks, the references and the tab orders",
       {"ActiveControl = Edit1", "Visible = True", "Width = 300", "object Edit1: TEdit",
        "  Height = 20", "  AutoSize = False", "  TabOrder = 0", "end"},
       {"  with Edit1 do begin", "    Parent:= Form1;", "    Name:= 'Edit1';", "    Text := '';",
        "    Height := 20;", "    AutoSize := False;", "    end;",
        "  Form1.ActiveControl := Edit1;", "", "  Edit1.taborder:= 0;",
        "  Form1.Visible := True;"}},
      {"False as well, in any letter case; a component's Visible stays in its block",
       {"visible = False", "object Panel1: TPanel", "  Visible = False", "  Caption = 'P'", "end"},
       {"  with Panel1 do begin", "    Parent:= Form1;", "    Name:= 'Panel1';",
        "    Visible := False;", "    Caption := 'P';", "    end;", "",
        "  Form1.visible := False;"}},
      {"by the form's field",
       {"Visible = True", "object Label1: TLabel", "  Caption = 'L'", "end"},
       {"  with FLabel1 do begin", "    Parent:= FForm1;", "    Name:= 'FLabel1';",
        "    Caption := 'L';", "    end;", "", "  FForm1.Visible := True;"},
       true},
  };
  ExpectBodies(cases);
}

// Setting Name outside loading copies the name into an empty caption or text.
// A bit button's Kind sets its caption, modal result, default and cancel
// again when set outside loading: what the form stores before it follows it.
TEST(StatementOrder, WhatABitButtonsKindSetsFollowsIt) {
  // Caption and ModalResult move behind Kind but keep their own order, so the stored 'Abbruch' and
  // 2 are the last values assigned. Width, stored after Kind, still follows them.
  const OrderCase cases[] = {
      {"caption and modal result before the kind",
       {"object B: TBitBtn", "  Caption = 'Abbruch'", "  ModalResult = 2", "  Kind = bkCancel",
        "  Width = 3", "end"},
       {"  with B do begin", "    Parent:= Form1;", "    Name:= 'B';", "    Kind := bkCancel;",
        "    Caption := 'Abbruch';", "    ModalResult := 2;", "    Width := 3;", "    end;", ""}},
      {"no kind: as the form has it",
       {"object B: TBitBtn", "  Caption = 'Go'", "  Default = True", "end"},
       {"  with B do begin", "    Parent:= Form1;", "    Name:= 'B';", "    Caption := 'Go';",
        "    Default := True;", "    end;", ""}},
  };
  ExpectBodies(cases);
}

// Once Name is set, the caption or text holds the component's name, so a block that stores neither
// gets an assignment of '' to clear it. It comes directly after Name: for the memo, a later one
// would wipe out the 'one' added to Lines.
TEST(StatementOrder, EmptyTextRestoredAfterName) {
  // The property goes by class: Text for the memo, Caption for the group box, the label and the
  // two data-aware controls, nothing for the list box and the timer. A stored value suppresses the
  // added line wherever it stands, as in Panel1, where Caption follows Width.
  const OrderCase cases[] = {
      {"a memo whose lines follow: emptied before them",
       {"object Memo1: TMemo", "  Lines.Strings = (", "    'one')", "end"},
       {"  with Memo1 do begin", "    Parent:= Form1;", "    Name:= 'Memo1';", "    Text := '';",
        "    Lines.add('one');", "    end;", ""}},
      {"a caption or text anywhere in the block: nothing added",
       {"object Panel1: TPanel", "  Width = 5", "  Caption = 'P'", "end",
        "object ComboBox1: TComboBox", "  Items.Strings = (", "    'a')", "  Text = 'a'", "end"},
       {"  with Panel1 do begin", "    Parent:= Form1;", "    Name:= 'Panel1';", "    Width := 5;",
        "    Caption := 'P';", "    end;", "  with ComboBox1 do begin", "    Parent:= Form1;",
        "    Name:= 'ComboBox1';", "    Items.add('a');", "    Text := 'a';", "    end;", ""}},
      {"a caption of a child does not count; classes that show no text get nothing",
       {"object GroupBox1: TGroupBox", "  object CheckBox1: TCheckBox", "    Caption = 'C'",
        "  end", "end", "object ListBox1: TListBox", "end", "object Timer1: TTimer", "end"},
       {"  with GroupBox1 do begin", "    Parent:= Form1;", "    Name:= 'GroupBox1';",
        "    Caption := '';", "    end;", "  with CheckBox1 do begin", "    Parent:= GroupBox1;",
        "    Name:= 'CheckBox1';", "    Caption := 'C';", "    end;", "  with ListBox1 do begin",
        "    Parent:= Form1;", "    Name:= 'ListBox1';", "    end;", "  with Timer1 do begin",
        "    Name:= 'Timer1';", "    end;", ""}},
      {"the data-aware check box and radio group take their name as caption too",
       {"object DBCheckBox1: TDBCheckBox", "end", "object DBRadioGroup1: TDBRadioGroup", "end"},
       {"  with DBCheckBox1 do begin", "    Parent:= Form1;", "    Name:= 'DBCheckBox1';",
        "    Caption := '';", "    end;", "  with DBRadioGroup1 do begin", "    Parent:= Form1;",
        "    Name:= 'DBRadioGroup1';", "    Caption := '';", "    end;", ""}},
      {"with the field prefix",
       {"object Label1: TLabel", "end"},
       {"  with FLabel1 do begin", "    Parent:= FForm1;", "    Name:= 'FLabel1';",
        "    Caption := '';", "    end;", ""},
       true},
  };
  ExpectBodies(cases);
}

}  // namespace
}  // namespace lumivex::testing
