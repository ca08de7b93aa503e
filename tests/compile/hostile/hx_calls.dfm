object CallForm: TForm
  Tag = ShowModal
  Visible = CloseQuery
  HelpContext = GetProcessID
  AlphaBlendValue = sHowMODAL
  Caption = 'Calls'
  object Button1: TButton
    Tag = Application.ProcessMessages
    ModalResult = CallForm.ShowModal
    Hint = 'x'
  end
end