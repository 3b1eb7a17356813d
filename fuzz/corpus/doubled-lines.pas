unit Shapes;

interface

implementation

{ Shapes }

procedure TSquare.Draw;
begin
end;
function Area: Integer;
begin
end;

end.
