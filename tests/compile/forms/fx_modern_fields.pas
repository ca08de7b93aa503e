unit fx_modern_fields;

interface

uses
  SysUtils, Classes, Forms, DB, BufDataset, ModernStubs;

implementation

end.
