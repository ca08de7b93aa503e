{ Canonical dump of a form: one line per fact, "<component> <key>=<value>",
  for every component the root owns (and the pages its notebooks own), with
  every published property, string lists item by item, collections item by
  item, pictures and glyphs by class, size and a checksum of their pixels.
  The root is written "@root", a component without a name by its parent and
  its place there. The driver sorts the lines; order that matters (items,
  pages, menu items) is in the keys. }
unit ProofDump;

{$mode delphi}

interface

uses
  Classes, SysUtils, TypInfo, Controls, Graphics, Forms, Menus, IntfGraphics,
  FPImage, LResources, ImgList, StdCtrls, ExtCtrls, Buttons, ComCtrls, Dialogs, ActnList,
  Notebk16, TabNotBk, PropCombo, ListPanel, DB, BufDataset;

type
  TBuildForm = function(const CaseName: string): TComponent;

{ proof gen CASE OUT: dumps the form that the generated unit of CASE builds.
  proof read CASE FORMFILE OUT: dumps the form that the LCL's reader builds
  from FORMFILE (a text form, a bare binary stream or a binary resource).
  proof res TEXTFORM OUT: writes the binary resource of a text form.
  Exits 1 with a message on standard error when any fails. }
procedure RunProof(Build: TBuildForm);

implementation

type
  TDumper = class
  private
    FRoot: TComponent;
    FLines: TStringList;
    FSeen: TList;
    procedure Add(const Who, Key, Value: string);
    procedure DumpComponent(C: TComponent);
    procedure DumpProperties(const Who, Prefix: string; Obj: TObject; Depth: Integer);
    procedure DumpObject(const Who, Key: string; Obj: TObject; Depth: Integer);
    procedure DumpGraphic(const Who, Key: string; G: TGraphic);
    procedure DumpImages(const Who: string; List: TCustomImageList);
    procedure Walk(Owner: TComponent);
  public
    function Ident(C: TComponent): string;
    procedure Dump(Root: TComponent; const OutName: string);
  end;

  TReaderHandlers = class
    procedure DummyEvent(Sender: TObject);
    procedure FindMethod(Reader: TReader; const MethodName: string;
      var Address: CodePointer; var Error: Boolean);
    procedure PropertyNotFound(Reader: TReader; Instance: TPersistent;
      var PropName: string; IsPath: Boolean; var Handled, Skip: Boolean);
  end;

function Quote(const S: string): string;
var
  I: Integer;
