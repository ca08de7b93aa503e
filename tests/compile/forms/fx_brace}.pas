unit fx_brace;

interface

uses
  Classes, Controls, Forms, StdCtrls;

implementation

end.
