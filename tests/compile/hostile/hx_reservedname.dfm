object NameForm: TForm
  object Begin: TButton
  end
end
