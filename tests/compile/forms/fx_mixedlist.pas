unit fx_mixedlist;

interface

uses
  Classes, Controls, Forms, ExtCtrls, ListPanel;

implementation

end.
