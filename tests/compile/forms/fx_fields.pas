unit fx_fields;

interface

uses
  SysUtils, Classes, Forms, DB, BufDataset;

implementation

end.
