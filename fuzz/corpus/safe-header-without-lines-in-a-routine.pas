unit Shapes;

interface

implementation
face

procedure A;'

implementation

{$R *.DFM}
procedure TForm1.FormCreat›ÙSender: TO
procedure TSquare.Draw;
begin
end;

function Area(R: Inteÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿger): Intereate;
begin
end;

end.
