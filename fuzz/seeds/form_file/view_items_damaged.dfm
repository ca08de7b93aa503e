object F: TForm
  ClientWidth = 300
  ClientHeight = 120
  object T: TTreeView
    Width = 140
    Height = 100
    Items.Data = {
      03000000200000000000000000000000000000000000000000000000FFFFFF7F
      07416E696D616C731D0000000000000000000000000000000000000000000000
      000000000443617473}
  end
  object L: TListView
    Left = 150
    Width = 140
    Height = 100
    ViewStyle = vsReport
    Columns = <
      item
        Width = 80
      end>
    Items.ItemData = {
      00000000E803000000000000000000000000000001000000000000000541006C
      007000680061000231}
  end
  object L2: TListView
    Top = 100
    Width = 140
    Height = 20
    Items.ItemData = {
      0800000001000000000000000000000000000000000000400000000001410001
      6200}
  end
end
