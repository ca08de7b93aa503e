unit fx_itemindex;

interface

uses
  Classes, Controls, Forms, ExtCtrls;

implementation

end.
