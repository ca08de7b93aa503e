object IdleForm: TIdleForm
  Width = 200
  Height = 100
  Caption = 'Idle'
  object IdleTimer1: TIdleTimer
    Interval = 300
    Left = 8
    Top = 8
  end
end
