unit U;

interface

procedure A;

implementation

{$R *.DFM}
procedure TForm1.FormCreate(Sender: TObject);
  procedure Inner;
  begin
  end;
begin
end;

// second
(* stacked *)
class function TFoo.New: TFoo;
begin
end;

Procedure TFoo.Bar; // see (1)
begin
end;

initialization // start
  A;

finalization 
  B;

end.
