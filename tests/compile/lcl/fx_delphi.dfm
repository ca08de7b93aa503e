object DelphiForm: TDelphiForm
  Left = 0
  Top = 0
  Caption = 'Today'#39's form'
  ClientHeight = 200
  ClientWidth = 300
  Color = clBtnFace
  Ctl3D = False
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  OldCreateOrder = False
  Padding.Left = 4
  PixelsPerInch = 96
  TextHeight = 13
  object Panel1: TPanel
    AlignWithMargins = True
    Left = 10
    Top = 8
    Width = 280
    Height = 100
    Margins.Left = 10
    Margins.Top = 8
    Align = alTop
    BevelInner = bvLowered
    ParentBackground = False
    TabOrder = 0
    ExplicitLeft = 3
    object Edit1: TMaskEdit
      Left = 8
      Top = 8
      Width = 120
      Height = 21
      Margins.Left = 5
      EditMask = '000;1;_'
      MaxLength = 3
      TabOrder = 0
      Text = '   '
      StyleElements = [seFont]
    end
  end
  object Group: TGroupBox
    Left = 8
    Top = 120
    Width = 200
    Height = 60
    Caption = 'Group'
    Ctl3D = True
    ParentBackground = False
    ParentCtl3D = False
    TabOrder = 1
  end
end
