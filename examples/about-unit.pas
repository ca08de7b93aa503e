unit

interface

uses
  WinTypes, WinProcs, Classes, Graphics, Forms, Controls, StdCtrls,
  Buttons, ExtCtrls;

type

  TProc_AboutBox = class
  private
    procedure CreateForm1;
  public
    AboutBox : TForm;
    Panel1 : TPanel;
    ProductName : TLabel;
    Comments : TMemo;
    OKButton : TButton;
    constructor Create;
    destructor Destroy; override;
  end;

implementation

constructor TProc_AboutBox.Create;
begin
  inherited Create;
  CreateForm1;
end;

destructor TProc_AboutBox.Destroy;
begin
  AboutBox.free;
  inherited Destroy;
end;
{************************************}
{  Runtime Form Creation Procedure   } 
{  Parsed From: examples/about.dfm  }
{************************************}

Procedure TProc_AboutBox.CreateForm1;

Begin
  AboutBox := TForm.CreateNew(Application);
  Panel1 := TPanel.create(AboutBox);
  ProductName := TLabel.create(AboutBox);
  Comments := TMemo.create(AboutBox);
  OKButton := TButton.create(AboutBox);
  with AboutBox do begin
    BorderStyle := bsDialog;
    Caption := 'About';
    ClientHeight := 213;
    ClientWidth := 298;
    Font.Color := clBlack;
    Font.Height := -11;
    Font.Name := 'MS Sans Serif';
    Font.Style := [];
    Position := poScreenCenter;
    { TextHeight := 13; }
    end;
  with Panel1 do begin
    Parent:= AboutBox;
    Name:= 'Panel1';
    Caption := '';
    Left := 8;
    Top := 8;
    Width := 281;
    Height := 161;
    BevelOuter := bvLowered;
    end;
  with ProductName do begin
    Parent:= Panel1;
    Name:= 'ProductName';
    Left := 88;
    Top := 16;
    Width := 68;
    Height := 13;
    Caption := 'Product Name';
    end;
  with Comments do begin
    Parent:= Panel1;
    Name:= 'Comments';
    Text := '';
    Left := 8;
    Top := 80;
    Width := 265;
    Height := 73;
    Lines.add('Turns form files into units.');
    Lines.add('Don'#39't edit by hand: a=b');
    end;
  with OKButton do begin
    Parent:= AboutBox;
    Name:= 'OKButton';
    Left := 111;
    Top := 180;
    Width := 75;
    Height := 25;
    Caption := 'OK';
    Default := True;
    ModalResult := 1;
    { OnClick := OKButtonClick; }
    end;

  Panel1.taborder:= 0;
  Comments.taborder:= 0;
  OKButton.taborder:= 1;
end;

end.
