unit U;

implementation

// first
procedure A;
begin
end;
procedure B;
begin
end;

constructor TX.Create;
end;

end.
