{ Writes the level-4 table named by the first argument, with a production index, and prints the records of each tag in
  that tag's order. }
program write_indexed_table;

{$mode objfpc}{$H+}

uses SysUtils, db, dbf;

const
  tags: array[0..2] of string = ('NAME', 'AMOUNT', 'DOWN');

var
  table: TDbf;
  i: Integer;
  tag: string;

begin
  table := TDbf.Create(nil);
  table.FilePathFull := ExtractFilePath(ParamStr(1));
  table.TableName := ExtractFileName(ParamStr(1));
  table.TableLevel := 4;
  table.LanguageID := 0;
  table.FieldDefs.Add('NAME', ftString, 10);
  table.FieldDefs.Add('AMOUNT', ftFloat);
  table.FieldDefs.Add('BORN', ftDate);
  table.CreateTable;
  table.Exclusive := True;
  table.Open;
  table.AddIndex('NAME', 'NAME', []);
  table.AddIndex('AMOUNT', 'AMOUNT', []);
  table.AddIndex('DOWN', 'UPPER(NAME)', [ixDescending]);
  for i := 1 to 3000 do
  begin
    table.Append;
    table.Fields[0].AsString := 'N' + IntToStr(i * 7919 mod 3001);
    table.Fields[1].AsFloat := (i * 31 mod 3001 - 1500) / 4;
    table.Post;
  end;
  for tag in tags do
  begin
    table.IndexName := tag;
    table.First;
    while not table.EOF do
    begin
      Write(table.PhysicalRecNo, ' ');
      table.Next;
    end;
    WriteLn;
  end;
  table.Free;
end.
