end.
