object MixedlistForm: TMixedlistForm
  Width = 200
  Height = 100
  Caption = 'List'
  object ListPanel1: TListPanel
    Left = 8
    Top = 8
    Width = 100
    Height = 50
    Mixed = (
      12
      'a}b')
    TabOrder = 0
  end
end
