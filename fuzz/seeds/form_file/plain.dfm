object MainForm: TMainForm
  Left = 192
  Top = 107
  Width = 435
  Height = 300
  Caption = 'Order = entry'
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = [fsBold]
  OnCreate = FormCreate
  TextHeight = 13
  object GroupBox1: TGroupBox
    Left = 8
    Top = 8
    Width = 200
    Height = 120
    Caption = 'Name'
    TabOrder = 1
    object Label1: TLabel
      Left = 8
      Top = 20
      Caption = '&First:'
      FocusControl = Edit1
    end
    object Edit1: TEdit
      Left = 60
      Top = 16
      TabOrder = 0
      Text = 'Don'#39't'#9'tab'
      OnChange = Edit1Change
    end
    object Custom1: TCustomThing
      Left = 3
      Top = 4
      TopMargin = 2
      TabOrder = 1
    end
  end
  object OpenDialog1: TOpenDialog
    Left = 300
    Top = 10
    Filter = 'Forms|*.dfm'
  end
  object OKBtn: TButton
    Left = 250
    Top = 240
    Caption = 'OK'
    Default = True
    TabOrder = 0
    OnClick = OKBtnClick
  end
end
