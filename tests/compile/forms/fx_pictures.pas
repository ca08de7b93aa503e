unit fx_pictures;

interface

uses
  Classes, Graphics, Controls, Forms, ExtCtrls, Buttons;

implementation

end.
