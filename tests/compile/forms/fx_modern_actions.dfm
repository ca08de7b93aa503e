object ModernActionsForm: TModernActionsForm
  Width = 240
  Height = 120
  Caption = 'Actions'
  object CopyButton: TButton
    Left = 8
    Top = 8
    Width = 75
    Height = 25
    Action = EditCopy1
    TabOrder = 0
  end
  object StubActionList1: TStubActionList
    Left = 120
    Top = 8
    object EditCopy1: TEditCopy
      Category = 'Edit'
      Caption = '&Copy'
      ShortCut = 16451
    end
    object RefreshAction: TAction
      Caption = '&Refresh'
      ShortCut = 116
    end
  end
end
