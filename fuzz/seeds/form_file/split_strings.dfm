object Form1: TForm1
	Caption = 
    'Provide masked typing and brings up calendar or calcul' +
    'ator'#13#10
  Lines.Strings = (
    
      'a' +
      'b'
    '')
  D = {
    0a0b0c}
  Panels = <
    item [2]
      Width = 5
    end>
  object P: TPanel
  end
end
