unit fx_shown;

interface

Uses
  Classes, Controls, Forms, StdCtrls, ExtCtrls, Menus;

implementation

end.
