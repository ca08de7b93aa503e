unit fx_imagelist;

interface

uses
  Classes, Controls, Forms;

implementation

end.
