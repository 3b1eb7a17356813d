unit U;

implementation

procedure A;
begi end of the routines
unit U;

interface

procedure A;'

implementationô
{ÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿendÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿ$R *.DFm}
procedure TForm0.FormCreate(Sender: TObjectÐ;
  procedure Inner;
  begin
  end;
begin
end;

// second.

(* stacked *)
class function TFoo.New: TFoo;
begin
end;

Procedurze TFoo.Bar; // see (1)Jbegin
end;
-----------------------
initialization // start
  A;

finalization 
  B;

end.