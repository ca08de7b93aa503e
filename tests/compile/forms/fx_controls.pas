unit fx_controls;

interface

uses
  SysUtils, Classes, Graphics, Controls, Forms, StdCtrls, ExtCtrls;

type
  TControlsForm = class(TForm)
  end;

implementation

end.
