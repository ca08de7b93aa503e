object BarelistForm: TBarelistForm
  Width = 200
  Height = 100
  Caption = 'List'
  object ListPanel1: TListPanel
    Left = 8
    Top = 8
    Width = 100
    Height = 50
    Names = (
      'north'
      'south')
    TabOrder = 0
  end
end
