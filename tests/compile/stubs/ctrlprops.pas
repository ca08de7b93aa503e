{ Controls of the 32-bit library, for properties of theirs that the LCL has
  no use for or does not publish. Ctl3D and ParentCtl3D, and the bevels of
  list and tree views, choose a look the LCL does not have (it skips Ctl3D
  itself on its dialogs, and some of the bevels); a list view's
  OnGetImageIndex is an event, and a header's FullDrag only
  changes how the user drags a section; ParseInput only decides whether
  OnUserInput runs, and a generated unit writes no handlers.
  They are kept as published values, so that both builds show what they
  set. FlatScrollBars is the LCL's own property of a list view, published
  here. }
unit CtrlProps;

{$mode delphi}

interface

uses
  Classes, Controls, StdCtrls, CheckLst, Grids, ComCtrls, DateTimePicker;

type
  TBevelKind = (bkNone, bkTile, bkSoft, bkFlat);
  TLVNotifyEvent = procedure(Sender: TObject; Item: TListItem) of object;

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
  private
    FBevelInner: TBevelCut;
    FBevelKind: TBevelKind;
    FOnGetImageIndex: TLVNotifyEvent;
  public
    constructor Create(AOwner: TComponent); override;
  published
    property FlatScrollBars;
    property OnGetImageIndex: TLVNotifyEvent read FOnGetImageIndex write FOnGetImageIndex;
    property BevelInner: TBevelCut read FBevelInner write FBevelInner default bvRaised;
    property BevelKind: TBevelKind read FBevelKind write FBevelKind default bkNone;
  end;

  TTreeView = class(ComCtrls.TTreeView)
  private
    FBevelInner: TBevelCut;
    FBevelKind: TBevelKind;
  public
    constructor Create(AOwner: TComponent); override;
  published
    property BevelInner: TBevelCut read FBevelInner write FBevelInner default bvRaised;
    property BevelKind: TBevelKind read FBevelKind write FBevelKind default bkNone;
  end;

  THeaderControl = class(ComCtrls.THeaderControl)
  private
    FFullDrag: Boolean;
  public
    constructor Create(AOwner: TComponent); override;
  published
    property FullDrag: Boolean read FFullDrag write FFullDrag default True;
  end;

implementation

constructor TListView.Create(AOwner: TComponent);
begin
  inherited Create(AOwner);
  FBevelInner := bvRaised;
end;

constructor TTreeView.Create(AOwner: TComponent);
begin
  inherited Create(AOwner);
  FBevelInner := bvRaised;
end;

constructor THeaderControl.Create(AOwner: TComponent);
begin
  inherited Create(AOwner);
  FFullDrag := True;
end;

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
