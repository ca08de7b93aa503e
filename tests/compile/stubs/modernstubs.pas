{ Classes of component families beyond the LCL, as today's forms hold them:
  a dataset and an action list of their own, a gauge, a watcher with no
  window, a box that holds controls and a plate placed inside one. None of
  them is in the converter's lists. }
unit ModernStubs;

{$mode delphi}

interface

uses
  Classes, Controls, Graphics, ExtCtrls, ActnList, StdActns, DB, BufDataset, ComCtrls;

type
  TStubDataSet = class(TBufDataset);

  TStubActionList = class(TActionList);

  TStubGauge = class(TGraphicControl)
  private
    FProgress: Integer;
  protected
    procedure Paint; override;
  published
    property Progress: Integer read FProgress write FProgress default 0;
  end;

  TStubWatcher = class(TComponent)
  private
    FInterval: Integer;
  published
    property Interval: Integer read FInterval write FInterval default 0;
  end;

  TStubBox = class(TCustomControl)
  published
    property Color;
  end;

  TStubPlate = class(TCustomControl)
  published
    property Caption;
  end;

implementation

procedure TStubGauge.Paint;
begin
  Canvas.FillRect(ClientRect);
end;

initialization
  RegisterClasses([TStubDataSet, TStubActionList, TStubGauge, TStubWatcher, TStubBox,
    TStubPlate, TFloatField, TEditCopy, TToolBar, TToolButton]);
end.
