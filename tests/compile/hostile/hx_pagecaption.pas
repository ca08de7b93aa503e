unit hx_pagecaption;

interface

uses
  Classes, Controls, Forms, StdCtrls, ExtCtrls, ComCtrls, Notebk16, TabNotBk;

implementation

end.
