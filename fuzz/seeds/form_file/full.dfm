object Wizard: TWizard
  Left = 10
  Top = 10
  Caption = 'Setup'
  TextHeight = 13
  object Notebook1: TNotebook
    Left = 0
    Top = 0
    Width = 300
    TabOrder = 0
    object TPage
      Left = 0
      Top = 0
      Caption = 'Welcome'
      object Memo1: TMemo
        Left = 4
        Top = 4
        Lines.Strings = (
          'Welcome to setup.'
          'key = value'
          #13#10
          '(done)')
        TabOrder = 0
      end
      object Tabs1: TTabbedNotebook
        Left = 4
        Top = 80
        TabOrder = 1
        object TTabPage
          Left = 4
          Top = 24
          Caption = 'General'
          object ListBox1: TListBox
            Left = 1
            Top = 1
            Items.Strings = (
              'One'
              'Two')
            TabOrder = 0
          end
        end
        object TTabPage
          Left = 4
          Top = 24
          Caption = 'Advanced'
          object BitBtn1: TBitBtn
            Left = 2
            Top = 2
            Glyph.Data = {
              2A000000424D000102030405060708090A0B0C0D0E0F10111213141516171819
              1A1B1C1D1E1F2021222324252627}
            TabOrder = 0
          end
        end
      end
    end
    object TPage
      Left = 0
      Top = 0
      Caption = 'Finish'
      object Image1: TImage
        Left = 8
        Top = 8
        Picture.Data = {
          07544269746D617020000000424D6465666768696A6B6C6D6E6F707172737475
          767778797A7B7C7D7E7F8081}
      end
    end
  end
  object Next: TButton
    Left = 200
    Top = 250
    Caption = 'Next >'
    TabOrder = 1
  end
end
