CREATE TABLE Products (ProductID INTEGER PRIMARY KEY, ProductName TEXT, Description TEXT);
INSERT INTO Products VALUES (7, 'Apricots', '{\rtf1\ansi\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;}}\pard\f0\fs20 Dried apricots.\par
\trowd\trgaph108\cellx2000\cellx4000\pard\intbl Weight\cell 250 g\cell\row
\trowd\trgaph108\cellx2000\cellx4000\pard\intbl Origin\cell Turkey\cell\row
\pard\page Keep dry.\par
}');
