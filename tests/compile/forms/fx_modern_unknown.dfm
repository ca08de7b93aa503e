object ModernUnknownForm: TModernUnknownForm
  Width = 320
  Height = 200
  Caption = 'Classes in no list'
  object StubGauge1: TStubGauge
    Left = 8
    Top = 8
    Width = 100
    Height = 16
    Progress = 40
  end
  object StubWatcher1: TStubWatcher
    Interval = 250
    Left = 200
    Top = 8
  end
  object StubBox1: TStubBox
    Left = 8
    Top = 32
    Color = clYellow
    object InBoxLabel: TLabel
      Left = 4
      Top = 4
      Width = 60
      Height = 13
      Caption = 'In the box'
    end
  end
  object Panel1: TPanel
    Left = 8
    Top = 120
    Width = 200
    Height = 40
    Caption = 'Panel'
    TabOrder = 0
    object StubPlate1: TStubPlate
      Left = 8
      Top = 4
      Caption = 'Plate'
    end
  end
  object ToolBar1: TToolBar
    Left = 0
    Top = 170
    Width = 320
    Height = 26
    Align = alBottom
    Caption = 'Tools'
    TabOrder = 1
    object ToolButton1: TToolButton
      Left = 1
      Top = 2
      Caption = 'One'
    end
  end
end
