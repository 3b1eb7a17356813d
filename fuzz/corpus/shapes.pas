unit Shapes;

interface

implementation

procedure TSquare.Draw;
begin
end;

function Area(R: Integer): Integer;
begin
end;

{ Makes a circle }
constructor TCircle.Create;
begin
end;

end.
