unit fx_modern_unknown;

interface

uses
  Classes, Controls, Graphics, Forms, StdCtrls, ExtCtrls, ComCtrls, ModernStubs;

implementation

end.
