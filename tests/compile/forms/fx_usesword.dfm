object UsesWordForm: TUsesWordForm
  Width = 200
  Height = 100
  Caption = 'Uses'
  object Button1: TButton
    Left = 8
    Top = 8
    Width = 75
    Height = 25
    Caption = 'OK'
    TabOrder = 0
  end
end
