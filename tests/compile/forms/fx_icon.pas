unit fx_icon;

interface

uses
  Classes, Graphics, Controls, Forms, ExtCtrls, Buttons;

implementation

end.
