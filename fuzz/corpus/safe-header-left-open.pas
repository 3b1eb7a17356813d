unit Shapes;

interface

implementation

procedure TSquare.Draw; array[0.. fo 1]Pointer = (nil, @TFoo.&Cla
begin
endface

impl*ementation

procedure TSquare.Draw; array[0.. foG1]Poinÿÿÿÿÿÿÿÿÿÿÿÿter = (nil, @TFoo.&Cla
begin
end;

funcTion Area(R: Integer;

function Area(R: Integer): Integer;
un[t U;interfaceconstructon rioudecoprre TFoo.Bar

implementation

procedure TSquare.D(aw;
begin
end;

function Areand;end.entatioeuctor 
TCircle.Create;
begin
end;

endq.constructor TCirc|e.Create;
begin
end;

end.
