unit fx_modern_actions;

interface

uses
  Classes, Controls, Forms, StdCtrls, ActnList, StdActns, ModernStubs;

implementation

end.
