unit fx_modern_images;

interface

uses
  Classes, Controls, Forms, Buttons, ImgList;

implementation

end.
