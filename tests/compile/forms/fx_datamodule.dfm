object DataModule1: TDataModule1
  Left = 200
  Top = 120
  Height = 150
  Width = 215
  object Timer1: TTimer
    Enabled = False
    Interval = 5000
    OnTimer = Timer1Timer
    Left = 16
    Top = 8
  end
  object OpenDialog1: TOpenDialog
    DefaultExt = 'dfm'
    Filter = 'Form files|*.dfm|All files|*.*'
    Options = [ofHideReadOnly, ofPathMustExist, ofFileMustExist]
    Title = 'Open a form'
    Left = 64
    Top = 8
  end
  object SaveDialog1: TSaveDialog
    DefaultExt = 'pas'
    FileName = 'Unit1.pas'
    Left = 112
    Top = 8
  end
  object ImageList1: TImageList
    Height = 24
    Width = 24
    Left = 16
    Top = 56
  end
  object PopupMenu1: TPopupMenu
    Left = 64
    Top = 56
    object Refresh1: TMenuItem
      Caption = 'Refresh'
      ShortCut = 116
    end
  end
end
