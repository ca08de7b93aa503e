object UsesForm: TForm
  Caption = 'uses'
end
