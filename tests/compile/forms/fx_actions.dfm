object ActionsForm: TActionsForm
  Width = 240
  Height = 120
  Caption = 'Actions'
  object Button1: TButton
    Left = 8
    Top = 8
    Width = 75
    Height = 25
    Action = SaveAction
    TabOrder = 0
  end
  object ActionList1: TActionList
    Left = 120
    Top = 8
    object SaveAction: TAction
      Caption = '&Save'
      Hint = 'Save the unit'
      ShortCut = 16467
      OnExecute = SaveActionExecute
    end
  end
end
