{ The bounds of every control of a form as the LCL lays it out once shown:
  "NAME LEFT TOP WIDTH HEIGHT [auto]" per control (auto: its size follows its
  text), the form first as "@root" with its client size.
  layoutproof FORMFILE OUT; exits 1 with a message when the form does not load. }
unit LayoutDump;

{$mode delphi}

interface

procedure RunLayoutDump;

implementation

uses
  Classes, SysUtils, Controls, Forms, StdCtrls, ExtCtrls;

type
  THandlers = class
    procedure DummyEvent(Sender: TObject);
    procedure FindMethod(Reader: TReader; const MethodName: string;
      var Address: CodePointer; var Error: Boolean);
    procedure PropertyNotFound(Reader: TReader; Instance: TPersistent;
      var PropName: string; IsPath: Boolean; var Handled, Skip: Boolean);
  end;

procedure THandlers.DummyEvent(Sender: TObject);
begin
end;

procedure THandlers.FindMethod(Reader: TReader; const MethodName: string;
  var Address: CodePointer; var Error: Boolean);
begin
  // Every handler stands for one that exists.
  Address := @THandlers.DummyEvent;
  Error := False;
end;

procedure THandlers.PropertyNotFound(Reader: TReader; Instance: TPersistent;
  var PropName: string; IsPath: Boolean; var Handled, Skip: Boolean);
begin
  // The form's unit is not here; a property the LCL lacks is left out.
  Skip := True;
  Handled := True;
end;

function ReadForm(const FileName: string): TForm;
var
  Input: TFileStream;
  Binary: TMemoryStream;
  Signature: array[0..3] of Char;
  Reader: TReader;
  Handlers: THandlers;
begin
  Binary := TMemoryStream.Create;
  Handlers := THandlers.Create;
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

procedure DumpControl(var Out: TextFile; C: TControl; const Path: string);
var
  I: Integer;
  Flag: string;
begin
  Flag := '';
  if ((C is TCustomLabel) or (C is TCustomEdit) or (C is TCustomComboBox) or
    (C is TCustomCheckBox) or (C is TRadioButton)) and C.AutoSize then
    Flag := ' auto';
  if (Path <> '') and not (csSubComponent in C.ComponentStyle) then
    WriteLn(Out, Path, ' ', C.Left, ' ', C.Top, ' ', C.Width, ' ', C.Height, Flag);
  // A radio group's buttons are its own, made from its items.
  if (C is TWinControl) and not (C is TCustomRadioGroup) and not (C is TCustomCheckGroup) then
    for I := 0 to TWinControl(C).ControlCount - 1 do
      DumpControl(Out, TWinControl(C).Controls[I], TWinControl(C).Controls[I].Name);
end;

procedure RunLayoutDump;
var
  Form: TForm;
  Out: TextFile;
begin
  try
    Form := ReadForm(ParamStr(1));
    // Shown, the form is laid out: aligned, anchored and auto-sized.
    Form.Show;
    Application.ProcessMessages;
    AssignFile(Out, ParamStr(2));
    Rewrite(Out);
    WriteLn(Out, '@root ', Form.ClientWidth, ' ', Form.ClientHeight);
    DumpControl(Out, Form, '');
    CloseFile(Out);
  except
    on E: Exception do
    begin
      WriteLn(StdErr, ParamStr(1), ': ', E.ClassName, ': ', E.Message);
      Halt(1);
    end;
  end;
end;

end.
