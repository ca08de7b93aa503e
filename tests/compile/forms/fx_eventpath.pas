unit fx_eventpath;

interface

uses
  Classes, Controls, Forms, StdCtrls, ExtCtrls;

implementation

end.
