unit U;

implementation

procedure A;
begin
end;

// end of the routines
end.
