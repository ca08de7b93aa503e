unit fx_datamodule;

interface

uses
  SysUtils, Classes, Controls, Forms, ExtCtrls, Dialogs, Menus;

implementation

end.
