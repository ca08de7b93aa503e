unit hx_reservedname;

interface

uses
  Classes, Controls, Forms, StdCtrls;

implementation

end.
