unit fx_idle;

interface

uses
  Classes, Controls, Forms, ExtCtrls;

implementation

end.
