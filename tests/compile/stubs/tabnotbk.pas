{ The tabbed notebook of the 16-bit library, which the LCL lacks: as much of
  it as generated units use. It starts with one page, 'Default', owns its
  pages (TTabPage, one child control each) and names them through Pages. }
unit TabNotBk;

{$mode delphi}

interface

uses
  Classes, Controls, Graphics, ExtCtrls;

type
  TTabPage = class(TCustomControl)
  public
    constructor Create(AOwner: TComponent); override;
  published
    property Caption;
  end;

  TTabbedNotebook = class(TCustomControl)
  private
    FPageNames: TStrings;
    FPageIndex: Integer;
    FTabsPerRow: Integer;
    FTabFont: TFont;
    function GetPage(Index: Integer): TTabPage;
    function GetPageCount: Integer;
    procedure SetPageNames(Value: TStrings);
    procedure SetTabFont(Value: TFont);
  protected
    function GetChildOwner: TComponent; override;
    procedure ReadState(Reader: TReader); override;
  public
    constructor Create(AOwner: TComponent); override;
    destructor Destroy; override;
    property Page[Index: Integer]: TTabPage read GetPage;
    property PageCount: Integer read GetPageCount;
  published
    property Align;
    property Enabled;
    property Font;
    property PageIndex: Integer read FPageIndex write FPageIndex default 0;
    property Pages: TStrings read FPageNames write SetPageNames stored False;
    property TabFont: TFont read FTabFont write SetTabFont;
    property TabOrder;
    property TabStop;
    property TabsPerRow: Integer read FTabsPerRow write FTabsPerRow default 3;
    property Visible;
  end;

implementation

type
  TTabPageNames = class(TStrings)
  private
    FNotebook: TTabbedNotebook;
  protected
    function Get(Index: Integer): string; override;
    function GetCount: Integer; override;
    procedure Put(Index: Integer; const S: string); override;
  public
    constructor Create(ANotebook: TTabbedNotebook);
    procedure Clear; override;
    procedure Delete(Index: Integer); override;
    procedure Insert(Index: Integer; const S: string); override;
  end;

constructor TTabPage.Create(AOwner: TComponent);
begin
  inherited Create(AOwner);
  ControlStyle := ControlStyle + [csAcceptsControls];
  Align := alClient;
end;

constructor TTabPageNames.Create(ANotebook: TTabbedNotebook);
begin
  inherited Create;
  FNotebook := ANotebook;
end;

function TTabPageNames.Get(Index: Integer): string;
begin
  Result := FNotebook.Page[Index].Caption;
end;

function TTabPageNames.GetCount: Integer;
begin
  Result := FNotebook.PageCount;
end;

procedure TTabPageNames.Put(Index: Integer; const S: string);
begin
  FNotebook.Page[Index].Caption := S;
end;

procedure TTabPageNames.Clear;
begin
  while Count > 0 do
    Delete(Count - 1);
end;

procedure TTabPageNames.Delete(Index: Integer);
begin
  FNotebook.Page[Index].Free;
end;

procedure TTabPageNames.Insert(Index: Integer; const S: string);
var
  Page: TTabPage;
begin
  Page := TTabPage.Create(FNotebook);
  Page.Parent := FNotebook;
  Page.Caption := S;
end;

constructor TTabbedNotebook.Create(AOwner: TComponent);
begin
  inherited Create(AOwner);
  ControlStyle := ControlStyle + [csAcceptsControls];
  FTabsPerRow := 3;
  FTabFont := TFont.Create;
  FPageNames := TTabPageNames.Create(Self);
  FPageNames.Add('Default');
end;

destructor TTabbedNotebook.Destroy;
begin
  FPageNames.Free;
  FPageNames := nil;
  FTabFont.Free;
  inherited Destroy;
end;

function TTabbedNotebook.GetPage(Index: Integer): TTabPage;
var
  I, N: Integer;
begin
  N := 0;
  for I := 0 to ControlCount - 1 do
    if Controls[I] is TTabPage then
    begin
      if N = Index then
        Exit(TTabPage(Controls[I]));
      Inc(N);
    end;
  raise EListError.CreateFmt('Tab page index %d out of bounds', [Index]);
end;

function TTabbedNotebook.GetPageCount: Integer;
var
  I: Integer;
begin
  Result := 0;
  for I := 0 to ControlCount - 1 do
    if Controls[I] is TTabPage then
      Inc(Result);
end;

procedure TTabbedNotebook.SetPageNames(Value: TStrings);
begin
  FPageNames.Assign(Value);
end;

procedure TTabbedNotebook.SetTabFont(Value: TFont);
begin
  FTabFont.Assign(Value);
end;

function TTabbedNotebook.GetChildOwner: TComponent;
begin
  Result := Self;
end;

procedure TTabbedNotebook.ReadState(Reader: TReader);
begin
  FPageNames.Clear;
  inherited ReadState(Reader);
end;

end.
