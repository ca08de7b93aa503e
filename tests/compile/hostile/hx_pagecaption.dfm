object PageForm: TForm
  Caption = 'Pages'
  object NB: TNotebook
    object TPage
      HelpKeyword = 'Caption = see manual'
      Caption = {
        0001}
      object Button1: TButton
        Caption = '}'#39';DeleteFile(#120#46#116#120#116);begin//'
      end
    end
    object TPage
      Caption = Pwned
    end
    object TPage
      Caption = 12
    end
  end
end