unit fx_deeplist;

interface

uses
  Classes, Controls, Forms, StdCtrls, PropCombo;

implementation

end.
