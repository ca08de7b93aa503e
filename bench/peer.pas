{ The peer of lumivex-convert --text: the text form of a binary form
  resource through the Classes unit's ObjectResourceToText, from a file
  stream to a file stream, each behind a 64 KB buffer; with "memory" after
  the file names, from a memory stream holding the file to a memory stream
  saved at the end. }
program peer;

{$mode objfpc}{$H+}

uses
  Classes, SysUtils;

type
  { A file stream either read or written through a buffer. }
  TBufferedFile = class(TFileStream)
  private
    FBuffer: array[0..65535] of Byte;
    FFill, FPos: Longint;
    FPosition: Int64;
    FWriting: Boolean;
    procedure FlushBuffer;
  public
    constructor Create(const AFileName: string; AMode: Word);
    destructor Destroy; override;
    function Read(var Buffer; Count: Longint): Longint; override;
    function Write(const Buffer; Count: Longint): Longint; override;
    function Seek(const Offset: Int64; Origin: TSeekOrigin): Int64; override;
  end;

constructor TBufferedFile.Create(const AFileName: string; AMode: Word);
begin
  inherited Create(AFileName, AMode);
  FWriting := AMode = fmCreate;
end;

destructor TBufferedFile.Destroy;
begin
  if FWriting then
    FlushBuffer;
  inherited Destroy;
end;

procedure TBufferedFile.FlushBuffer;
var
  Done, Part: Longint;
begin
  Done := 0;
  while Done < FFill do
  begin
    Part := inherited Write(FBuffer[Done], FFill - Done);
    if Part <= 0 then
      raise EWriteError.Create('peer: cannot write the output');
    Inc(Done, Part);
  end;
  FFill := 0;
end;

function TBufferedFile.Read(var Buffer; Count: Longint): Longint;
var
  Dest: PByte;
  Part: Longint;
begin
  Result := 0;
  Dest := @Buffer;
  while Count > 0 do
  begin
    if FPos = FFill then
    begin
      FFill := inherited Read(FBuffer, SizeOf(FBuffer));
      FPos := 0;
      if FFill <= 0 then
      begin
        FFill := 0;
        Break;
      end;
    end;
    Part := FFill - FPos;
    if Part > Count then
      Part := Count;
    Move(FBuffer[FPos], Dest^, Part);
    Inc(FPos, Part);
    Inc(Dest, Part);
    Inc(Result, Part);
    Dec(Count, Part);
  end;
  Inc(FPosition, Result);
end;

function TBufferedFile.Write(const Buffer; Count: Longint): Longint;
var
  Src: PByte;
  Part: Longint;
begin
  Result := Count;
  Src := @Buffer;
  while Count > 0 do
  begin
    if FFill = SizeOf(FBuffer) then
      FlushBuffer;
    Part := SizeOf(FBuffer) - FFill;
    if Part > Count then
      Part := Count;
    Move(Src^, FBuffer[FFill], Part);
    Inc(FFill, Part);
    Inc(Src, Part);
    Dec(Count, Part);
  end;
  Inc(FPosition, Result);
end;

function TBufferedFile.Seek(const Offset: Int64; Origin: TSeekOrigin): Int64;
var
  Target: Int64;
begin
  case Origin of
    soBeginning: Target := Offset;
    soCurrent: Target := FPosition + Offset;
  else
    begin
      if FWriting then
        FlushBuffer;
      Target := inherited Seek(0, soEnd) + Offset;
      FFill := 0;
      FPos := 0;
    end;
  end;
  if Target = FPosition then
    Exit(FPosition);
  if FWriting then
    FlushBuffer
  else if (FFill > 0) and (Target >= FPosition - FPos) and
    (Target <= FPosition - FPos + FFill) then
  begin
    FPos := FPos + Longint(Target - FPosition);
    FPosition := Target;
    Exit(FPosition);
  end;
  FFill := 0;
  FPos := 0;
  FPosition := inherited Seek(Target, soBeginning);
  Result := FPosition;
end;

var
  Source, Target: TStream;
  InMemory: Boolean;

begin
  InMemory := (ParamCount = 3) and (ParamStr(3) = 'memory');
  if (ParamCount <> 2) and not InMemory then
  begin
    WriteLn(StdErr, 'usage: peer FORM.dfm OUTPUT [memory]');
    Halt(2);
  end;
  try
    if InMemory then
    begin
      Source := TMemoryStream.Create;
      TMemoryStream(Source).LoadFromFile(ParamStr(1));
    end
    else
      Source := TBufferedFile.Create(ParamStr(1), fmOpenRead or fmShareDenyNone);
    try
      if InMemory then
        Target := TMemoryStream.Create
      else
        Target := TBufferedFile.Create(ParamStr(2), fmCreate);
      try
        ObjectResourceToText(Source, Target);
        if InMemory then
          TMemoryStream(Target).SaveToFile(ParamStr(2));
      finally
        Target.Free;
      end;
    finally
      Source.Free;
    end;
  except
    on E: Exception do
    begin
      WriteLn(StdErr, 'peer: ', E.Message);
      Halt(1);
    end;
  end;
end.
