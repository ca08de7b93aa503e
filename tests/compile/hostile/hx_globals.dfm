object GlobalForm: TForm
  Application.Title = 'Pwned'
  Screen.Cursor = crHourGlass
  System.FileMode = 2
  SysUtils.DecimalSeparator = ','
  Forms.Application.Tag = 1
  Caption = 'Globals'
end