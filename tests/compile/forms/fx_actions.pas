unit fx_actions;

interface

uses
  Classes, Controls, Forms, StdCtrls, ActnList;

implementation

end.
