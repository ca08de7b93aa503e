object ControlsForm: TControlsForm
  Left = 120
  Top = 80
  Width = 420
  Height = 330
  Caption = 'Controls'
  Color = clBtnFace
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Arial'
  Font.Style = [fsBold]
  OnCreate = FormCreate
  TextHeight = 13
  object Panel1: TPanel
    Left = 8
    Top = 8
    Width = 200
    Height = 150
    BevelOuter = bvLowered
    Caption = 'Panel1'
    TabOrder = 1
    object Label1: TLabel
      Left = 8
      Top = 8
      Width = 60
      Height = 13
      Caption = '&Name:'
      FocusControl = Edit1
    end
    object Edit1: TEdit
      Left = 8
      Top = 24
      Width = 120
      Height = 21
      MaxLength = 20
      TabOrder = 0
      Text = 'Don'#39't panic'
      OnChange = Edit1Change
    end
    object CheckBox1: TCheckBox
      Left = 8
      Top = 56
      Width = 97
      Height = 17
      Caption = 'Checked'
      Checked = True
      State = cbChecked
      TabOrder = 2
    end
    object CheckBox2: TCheckBox
      Left = 8
      Top = 80
      Width = 97
      Height = 17
      Caption = 'Grayed'
      AllowGrayed = True
      State = cbGrayed
      TabOrder = 1
    end
    object RadioButton1: TRadioButton
      Left = 8
      Top = 104
      Width = 113
      Height = 17
      Caption = 'Radio'
      TabOrder = 3
    end
  end
  object GroupBox1: TGroupBox
    Left = 216
    Top = 8
    Width = 185
    Height = 150
    Caption = 'Group'
    TabOrder = 0
    object Memo1: TMemo
      Left = 8
      Top = 16
      Width = 169
      Height = 60
      Lines.Strings = (
        'First line'
        'Second = line'
        ''
        'Tab'#9'and quote '#39'x'#39
        '(last)')
      ScrollBars = ssVertical
      TabOrder = 1
    end
    object ComboBox1: TComboBox
      Left = 8
      Top = 84
      Width = 169
      Height = 21
      Style = csDropDownList
      ItemHeight = 13
      Items.Strings = (
        'Red'
        'Green'
        'Blue')
      TabOrder = 0
    end
  end
  object ListBox1: TListBox
    Left = 8
    Top = 168
    Width = 120
    Height = 97
    ItemHeight = 13
    Items.Strings = (
      'Alpha'
      'Beta'
      'Gamma'
      'Delta')
    MultiSelect = True
    TabOrder = 2
  end
  object RadioGroup1: TRadioGroup
    Left = 136
    Top = 168
    Width = 121
    Height = 97
    Caption = 'Size'
    Items.Strings = (
      'Small'
      'Medium'
      'Large')
    TabOrder = 3
  end
  object Button1: TButton
    Left = 264
    Top = 240
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 4
    OnClick = Button1Click
  end
  object Button2: TButton
    Left = 344
    Top = 240
    Width = 65
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    Enabled = False
    ModalResult = 2
    TabOrder = 5
  end
  object Timer1: TTimer
    Interval = 250
    OnTimer = Timer1Timer
    Left = 300
    Top = 180
  end
end
