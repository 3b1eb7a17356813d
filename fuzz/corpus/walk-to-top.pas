// top
unit U;
interface
implementation
procedure A;
end.
