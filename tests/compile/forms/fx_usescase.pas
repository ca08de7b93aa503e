unit fx_usescase;

interface

Uses
  Classes, Controls, Forms, StdCtrls;

implementation

end.
