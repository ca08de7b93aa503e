{ A control that streams two lists of its own, as components beyond the LCL
  do: Names, a list of strings, and Mixed, a list of numbers and strings.
  Their items show as NameList and MixedList. }
unit ListPanel;

{$mode delphi}

interface

uses
  Classes, SysUtils, Controls, ExtCtrls;

type
  TListPanel = class(TCustomPanel)
  private
    FNames: TStrings;
    FMixed: TStrings;
    procedure ReadNames(Reader: TReader);
    procedure WriteNames(Writer: TWriter);
    procedure ReadMixed(Reader: TReader);
    procedure WriteMixed(Writer: TWriter);
  protected
    procedure DefineProperties(Filer: TFiler); override;
  public
    constructor Create(AOwner: TComponent); override;
    destructor Destroy; override;
  published
    property MixedList: TStrings read FMixed stored False;
    property NameList: TStrings read FNames stored False;
    property TabOrder;
  end;

implementation

constructor TListPanel.Create(AOwner: TComponent);
begin
  inherited Create(AOwner);
  FNames := TStringList.Create;
  FMixed := TStringList.Create;
end;

destructor TListPanel.Destroy;
begin
  FMixed.Free;
  FNames.Free;
  inherited Destroy;
end;

procedure TListPanel.DefineProperties(Filer: TFiler);
begin
  inherited DefineProperties(Filer);
  Filer.DefineProperty('Names', ReadNames, WriteNames, FNames.Count > 0);
  Filer.DefineProperty('Mixed', ReadMixed, WriteMixed, FMixed.Count > 0);
end;

procedure TListPanel.ReadNames(Reader: TReader);
begin
  FNames.Clear;
  Reader.ReadListBegin;
  while not Reader.EndOfList do
    FNames.Add(Reader.ReadString);
  Reader.ReadListEnd;
end;

procedure TListPanel.WriteNames(Writer: TWriter);
var
  I: Integer;
begin
  Writer.WriteListBegin;
  for I := 0 to FNames.Count - 1 do
    Writer.WriteString(FNames[I]);
  Writer.WriteListEnd;
end;

procedure TListPanel.ReadMixed(Reader: TReader);
begin
  FMixed.Clear;
  Reader.ReadListBegin;
  while not Reader.EndOfList do
    if Reader.NextValue in [vaString, vaLString, vaWString, vaUString, vaUTF8String] then
      FMixed.Add(Reader.ReadString)
    else
      FMixed.Add(IntToStr(Reader.ReadInteger));
  Reader.ReadListEnd;
end;

procedure TListPanel.WriteMixed(Writer: TWriter);
var
  I: Integer;
begin
  Writer.WriteListBegin;
  for I := 0 to FMixed.Count - 1 do
    Writer.WriteString(FMixed[I]);
  Writer.WriteListEnd;
end;

end.
