object ModernFieldsForm: TModernFieldsForm
  Width = 260
  Height = 120
  Caption = 'Fields'
  object StubDataSet1: TStubDataSet
    FieldDefs = <>
    Left = 16
    Top = 8
    object StubDataSet1Name: TStringField
      FieldName = 'NAME'
      Size = 30
    end
    object StubDataSet1Price: TFloatField
      DisplayLabel = 'Price'
      FieldName = 'PRICE'
    end
  end
  object DataSource1: TDataSource
    DataSet = StubDataSet1
    Left = 64
    Top = 8
  end
end
