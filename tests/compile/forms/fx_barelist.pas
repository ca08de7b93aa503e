unit fx_barelist;

interface

uses
  Classes, Controls, Forms, ExtCtrls, ListPanel;

implementation

end.
