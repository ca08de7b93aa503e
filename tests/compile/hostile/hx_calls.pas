unit hx_calls;

interface

uses
  Classes, Controls, Forms, StdCtrls, ExtCtrls, ComCtrls, Notebk16, TabNotBk;

implementation

end.
