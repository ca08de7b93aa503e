unit fx_menus;

interface

uses
  Classes, Controls, Forms, StdCtrls, Menus;

implementation

end.
