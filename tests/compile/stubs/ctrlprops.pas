{ Controls of the 32-bit library, for properties of theirs that the LCL has
  no use for or does not publish. Ctl3D and ParentCtl3D choose a look the
  LCL does not have (it skips Ctl3D itself on its dialogs); ParseInput only
  decides whether OnUserInput runs, and a generated unit writes no handlers.
  They are kept as published values, so that both builds show what they
  set. FlatScrollBars is the LCL's own property of a list view, published
  here. }
unit CtrlProps;

{$mode delphi}

interface

uses
  Classes, StdCtrls, CheckLst, Grids, ComCtrls, DateTimePicker;

type
  TEdit = class(StdCtrls.TEdit)
  private
    FCtl3D, FParentCtl3D: Boolean;
  public
    constructor Create(AOwner: TComponent); override;
  published
    property Ctl3D: Boolean read FCtl3D write FCtl3D default True;
    property ParentCtl3D: Boolean read FParentCtl3D write FParentCtl3D default True;
  end;

  TCheckListBox = class(CheckLst.TCheckListBox)
  private
    FCtl3D, FParentCtl3D: Boolean;
  public
    constructor Create(AOwner: TComponent); override;
  published
    property Ctl3D: Boolean read FCtl3D write FCtl3D default True;
    property ParentCtl3D: Boolean read FParentCtl3D write FParentCtl3D default True;
  end;

  TStringGrid = class(Grids.TStringGrid)
  private
    FCtl3D, FParentCtl3D: Boolean;
  public
    constructor Create(AOwner: TComponent); override;
  published
    property Ctl3D: Boolean read FCtl3D write FCtl3D default True;
    property ParentCtl3D: Boolean read FParentCtl3D write FParentCtl3D default True;
  end;

  TDTParseInputEvent = procedure(Sender: TObject; const UserString: string;
    var DateAndTime: TDateTime; var AllowChange: Boolean) of object;

  TDateTimePicker = class(DateTimePicker.TDateTimePicker)
  private
    FParseInput: Boolean;
    FOnUserInput: TDTParseInputEvent;
  published
    property ParseInput: Boolean read FParseInput write FParseInput default False;
    property OnUserInput: TDTParseInputEvent read FOnUserInput write FOnUserInput;
  end;

  TListView = class(ComCtrls.TListView)
  published
    property FlatScrollBars;
  end;

implementation

constructor TEdit.Create(AOwner: TComponent);
begin
  inherited Create(AOwner);
  FCtl3D := True;
  FParentCtl3D := True;
end;

constructor TCheckListBox.Create(AOwner: TComponent);
begin
  inherited Create(AOwner);
  FCtl3D := True;
  FParentCtl3D := True;
end;

constructor TStringGrid.Create(AOwner: TComponent);
begin
  inherited Create(AOwner);
  FCtl3D := True;
  FParentCtl3D := True;
end;

end.
