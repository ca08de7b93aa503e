object DeepListForm: TDeepListForm
  Width = 200
  Height = 100
  Caption = 'Deep list'
  object PropComboBox1: TPropComboBox
    Left = 8
    Top = 8
    Width = 145
    Height = 21
    Properties.DropDownRows = 4
    Properties.Items.Strings = (
      'North'
      'South')
    TabOrder = 0
  end
end
