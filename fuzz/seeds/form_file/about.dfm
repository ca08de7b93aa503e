object AboutBox: TAboutBox
  Left = 200
  Top = 108
  BorderStyle = bsDialog
  Caption = 'About'
  ClientHeight = 213
  ClientWidth = 298
  Font.Color = clBlack
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Position = poScreenCenter
  TextHeight = 13
  object Panel1: TPanel
    Left = 8
    Top = 8
    Width = 281
    Height = 161
    BevelOuter = bvLowered
    TabOrder = 0
    object ProductName: TLabel
      Left = 88
      Top = 16
      Width = 68
      Height = 13
      Caption = 'Product Name'
    end
    object Comments: TMemo
      Left = 8
      Top = 80
      Width = 265
      Height = 73
      Lines.Strings = (
        'Turns form files into units.'
        'Don''t edit by hand: a=b')
      TabOrder = 0
    end
  end
  object OKButton: TButton
    Left = 111
    Top = 180
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 1
    OnClick = OKButtonClick
  end
end
