{ The form of the 32-bit library, for the property of it that the LCL has no
  use for: OldCreateOrder decides when OnCreate runs, and a generated unit
  writes no handlers. A public field, so that dumps do not show it. }
unit FormProps;

{$mode delphi}

interface

uses
  Forms;

type
  TForm = class(Forms.TForm)
  public
    OldCreateOrder: Boolean;
  end;

implementation

end.
