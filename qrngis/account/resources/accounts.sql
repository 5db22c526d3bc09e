CREATE TABLE t_user (
    id INTEGER PRIMARY KEY,
    userid TEXT,
    email TEXT,
    password TEXT,
    username TEXT,
    code TEXT,
    userlevel INTEGER CHECK (userlevel = CAST(userlevel AS INTEGER)),
    updated TIMESTAMP,
    signupdate TIMESTAMP,
    expiretime TIMESTAMP,
    memo TEXT
);

CREATE TABLE t_project (
    code TEXT,
    usercode TEXT,
    projectname TEXT,
    sortkey INTEGER,
    web INTEGER,
    desktop INTEGER
);

CREATE TABLE t_userfile (
    FILENAME TEXT,
    DATERECORD TEXT,
    TIMESTAMP TEXT,
    FILEBIN BLOB
);

CREATE TABLE t_loginHistory (
    userid TEXT,
    logintime TIMESTAMP
);
