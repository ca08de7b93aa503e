object MenusForm: TMenusForm
  Width = 320
  Height = 240
  Caption = 'Menus'
  Menu = MainMenu1
  object Edit1: TEdit
    Left = 8
    Top = 8
    Width = 200
    Height = 21
    Text = 'Right-click me'
    PopupMenu = PopupMenu1
    TabOrder = 0
  end
  object MainMenu1: TMainMenu
    Left = 220
    Top = 8
    object File1: TMenuItem
      Caption = '&File'
      object Open1: TMenuItem
        Caption = '&Open...'
        ShortCut = 16463
        OnClick = Open1Click
      end
      object Recent1: TMenuItem
        Caption = 'Recent'
        object First1: TMenuItem
          Caption = 'first.dfm'
        end
        object Second1: TMenuItem
          Caption = 'second.dfm'
          Enabled = False
        end
      end
      object N1: TMenuItem
        Caption = '-'
      end
      object Exit1: TMenuItem
        Caption = 'E&xit'
      end
    end
    object Help1: TMenuItem
      Caption = '&Help'
      object About1: TMenuItem
        Caption = '&About'
        Checked = True
      end
    end
  end
  object PopupMenu1: TPopupMenu
    Left = 260
    Top = 8
    object Cut1: TMenuItem
      Caption = 'Cu&t'
      ShortCut = 16472
    end
    object More1: TMenuItem
      Caption = 'More'
      object Paste1: TMenuItem
        Caption = '&Paste'
        RadioItem = True
        GroupIndex = 1
      end
    end
  end
end
