object FieldsModule: TFieldsModule
  Height = 150
  Width = 215
  object BufDataset1: TBufDataset
    FieldDefs = <>
    Left = 16
    Top = 8
    object BufDataset1Name: TStringField
      DisplayLabel = 'Name'
      FieldName = 'NAME'
      Size = 40
    end
    object BufDataset1Count: TIntegerField
      FieldName = 'COUNT'
    end
  end
  object DataSource1: TDataSource
    DataSet = BufDataset1
    Left = 64
    Top = 8
  end
end
