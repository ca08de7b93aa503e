{ A change here causes a rebuild of the whole project. }
unit fx_usesword;

interface

uses
  Classes, Controls, Forms, StdCtrls;

implementation

end.
