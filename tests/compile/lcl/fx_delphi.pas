unit fx_delphi;

interface

uses
  Winapi.Windows, Winapi.Messages, System.SysUtils, System.Variants, System.Classes,
  Vcl.Graphics, Vcl.Controls, Vcl.Forms, Vcl.Dialogs, Vcl.StdCtrls, Vcl.ExtCtrls,
  Vcl.Imaging.pngimage, Winapi.ShellAPI, DBTables, Mask, WinTypes, WinProcs;

type
  TDelphiForm = class(TForm)
  end;

implementation

end.
