unit hx_globals;

interface

uses
  Classes, Controls, Forms, StdCtrls, ExtCtrls, ComCtrls, Notebk16, TabNotBk;

implementation

end.
