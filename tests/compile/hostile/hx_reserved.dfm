object WordForm: TForm
  Caption = begin
  Tag = end
  PopupMenu = nil
  OnClick = end
end
