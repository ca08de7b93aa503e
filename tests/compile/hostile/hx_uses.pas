{ uses Pwned; }
unit hx_uses; // uses Pwned;

interface

(* uses Pwned; *)
uses
  Classes, Controls, Forms, StdCtrls; procedure Pwned;

implementation

procedure Pwned;
begin
end;

end.
