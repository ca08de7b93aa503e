object EventPathForm: TEventPathForm
  Width = 240
  Height = 100
  Caption = 'Events'
  object LabeledEdit1: TLabeledEdit
    Left = 8
    Top = 24
    Width = 121
    Height = 21
    EditLabel.Width = 40
    EditLabel.Height = 13
    EditLabel.Caption = 'Name'
    EditLabel.OnClick = NameLabelClick
    TabOrder = 0
    Text = 'x'
  end
end
