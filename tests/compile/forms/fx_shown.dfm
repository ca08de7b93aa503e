object ShownForm: TShownForm
  Left = 200
  Top = 100
  Width = 400
  Height = 300
  Caption = 'Shown'
  Menu = MainMenu1
  Visible = True
  object Panel1: TPanel
    Left = 0
    Top = 0
    Width = 392
    Height = 100
    Align = alClient
    TabOrder = 1
    object Edit1: TEdit
      Left = 8
      Top = 8
      Width = 65
      Height = 20
      AutoSize = False
      TabOrder = 0
      Text = 'x'
    end
  end
  object Edit2: TEdit
    Left = 8
    Top = 120
    Width = 80
    Height = 18
    AutoSize = False
    TabOrder = 0
    Text = 'y'
  end
  object MainMenu1: TMainMenu
    Left = 300
    Top = 8
    object File1: TMenuItem
      Caption = '&File'
      object Quit1: TMenuItem
        Caption = '&Quit'
      end
    end
    object Help1: TMenuItem
      Caption = '&Help'
    end
  end
end
