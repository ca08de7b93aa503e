object NotebooksForm: TNotebooksForm
  Width = 500
  Height = 400
  Caption = 'Notebooks'
  object Notebook1: TNotebook
    Left = 0
    Top = 0
    Width = 240
    Height = 180
    TabOrder = 0
    object TPage
      Left = 0
      Top = 0
      Caption = 'Welcome'
      object Label1: TLabel
        Left = 8
        Top = 8
        Width = 100
        Height = 13
        Caption = 'First page'
      end
      object Edit1: TEdit
        Left = 8
        Top = 30
        Width = 121
        Height = 21
        TabOrder = 0
        Text = 'name'
      end
    end
    object TPage
      Left = 0
      Top = 0
      Caption = 'Options'
      object CheckBox1: TCheckBox
        Left = 8
        Top = 8
        Width = 97
        Height = 17
        Caption = 'Option'
        TabOrder = 0
      end
      object Tabs1: TTabbedNotebook
        Left = 8
        Top = 32
        Width = 220
        Height = 120
        TabsPerRow = 4
        TabOrder = 1
        object TTabPage
          Left = 4
          Top = 24
          Caption = 'General'
          object ListBox1: TListBox
            Left = 4
            Top = 4
            Width = 100
            Height = 60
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
          object Button1: TButton
            Left = 4
            Top = 4
            Width = 75
            Height = 25
            Caption = 'Reset'
            TabOrder = 0
          end
        end
      end
    end
    object TPage
      Left = 0
      Top = 0
      Caption = 'Finish'
      object Button2: TButton
        Left = 8
        Top = 8
        Width = 75
        Height = 25
        Caption = 'Done'
        TabOrder = 0
      end
    end
  end
  object PageControl1: TPageControl
    Left = 248
    Top = 0
    Width = 240
    Height = 180
    ActivePage = TabSheet2
    TabOrder = 1
    object TabSheet1: TTabSheet
      Caption = 'First'
      object Button3: TButton
        Left = 8
        Top = 8
        Width = 75
        Height = 25
        Caption = 'Three'
        TabOrder = 0
      end
    end
    object TabSheet2: TTabSheet
      Caption = 'Second'
      ImageIndex = 1
      object Label2: TLabel
        Left = 8
        Top = 8
        Width = 60
        Height = 13
        Caption = 'Second sheet'
      end
    end
  end
end
