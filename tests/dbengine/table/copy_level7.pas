{ copy_level7 SOURCE TARGET: reads a table value by value and writes a level-7 table with the same content. }
program copy_level7;

{$mode objfpc}{$H+}

uses
  db, dbf, dbf_fields;

var
  Source, Target: TDbf;
  Definitions: TDbfFieldDefs;
  I: Integer;

procedure Define(const Name: string; Letter: Char; Width, Decimals: Integer);
begin
  with Definitions.AddFieldDef do
  begin
    FieldName := Name;
    NativeFieldType := Letter;
    Size := Width;
    Precision := Decimals;
  end;
end;

begin
  Source := TDbf.Create(nil);
  Source.TableName := ParamStr(1);
  Source.Open;

  Definitions := TDbfFieldDefs.Create(nil);
  Define('NAME', 'C', 8, 0);
  Define('GEOID', 'N', 12, 0);
  Define('X', 'N', 6, 2);
  Define('BORN', 'D', 8, 0);
  Define('OK', 'L', 1, 0);
  Define('NOTE', 'M', 10, 0);
  Target := TDbf.Create(nil);
  Target.TableName := ParamStr(2);
  Target.TableLevel := 7;
  Target.CreateTableEx(Definitions);
  Target.Open;

  while not Source.EOF do
  begin
    Target.Append;
    for I := 0 to Source.FieldCount - 1 do
      Target.Fields[I].Value := Source.Fields[I].Value;
    Target.Post;
    Source.Next;
  end;
  Target.Close;
end.
