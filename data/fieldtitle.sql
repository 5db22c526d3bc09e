-- The titles that the Select Fields window shows. The build makes fieldtitle.sqlite from this file.
-- A field takes the title given for its layer, or else the first one given for any layer.

CREATE TABLE t_fieldtitle (layername TEXT, fieldname TEXT, title TEXT);
CREATE TABLE t_fieldtitle_base (layername TEXT, fieldname TEXT, title TEXT);

INSERT INTO t_fieldtitle_base VALUES
    (NULL, 'GEOID', 'Geographic identifier'),
    (NULL, 'NAME', 'Name'),
    (NULL, 'STATE', 'State'),
    (NULL, 'POP', 'Population'),
    ('states', 'GEOID', 'State FIPS code'),
    ('states', 'NAME', 'State name'),
    ('states', 'POP', 'Total population, 2016'),
    ('counties', 'GEOID', 'State and county FIPS code'),
    ('counties', 'NAME', 'County name'),
    ('counties', 'STATE', 'State name'),
    ('counties', 'UNEMPRATE', 'Unemployment rate in percent, 2009'),
    ('capitals', 'GEOID', 'State FIPS code'),
    ('capitals', 'NAME', 'Capital city'),
    ('capitals', 'STATE', 'State name'),
    ('land', 'NAME', 'Land mass');

INSERT INTO t_fieldtitle SELECT * FROM t_fieldtitle_base;
