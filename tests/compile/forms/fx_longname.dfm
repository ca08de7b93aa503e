object LongForm: TLongForm
  Width = 200
  Height = 100
  Caption = 'Long name'
  object ThisIsTheOkButtonOfTheSettingsDialogThatHasAVeryLongNameIndeedXY: TButton
    Left = 8
    Top = 8
    Width = 75
    Height = 25
    Caption = 'OK'
    TabOrder = 0
  end
end
