{ The notebook of the 16-bit library on top of the LCL's: it starts with one
  page, 'Default'; it owns its pages, whose captions are published; Pages[I] :=
  S renames page I and Pages.Add(S) adds a page. Reading a form replaces the
  default page by the pages of the form. }
unit Notebk16;

{$mode delphi}

interface

uses
  Classes, Controls, ExtCtrls;

type
  { A page of the 16-bit notebook: its caption is its name in Pages. }
  TPage = class(ExtCtrls.TPage)
  published
    property Caption;
  end;

  TNotebook = class(ExtCtrls.TNotebook)
  private
    FPageNames: TStrings;
    procedure SetPageNames(Value: TStrings);
  protected
    function GetChildOwner: TComponent; override;
    procedure ReadState(Reader: TReader); override;
  public
    constructor Create(AOwner: TComponent); override;
    destructor Destroy; override;
  published
    property Pages: TStrings read FPageNames write SetPageNames stored False;
  end;

implementation

type
  TPageNames = class(TStrings)
  private
    FNotebook: TNotebook;
  protected
    function Get(Index: Integer): string; override;
    function GetCount: Integer; override;
    procedure Put(Index: Integer; const S: string); override;
  public
    constructor Create(ANotebook: TNotebook);
    procedure Clear; override;
    procedure Delete(Index: Integer); override;
    procedure Insert(Index: Integer; const S: string); override;
  end;

constructor TPageNames.Create(ANotebook: TNotebook);
begin
  inherited Create;
  FNotebook := ANotebook;
end;

function TPageNames.Get(Index: Integer): string;
begin
  Result := FNotebook.Page[Index].Caption;
end;

function TPageNames.GetCount: Integer;
begin
  Result := FNotebook.PageCount;
end;

procedure TPageNames.Put(Index: Integer; const S: string);
begin
  FNotebook.Page[Index].Caption := S;
end;

procedure TPageNames.Clear;
begin
  while Count > 0 do
    Delete(Count - 1);
end;

procedure TPageNames.Delete(Index: Integer);
begin
  FNotebook.Page[Index].Free;
end;

procedure TPageNames.Insert(Index: Integer; const S: string);
var
  Page: TPage;
begin
  // Pages are only ever appended: the 16-bit code adds them in order.
  Page := TPage.Create(FNotebook);
  Page.Parent := FNotebook;
  Page.Caption := S;
end;

constructor TNotebook.Create(AOwner: TComponent);
begin
  inherited Create(AOwner);
  FPageNames := TPageNames.Create(Self);
  FPageNames.Add('Default');
end;

destructor TNotebook.Destroy;
begin
  FPageNames.Free;
  FPageNames := nil;
  inherited Destroy;
end;

procedure TNotebook.SetPageNames(Value: TStrings);
begin
  FPageNames.Assign(Value);
end;

function TNotebook.GetChildOwner: TComponent;
begin
  Result := Self;
end;

procedure TNotebook.ReadState(Reader: TReader);
begin
  FPageNames.Clear;
  inherited ReadState(Reader);
end;

end.
