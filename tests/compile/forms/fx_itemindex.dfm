object IndexForm: TIndexForm
  Width = 200
  Height = 150
  Caption = 'Index'
  object RadioGroup1: TRadioGroup
    Left = 8
    Top = 8
    Width = 121
    Height = 97
    Caption = 'Size'
    ItemIndex = 1
    Items.Strings = (
      'Small'
      'Medium'
      'Large')
    TabOrder = 0
  end
end
