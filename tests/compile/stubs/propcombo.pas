{ A combo box whose settings live in a Properties object, as in component
  families beyond the LCL: its items are Properties.Items. }
unit PropCombo;

{$mode delphi}

interface

uses
  Classes, Controls, StdCtrls;

type
  TComboProperties = class(TPersistent)
  private
    FItems: TStrings;
    FDropDownRows: Integer;
    procedure SetItems(Value: TStrings);
  public
    constructor Create;
    destructor Destroy; override;
  published
    property DropDownRows: Integer read FDropDownRows write FDropDownRows default 8;
    property Items: TStrings read FItems write SetItems;
  end;

  TPropComboBox = class(TCustomComboBox)
  private
    FProperties: TComboProperties;
    procedure SetProperties(Value: TComboProperties);
  public
    constructor Create(AOwner: TComponent); override;
    destructor Destroy; override;
  published
    property Properties: TComboProperties read FProperties write SetProperties;
    property TabOrder;
  end;

implementation

constructor TComboProperties.Create;
begin
  inherited Create;
  FItems := TStringList.Create;
  FDropDownRows := 8;
end;

destructor TComboProperties.Destroy;
begin
  FItems.Free;
  inherited Destroy;
end;

procedure TComboProperties.SetItems(Value: TStrings);
begin
  FItems.Assign(Value);
end;

constructor TPropComboBox.Create(AOwner: TComponent);
begin
  inherited Create(AOwner);
  FProperties := TComboProperties.Create;
end;

destructor TPropComboBox.Destroy;
begin
  FProperties.Free;
  inherited Destroy;
end;

procedure TPropComboBox.SetProperties(Value: TComboProperties);
begin
  FProperties.Assign(Value);
end;

end.