begin
  Result := '''';
  for I := 1 to Length(S) do
    if (S[I] < ' ') or (S[I] = '''') or (S[I] > #126) then
      Result := Result + '''#' + IntToStr(Ord(S[I])) + ''''
    else
      Result := Result + S[I];
  Result := Result + '''';
end;

procedure TDumper.Add(const Who, Key, Value: string);
begin
  FLines.Add(Who + ' ' + Key + '=' + Value);
end;

function TDumper.Ident(C: TComponent): string;
var
  I, N: Integer;
  P: TWinControl;
begin
  if C = nil then
    Exit('nil');
  if C = FRoot then
    Exit('@root');
  if C.Name <> '' then
    Exit(C.Name);
  if (C is TControl) and (TControl(C).Parent <> nil) then
  begin
    P := TControl(C).Parent;
    N := 0;
    for I := 0 to P.ControlCount - 1 do
      if P.Controls[I] = C then
        Break
      else if (P.Controls[I].Name = '') and (P.Controls[I].ClassType = C.ClassType) then
        Inc(N);
    Exit(Ident(P) + '.' + C.ClassName + '[' + IntToStr(N) + ']');
  end;
  if C.Owner = nil then
    Exit(C.ClassName);
  Result := Ident(C.Owner) + '.' + C.ClassName + '#' + IntToStr(C.ComponentIndex);
end;

procedure TDumper.DumpGraphic(const Who, Key: string; G: TGraphic);
var
  Img: TLazIntfImage;
  X, Y: Integer;
  Sum: Cardinal;
  Color: TFPColor;
begin
  if (G = nil) or G.Empty then
  begin
    Add(Who, Key, 'empty');
    Exit;
  end;
  Add(Who, Key + '.Class', G.ClassName);
  Add(Who, Key + '.Size', IntToStr(G.Width) + 'x' + IntToStr(G.Height));
  if G is TRasterImage then
  begin
    Img := TRasterImage(G).CreateIntfImage;
    try
      Sum := 0;
      for Y := 0 to Img.Height - 1 do
        for X := 0 to Img.Width - 1 do
        begin
          Color := Img.Colors[X, Y];
          Sum := Cardinal(Sum * 31 + (Color.Red shr 8)) * 31 + (Color.Green shr 8);
          Sum := Cardinal(Sum * 31 + (Color.Blue shr 8)) * 31 + (Color.Alpha shr 8);
        end;
      Add(Who, Key + '.Pixels', IntToHex(Sum, 8));
    finally
      Img.Free;
    end;
  end;
end;

procedure TDumper.DumpImages(const Who: string; List: TCustomImageList);
var
  I: Integer;
  Image: TBitmap;
begin
  Add(Who, 'Images.Count', IntToStr(List.Count));
  for I := 0 to List.Count - 1 do
  begin
    Image := TBitmap.Create;
    try
      List.GetBitmap(I, Image);
      DumpGraphic(Who, 'Images[' + IntToStr(I) + ']', Image);
    finally
      Image.Free;
    end;
  end;
end;

procedure TDumper.DumpObject(const Who, Key: string; Obj: TObject; Depth: Integer);
var
  I: Integer;
  S: TStrings;
  Coll: TCollection;
begin
  if Obj = nil then
    Add(Who, Key, 'nil')
  else if (Obj is TComponent) and not (csSubComponent in TComponent(Obj).ComponentStyle) then
    Add(Who, Key, Ident(TComponent(Obj)))
  else if Obj is TStrings then
  begin
    S := TStrings(Obj);
    Add(Who, Key + '.Count', IntToStr(S.Count));
    for I := 0 to S.Count - 1 do
      Add(Who, Key + '[' + IntToStr(I) + ']', Quote(S[I]));
  end
  else if Obj is TCollection then
  begin
    Coll := TCollection(Obj);
    Add(Who, Key + '.Count', IntToStr(Coll.Count));
    for I := 0 to Coll.Count - 1 do
      DumpProperties(Who, Key + '[' + IntToStr(I) + '].', Coll.Items[I], Depth + 1);
  end
  else if Obj is TPicture then
    DumpGraphic(Who, Key, TPicture(Obj).Graphic)
  else if Obj is TGraphic then
    DumpGraphic(Who, Key, TGraphic(Obj))
  else if Obj is TPersistent then
    DumpProperties(Who, Key + '.', Obj, Depth + 1);
end;

procedure TDumper.DumpProperties(const Who, Prefix: string; Obj: TObject; Depth: Integer);
var
  List: PPropList;
  Count, I: Integer;
  Info: PPropInfo;
  Key: string;
  M: TMethod;
begin
  if Depth > 5 then
    Exit;
  Count := GetPropList(Obj, List);
  try
    for I := 0 to Count - 1 do
    begin
      Info := List^[I];
      Key := Prefix + Info^.Name;
      case Info^.PropType^.Kind of
        tkMethod:
          begin
            M := GetMethodProp(Obj, Info);
            if M.Code <> nil then
              Add(Who, Key, 'set');
          end;
        tkClass:
          DumpObject(Who, Key, GetObjectProp(Obj, Info), Depth);
        tkInteger, tkChar, tkWChar, tkInt64, tkQWord:
          Add(Who, Key, IntToStr(GetOrdProp(Obj, Info)));
        tkEnumeration, tkBool:
          Add(Who, Key, GetEnumProp(Obj, Info));
        tkSet:
          Add(Who, Key, GetSetProp(Obj, Info, True));
        tkFloat:
          Add(Who, Key, FloatToStr(GetFloatProp(Obj, Info)));
        tkSString, tkLString, tkAString, tkWString, tkUString:
          Add(Who, Key, Quote(GetStrProp(Obj, Info)));
      end;
    end;
  finally
    FreeMem(List);
  end;
end;

procedure TDumper.DumpComponent(C: TComponent);
var
  Who: string;
begin
  Who := Ident(C);
  Add(Who, 'Class', C.ClassName);
  if C = FRoot then
    Add(Who, 'Owner', '-')
  else
    Add(Who, 'Owner', Ident(C.Owner));
  if C is TControl then
    Add(Who, 'Parent', Ident(TControl(C).Parent))
  else if LongRec(C.DesignInfo).Lo or LongRec(C.DesignInfo).Hi <> 0 then
  begin
    Add(Who, 'DesignLeft', IntToStr(SmallInt(LongRec(C.DesignInfo).Lo)));
    Add(Who, 'DesignTop', IntToStr(SmallInt(LongRec(C.DesignInfo).Hi)));
  end;
  if C is TMenuItem then
  begin
    Add(Who, 'MenuParent', Ident(TMenuItem(C).Parent));
    Add(Who, 'MenuIndex', IntToStr(TMenuItem(C).MenuIndex));
    Add(Who, 'MenuCount', IntToStr(TMenuItem(C).Count));
  end
  else if C is TMenu then
    Add(Who, 'Items.Count', IntToStr(TMenu(C).Items.Count))
  else if C is TField then
    Add(Who, 'DataSet', Ident(TField(C).DataSet))
  else if C is TContainedAction then
    Add(Who, 'ActionList', Ident(TContainedAction(C).ActionList))
  else if C is TCustomImageList then
    DumpImages(Who, TCustomImageList(C));
  DumpProperties(Who, '', C, 0);
end;

procedure TDumper.Walk(Owner: TComponent);
var
  I: Integer;
  C: TComponent;
begin
  for I := 0 to Owner.ComponentCount - 1 do
  begin
    C := Owner.Components[I];
    if FSeen.IndexOf(C) >= 0 then
      Continue;
    FSeen.Add(C);
    DumpComponent(C);
    // A radio group's buttons are its own, made from its Items.
    if not (C is TCustomRadioGroup) then
      Walk(C);
  end;
end;

procedure TDumper.Dump(Root: TComponent; const OutName: string);
var
  I: Integer;
begin
  // A shown form is laid out when the window system answers (its menu bar
  // takes its height then): let it answer.
  if (Root is TCustomForm) and TCustomForm(Root).Visible then
    for I := 1 to 10 do
    begin
      Application.ProcessMessages;
      Sleep(20);
    end;
  FRoot := Root;
  FLines := TStringList.Create;
  FSeen := TList.Create;
  try
    FSeen.Add(Root);
    DumpComponent(Root);
    Walk(Root);
    FLines.SaveToFile(OutName);
  finally
    FSeen.Free;
    FLines.Free;
  end;
end;

procedure TReaderHandlers.DummyEvent(Sender: TObject);
begin
end;

procedure TReaderHandlers.FindMethod(Reader: TReader; const MethodName: string;
  var Address: CodePointer; var Error: Boolean);
begin
  // The form's unit is not here: every handler stands for one that exists.
  Address := @TReaderHandlers.DummyEvent;
  Error := False;
end;

procedure TReaderHandlers.PropertyNotFound(Reader: TReader; Instance: TPersistent;
  var PropName: string; IsPath: Boolean; var Handled, Skip: Boolean);
begin
  // What the LCL skips itself, as when it loads a form of its own.
  Skip := PropertiesToSkip.IndexOf(Instance, PropName) >= 0;
  Handled := Skip;
end;

function ReadFormFile(const FileName: string): TForm;
var
  Input: TFileStream;
  Binary: TMemoryStream;
  Signature: array[0..3] of Char;
  Reader: TReader;
  Handlers: TReaderHandlers;
begin
  Binary := TMemoryStream.Create;
  Handlers := TReaderHandlers.Create;
  Input := TFileStream.Create(FileName, fmOpenRead or fmShareDenyNone);
  try
    Signature := #0#0#0#0;
    Input.Read(Signature, 4);
    Input.Position := 0;
    if Signature[0] = #$FF then
    begin
      Input.ReadResHeader;
      Binary.CopyFrom(Input, Input.Size - Input.Position);
    end
    else if Signature = 'TPF0' then
      Binary.CopyFrom(Input, Input.Size)
    else
      ObjectTextToBinary(Input, Binary);
    Binary.Position := 0;
    Result := TForm.CreateNew(Application);
    Reader := TReader.Create(Binary, 4096);
    try
      Reader.OnFindMethod := Handlers.FindMethod;
      Reader.OnPropertyNotFound := Handlers.PropertyNotFound;
      Reader.ReadRootComponent(Result);
    finally
      Reader.Free;
    end;
  finally
    Input.Free;
    Handlers.Free;
    Binary.Free;
  end;
end;

procedure WriteResource(const TextName, OutName: string);
var
  Input, Output: TFileStream;
begin
  Input := TFileStream.Create(TextName, fmOpenRead or fmShareDenyNone);
  try
    Output := TFileStream.Create(OutName, fmCreate);
    try
      ObjectTextToResource(Input, Output);
    finally
      Output.Free;
    end;
  finally
    Input.Free;
  end;
end;

procedure RunProof(Build: TBuildForm);
var
  Dumper: TDumper;
  Root: TComponent;
begin
  // Every class a fixture form may hold, for the reader to find by name. A
  // class that a unit of the program registered first under one of these
  // names (a stub of a corpus proof) stays the one found.
  RegisterClasses([TPanel, TLabel, TEdit, TMemo, TButton, TCheckBox, TRadioButton,
    TGroupBox, TRadioGroup, TListBox, TComboBox, TTimer, TBitBtn, TSpeedButton,
    TImage, TBevel, TShape, TScrollBox, TStaticText, Notebk16.TNotebook, Notebk16.TPage,
    TTabbedNotebook, TTabPage, TPageControl, TTabSheet, TMainMenu, TPopupMenu,
    TMenuItem, TOpenDialog, TSaveDialog, TFontDialog, TColorDialog, TImageList,
    TActionList, TAction, TStatusBar, TDataModule, TLabeledEdit, TIdleTimer,
    TPropComboBox, TListPanel, TBufDataset, TStringField, TIntegerField, TDataSource]);
  Dumper := TDumper.Create;
  try
    try
      if (ParamCount = 3) and (ParamStr(1) = 'gen') then
      begin
        Root := Build(ParamStr(2));
        if Root = nil then
          raise Exception.Create('no generated unit for ' + ParamStr(2));
        Dumper.Dump(Root, ParamStr(3));
      end
      else if (ParamCount = 4) and (ParamStr(1) = 'read') then
        Dumper.Dump(ReadFormFile(ParamStr(3)), ParamStr(4))
      else if (ParamCount = 3) and (ParamStr(1) = 'res') then
        WriteResource(ParamStr(2), ParamStr(3))
      else
        raise Exception.Create('usage: proof gen CASE OUT | proof read CASE FORMFILE OUT' +
          ' | proof res TEXTFORM OUT');
    except
      on E: Exception do
      begin
        WriteLn(StdErr, ParamStr(1), ' ', ParamStr(2), ': ', E.ClassName, ': ', E.Message);
        Halt(1);
      end;
    end;
  finally
    Dumper.Free;
  end;
end;

end.
