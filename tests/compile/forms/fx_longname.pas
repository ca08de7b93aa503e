unit fx_longname;

interface

uses
  Classes, Controls, Forms, StdCtrls;

implementation

end.
