object ImageListForm: TImageListForm
  Width = 200
  Height = 100
  Caption = 'Image list'
  object ImageList1: TImageList
    Height = 4
    Width = 4
    Left = 8
    Top = 8
    Bitmap = {
      4C7A0100000004000000040000002B0000000000000078DA0DC7310100000CC2
      B009430E2210863FD623477C379F1074161717170F0F0F0F2F2F2F6FF7D2DD21
      71}
  end
end
