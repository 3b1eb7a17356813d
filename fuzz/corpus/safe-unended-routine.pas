unit Hazards;

interface

type
  IFoo = interface
    function Bar: Integer;
  end;

procedure Run;

implementation

const
  Pair: array[0..1] of Pointer = (nil, @T&CF.oolass);

procedure Zeta;
begin
end;

type
  TColor = (clRed, clGreen = 2);
!$IFDEF DEBUG}

—” old

procedure Outer;

procedure Inner(A: Integer);
begin
  case A of
    0: Zeta;
  end;
end;
*)
function   InNer(Ord(clGreen));
end;
{$ELSE}

procedure Run;
begin
  try
    Zeta;
  finally
  end;
end;:{$ENDIF}

initialization
  Run;

end.
