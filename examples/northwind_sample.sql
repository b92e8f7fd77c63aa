-- A small invented database in the Northwind schema, for the invoice example and the tests:
-- the six tables the invoice queries read, with their classic names. Every name, address and
-- figure here is made up.
--   sqlite3 northwind_sample.sqlite < examples/northwind_sample.sql
-- Discount is declared REAL: with an integer discount of 0 the line total of the invoice query,
-- (1 - Discount)/100, would be an integer division and come out as 0.
PRAGMA foreign_keys = ON;
BEGIN TRANSACTION;
CREATE TABLE Customers (
  CustomerID   TEXT NOT NULL PRIMARY KEY,
  CompanyName  TEXT NOT NULL,
  ContactName  TEXT,
  ContactTitle TEXT,
  Address      TEXT,
  City         TEXT,
  Region       TEXT,
  PostalCode   TEXT,
  Country      TEXT,
  Phone        TEXT,
  Fax          TEXT
);

CREATE TABLE Shippers (
  ShipperID    INTEGER PRIMARY KEY,
  CompanyName  TEXT NOT NULL,
  Phone        TEXT
);

CREATE TABLE Employees (
  EmployeeID      INTEGER PRIMARY KEY,
  LastName        TEXT NOT NULL,
  FirstName       TEXT NOT NULL,
  Title           TEXT,
  TitleOfCourtesy TEXT,
  BirthDate       DATE,
  HireDate        DATE,
  Address         TEXT,
  City            TEXT,
  Region          TEXT,
  PostalCode      TEXT,
  Country         TEXT,
  HomePhone       TEXT,
  Extension       TEXT,
  Photo           BLOB,
  Notes           TEXT,
  ReportsTo       INTEGER REFERENCES Employees(EmployeeID)
);

CREATE TABLE Products (
  ProductID       INTEGER PRIMARY KEY,
  ProductName     TEXT NOT NULL,
  SupplierID      INTEGER,
  CategoryID      INTEGER,
  QuantityPerUnit TEXT,
  UnitPrice       NUMERIC DEFAULT 0,
  UnitsInStock    INTEGER DEFAULT 0,
  UnitsOnOrder    INTEGER DEFAULT 0,
  ReorderLevel    INTEGER DEFAULT 0,
  Discontinued    BOOLEAN NOT NULL DEFAULT 0
);

CREATE TABLE Orders (
  OrderID        INTEGER PRIMARY KEY,
  CustomerID     TEXT REFERENCES Customers(CustomerID),
  EmployeeID     INTEGER REFERENCES Employees(EmployeeID),
  OrderDate      DATETIME,
  RequiredDate   DATETIME,
  ShippedDate    DATETIME,
  ShipVia        INTEGER REFERENCES Shippers(ShipperID),
  Freight        NUMERIC DEFAULT 0,
  ShipName       TEXT,
  ShipAddress    TEXT,
  ShipCity       TEXT,
  ShipRegion     TEXT,
  ShipPostalCode TEXT,
  ShipCountry    TEXT
);

CREATE TABLE [Order Details] (
  OrderID    INTEGER NOT NULL REFERENCES Orders(OrderID),
  ProductID  INTEGER NOT NULL REFERENCES Products(ProductID),
  UnitPrice  NUMERIC NOT NULL DEFAULT 0 CHECK (UnitPrice >= 0),
  Quantity   INTEGER NOT NULL DEFAULT 1 CHECK (Quantity > 0),
  Discount   REAL NOT NULL DEFAULT 0 CHECK (Discount >= 0 AND Discount <= 1),
  PRIMARY KEY (OrderID, ProductID)
);

INSERT INTO Customers VALUES ('ALFRE', 'Alfredsson Delikatesser', 'Ingrid Alfredsson', 'Owner', 'Storgatan 14', 'Uppsala', NULL, '753 20', 'Sweden', '018-55 21 40', NULL);
INSERT INTO Customers VALUES ('BRELO', 'Brasserie Éloïse', 'Éloïse Marchand', 'Purchasing Manager', '12 rue des Tanneurs', 'Lyon', NULL, '69002', 'France', '04.72.11.38.90', '04.72.11.38.91');
INSERT INTO Customers VALUES ('CAFMU', 'Café Müller am Markt', 'Jürgen Müller', 'Owner', 'Marktplatz 3', 'Göttingen', NULL, '37073', 'Germany', '0551-448120', NULL);
INSERT INTO Customers VALUES ('COSTA', 'Costa Azul Mercado', 'Inês Carvalho', 'Sales Agent', 'Rua das Flores 88', 'Porto', NULL, '4050-265', 'Portugal', '(22) 208 4417', NULL);
INSERT INTO Customers VALUES ('DUBLN', 'Liffey Larder', 'Siobhán O''Rourke', 'Accounting Manager', '4 Ormond Quay', 'Dublin', 'Co. Dublin', 'D07 X2F1', 'Ireland', '01-872 5510', '01-872 5511');
INSERT INTO Customers VALUES ('ELBEH', 'Elbe Handelshaus', 'Karsten Wöhler', 'Marketing Manager', 'Speicherstraße 21', 'Hamburg', NULL, '20457', 'Germany', '040-3178 220', NULL);
INSERT INTO Customers VALUES ('FJORD', 'Fjordkøkken A/S', 'Mette Kjærgaard', 'Owner', 'Bryggen 7', 'Bergen', NULL, '5003', 'Norway', '55 31 66 02', NULL);
INSERT INTO Customers VALUES ('GRANO', 'Granero del Sur', 'Ramón Núñez', 'Sales Manager', 'Avenida de la Constitución 45', 'Sevilla', NULL, '41001', 'Spain', '(95) 421 7733', NULL);
INSERT INTO Customers VALUES ('HARBR', 'Harbour Street Grocers', 'Alice Pennington', 'Order Administrator', ('17 Harbour Street' || char(13, 10) || 'Unit 4'), 'Whitby', 'North Yorkshire', 'YO21 3PB', 'UK', '(01947) 602 118', NULL);
INSERT INTO Customers VALUES ('ISLAP', 'Isla Pantry', 'Mateo Quiroga', 'Owner', 'Calle Ocho 1450', 'Miami', 'FL', '33135', 'USA', '(305) 555-0142', '(305) 555-0143');
INSERT INTO Customers VALUES ('JASMN', 'Jasmine Tea House', 'Lin Meihua', 'Owner', '221 Granville Street', 'Vancouver', 'BC', 'V6C 1T2', 'Canada', '(604) 555-0171', NULL);
INSERT INTO Customers VALUES ('KOROS', 'Kóros Csemege', 'Zsófia Horváth', 'Purchasing Manager', 'Váci utca 30', 'Budapest', NULL, '1052', 'Hungary', '(1) 266 4410', NULL);
INSERT INTO Customers VALUES ('LAGOS', 'Lagoa Empório', 'Luís Antônio Ribeiro', 'Sales Representative', 'Rua Augusta 1502', 'São Paulo', 'SP', '01304-001', 'Brazil', '(11) 3061-2290', NULL);
INSERT INTO Customers VALUES ('MAPLE', 'Maple Ridge Provisions', 'Daniel Fournier', 'Owner', '58 King Street West', 'Toronto', 'ON', 'M5H 1G4', 'Canada', '(416) 555-0188', '(416) 555-0189');
INSERT INTO Customers VALUES ('NORDS', 'Nordstjernan Livs', 'Björn Åkesson', 'Sales Manager', 'Kungsgatan 62', 'Göteborg', NULL, '411 19', 'Sweden', '031-711 42 30', NULL);
INSERT INTO Customers VALUES ('OLIVA', 'Oliva e Basilico', 'Chiara Benedetti', 'Marketing Assistant', 'Via dei Mille 9', 'Bologna', NULL, '40121', 'Italy', '051-223 871', NULL);
INSERT INTO Customers VALUES ('PRAIR', 'Prairie Pantry Co-op', 'Ruth Lindqvist', 'Accounting Manager', '900 Main Street', 'Bozeman', 'MT', '59715', 'USA', '(406) 555-0110', NULL);
INSERT INTO Customers VALUES ('QUAIS', 'Quais de Seine Épicerie', 'Françoise Lemaître', 'Owner', '5 quai de la Tournelle', 'Paris', NULL, '75005', 'France', '01.43.26.77.14', NULL);
INSERT INTO Customers VALUES ('RIOPL', 'Río de la Plata Almacén', 'Valentina Suárez', 'Sales Agent', 'Defensa 1020', 'Buenos Aires', NULL, 'C1065AAT', 'Argentina', '(11) 4361-0925', NULL);
INSERT INTO Customers VALUES ('SAKUR', 'Sakura Fine Foods', 'Haruto Tanaka', 'Order Administrator', '2-14 Kanda Jimbocho', 'Tokyo', NULL, '101-0051', 'Japan', '(03) 3261-4480', NULL);
INSERT INTO Customers VALUES ('TIROL', 'Tiroler Genussladen', 'Lukas Höller', 'Owner', 'Maria-Theresien-Straße 18', 'Innsbruck', 'Tirol', '6020', 'Austria', '0512-58 33 70', NULL);
INSERT INTO Customers VALUES ('UTRCH', 'Utrechtse Kaashandel', 'Sanne de Vries', 'Sales Representative', 'Oudegracht 155', 'Utrecht', NULL, '3511 AK', 'Netherlands', '030-231 5567', NULL);
INSERT INTO Customers VALUES ('VIENT', 'Viento Norte Bodega', 'Joaquín Ibáñez', 'Owner', 'Calle Mayor 7', 'Pamplona', NULL, '31001', 'Spain', '(948) 22 11 90', NULL);
INSERT INTO Customers VALUES ('WARTA', 'Warta Delikatesy', 'Małgorzata Nowak', 'Purchasing Manager', 'ul. Półwiejska 12', 'Poznań', NULL, '61-888', 'Poland', '(61) 852 40 17', NULL);

INSERT INTO Shippers VALUES (1, 'Rapid Parcel', '(503) 555-0190');
INSERT INTO Shippers VALUES (2, 'Blue Anchor Freight', '(503) 555-0191');
INSERT INTO Shippers VALUES (3, 'Alpine Courier', '(503) 555-0192');

INSERT INTO Employees VALUES (1, 'Ashworth', 'Helen', 'Sales Representative', 'Ms.', '1971-03-14', '1994-05-02', '11 Elm Row', 'Seattle', 'WA', '98122', 'USA', '(206) 555-0101', '3101', NULL, 'Ms. Ashworth joined the sales team in 1994.', NULL);
INSERT INTO Employees VALUES (2, 'Delacroix', 'Pierre', 'Vice President, Sales', 'Dr.', '1962-11-30', '1994-01-10', '402 Pine Street', 'Tacoma', 'WA', '98401', 'USA', '(253) 555-0102', '3102', NULL, 'Dr. Delacroix joined the sales team in 1994.', NULL);
INSERT INTO Employees VALUES (3, 'Okafor', 'Nneka', 'Sales Representative', 'Ms.', '1975-07-22', '1994-06-15', '77 Lake Avenue', 'Kirkland', 'WA', '98033', 'USA', '(425) 555-0103', '3103', NULL, 'Ms. Okafor joined the sales team in 1994.', 2);
INSERT INTO Employees VALUES (4, 'Brennan', 'Colm', 'Sales Representative', 'Mr.', '1968-01-05', '1995-02-20', '3 Birch Lane', 'Redmond', 'WA', '98052', 'USA', '(425) 555-0104', '3104', NULL, 'Mr. Brennan joined the sales team in 1995.', 2);
INSERT INTO Employees VALUES (5, 'Sørensen', 'Astrid', 'Sales Manager', 'Ms.', '1966-09-18', '1994-03-01', '29 Fulham Road', 'London', NULL, 'SW3 6HY', 'UK', '(020) 7555 0105', '3105', NULL, 'Ms. Sørensen joined the sales team in 1994.', 2);
INSERT INTO Employees VALUES (6, 'Yamamoto', 'Kenji', 'Sales Representative', 'Mr.', '1973-04-09', '1995-08-14', '8 Chelsea Manor', 'London', NULL, 'SW3 5RL', 'UK', '(020) 7555 0106', '3106', NULL, 'Mr. Yamamoto joined the sales team in 1995.', 5);
INSERT INTO Employees VALUES (7, 'Ferreira', 'Lúcia', 'Sales Representative', 'Mrs.', '1970-12-02', '1995-10-30', '61 Kensington Park', 'London', NULL, 'W11 2ET', 'UK', '(020) 7555 0107', '3107', NULL, 'Mrs. Ferreira joined the sales team in 1995.', 5);
INSERT INTO Employees VALUES (8, 'Novak', 'Tomáš', 'Inside Sales Coordinator', 'Mr.', '1978-06-27', '1996-01-08', '1210 Spring Street', 'Seattle', 'WA', '98104', 'USA', '(206) 555-0108', '3108', NULL, 'Mr. Novak joined the sales team in 1996.', 2);
INSERT INTO Employees VALUES (9, 'Whitfield', 'Grace', 'Sales Representative', 'Ms.', '1974-02-11', '1996-04-22', '5 Cromwell Place', 'London', NULL, 'SW7 2JE', 'UK', '(020) 7555 0109', '3109', NULL, 'Ms. Whitfield joined the sales team in 1996.', 5);

INSERT INTO Products VALUES (1, 'Highland Oat Biscuits', 3, 8, '24 boxes x 200 g', 9.5, 77, 0, 10, 0);
INSERT INTO Products VALUES (2, 'Smoked Trout Fillets', 6, 7, '12 - 250 g tins', 21.0, 46, 40, 10, 0);
INSERT INTO Products VALUES (3, 'Wildflower Honey', 11, 2, '12 - 500 g jars', 14.0, 2, 0, 25, 0);
INSERT INTO Products VALUES (4, 'Blood Orange Marmalade', 1, 2, '12 - 340 g jars', 11.25, 38, 20, 0, 0);
INSERT INTO Products VALUES (5, 'Aged Manchego', 5, 4, '1 kg wheel', 34.8, 52, 0, 25, 0);
INSERT INTO Products VALUES (6, 'Alpine Gruyère', 3, 4, '6 - 500 g pieces', 29.9, 87, 20, 0, 0);
INSERT INTO Products VALUES (7, 'Roasted Hazelnut Spread', 6, 3, '24 - 200 g jars', 7.7, 15, 0, 5, 0);
INSERT INTO Products VALUES (8, 'Pickled Herring', 5, 8, '10 - 400 g jars', 12.4, 0, 0, 10, 0);
INSERT INTO Products VALUES (9, 'Saffron Threads', 4, 2, '20 - 1 g boxes', 42.0, 105, 10, 15, 0);
INSERT INTO Products VALUES (10, 'Darjeeling First Flush', 11, 1, '10 - 100 g tins', 18.5, 104, 10, 20, 0);
INSERT INTO Products VALUES (11, 'Yerba Mate Clásica', 7, 1, '20 - 500 g bags', 6.3, 93, 40, 10, 0);
INSERT INTO Products VALUES (12, 'Cold Brew Coffee', 1, 1, '24 - 330 ml bottles', 15.0, 119, 0, 25, 0);
INSERT INTO Products VALUES (13, 'Sparkling Elderflower', 5, 1, '24 - 275 ml bottles', 9.8, 120, 40, 20, 0);
INSERT INTO Products VALUES (14, 'Dark Cherry Juice', 4, 1, '12 - 1 l bottles', 13.2, 47, 0, 15, 0);
INSERT INTO Products VALUES (15, 'Buckwheat Soba', 3, 5, '30 - 300 g packs', 8.15, 106, 0, 20, 0);
INSERT INTO Products VALUES (16, 'Spelt Fusilli', 1, 5, '24 - 500 g packs', 5.4, 119, 10, 25, 1);
INSERT INTO Products VALUES (17, 'Farro Perlato', 1, 5, '12 - 1 kg bags', 10.9, 104, 40, 15, 0);
INSERT INTO Products VALUES (18, 'Chickpea Flour', 7, 5, '16 - 1 kg bags', 4.75, 42, 40, 20, 0);
INSERT INTO Products VALUES (19, 'Smoked Paprika', 7, 2, '24 - 75 g tins', 6.6, 46, 0, 25, 0);
INSERT INTO Products VALUES (20, 'Fleur de Sel', 6, 2, '12 - 250 g tubs', 16.0, 117, 40, 15, 0);
INSERT INTO Products VALUES (21, 'Black Garlic', 10, 7, '20 - 100 g jars', 19.4, 101, 0, 0, 0);
INSERT INTO Products VALUES (22, 'Preserved Lemons', 1, 7, '12 - 370 g jars', 10.1, 77, 0, 25, 0);
INSERT INTO Products VALUES (23, 'Anchovies in Oil', 5, 8, '24 - 50 g tins', 3.95, 102, 40, 25, 0);
INSERT INTO Products VALUES (24, 'Salt Cod Loins', 12, 8, '10 kg box', 88.0, 91, 40, 10, 0);
INSERT INTO Products VALUES (25, 'Crème de Marrons', 6, 3, '12 - 250 g tins', 9.05, 26, 20, 0, 0);
INSERT INTO Products VALUES (26, 'Almond Turrón', 4, 3, '20 - 200 g bars', 12.0, 107, 20, 0, 0);
INSERT INTO Products VALUES (27, 'Stroopwafels', 9, 3, '30 - 8 piece packs', 4.2, 31, 0, 10, 1);
INSERT INTO Products VALUES (28, 'Marzipan Loaf', 1, 3, '16 - 200 g loaves', 8.8, 92, 10, 25, 0);
INSERT INTO Products VALUES (29, 'Ricotta Salata', 12, 4, '4 - 1 kg pieces', 26.4, 70, 0, 0, 0);
INSERT INTO Products VALUES (30, 'Comté 18 mois', 10, 4, '1 kg wedge', 38.0, 32, 0, 0, 0);
INSERT INTO Products VALUES (31, 'Feta in Brine', 10, 4, '6 - 1 kg tubs', 17.25, 93, 10, 10, 0);
INSERT INTO Products VALUES (32, 'Chorizo Picante', 4, 6, '10 - 250 g links', 14.6, 79, 0, 0, 0);
INSERT INTO Products VALUES (33, 'Duck Rillettes', 8, 6, '24 - 180 g jars', 11.7, 109, 0, 10, 0);
INSERT INTO Products VALUES (34, 'Bresaola', 2, 6, '6 - 500 g pieces', 45.5, 59, 10, 0, 0);
INSERT INTO Products VALUES (35, 'Rye Crispbread', 8, 5, '20 - 250 g packs', 3.6, 36, 0, 5, 0);
INSERT INTO Products VALUES (36, 'Sourdough Croutons', 7, 5, '24 - 150 g bags', 2.9, 115, 20, 25, 0);
INSERT INTO Products VALUES (37, 'Pumpkin Seed Oil', 10, 2, '12 - 250 ml bottles', 21.6, 23, 0, 10, 0);
INSERT INTO Products VALUES (38, 'Sherry Vinegar', 1, 2, '12 - 500 ml bottles', 8.4, 7, 40, 20, 0);
INSERT INTO Products VALUES (39, 'Kimchi', 11, 7, '12 - 400 g jars', 7.35, 90, 10, 10, 0);
INSERT INTO Products VALUES (40, 'Miso Paste', 6, 7, '10 - 500 g tubs', 12.9, 88, 0, 15, 0);
INSERT INTO Products VALUES (41, 'Lingonberry Jam', 12, 2, '12 - 400 g jars', 8.25, 113, 10, 0, 0);
INSERT INTO Products VALUES (42, 'Chestnut Honey', 12, 2, '12 - 250 g jars', 16.8, 36, 0, 10, 0);
INSERT INTO Products VALUES (43, 'Sparkling Rosé Lemonade', 6, 1, '24 - 330 ml bottles', 11.0, 24, 0, 5, 0);
INSERT INTO Products VALUES (44, 'Rooibos Vanilla', 10, 1, '10 - 100 g tins', 9.2, 18, 10, 25, 0);

INSERT INTO Orders VALUES (10248, 'BRELO', 5, '1996-07-04 00:00:00.000', '1996-08-01 00:00:00.000', '1996-07-16 00:00:00.000', 3, 32.38, 'Brasserie Éloïse', '12 rue des Tanneurs', 'Lyon', NULL, '69002', 'France');
INSERT INTO Orders VALUES (10249, 'SAKUR', 6, '1996-07-06 00:00:00.000', '1996-08-03 00:00:00.000', '1996-07-14 00:00:00.000', 2, 15.22, 'Sakura Fine Foods', '2-14 Kanda Jimbocho', 'Tokyo', NULL, '101-0051', 'Japan');
INSERT INTO Orders VALUES (10250, 'MAPLE', 8, '1996-07-07 00:00:00.000', '1996-08-04 00:00:00.000', '1996-07-17 00:00:00.000', 3, 129.86, 'Maple Ridge Provisions', '58 King Street West', 'Toronto', 'ON', 'M5H 1G4', 'Canada');
INSERT INTO Orders VALUES (10251, 'GRANO', 7, '1996-07-09 00:00:00.000', '1996-08-06 00:00:00.000', NULL, 3, 98.12, 'Granero del Sur', 'Avenida de la Constitución 45', 'Sevilla', NULL, '41001', 'Spain');
INSERT INTO Orders VALUES (10252, 'ISLAP', 5, '1996-07-10 00:00:00.000', '1996-08-07 00:00:00.000', '1996-07-20 00:00:00.000', 1, 32.0, 'Isla Pantry', 'Calle Ocho 1450', 'Miami', 'FL', '33135', 'USA');
INSERT INTO Orders VALUES (10253, 'LAGOS', 6, '1996-07-13 00:00:00.000', '1996-08-10 00:00:00.000', '1996-07-25 00:00:00.000', 1, 139.78, 'Lagoa Empório', 'Rua Augusta 1502', 'São Paulo', 'SP', '01304-001', 'Brazil');
INSERT INTO Orders VALUES (10254, 'UTRCH', 8, '1996-07-16 00:00:00.000', '1996-08-13 00:00:00.000', '1996-07-29 00:00:00.000', 1, 45.1, 'Utrechtse Kaashandel', 'Oudegracht 155', 'Utrecht', NULL, '3511 AK', 'Netherlands');
INSERT INTO Orders VALUES (10255, 'KOROS', 3, '1996-07-17 00:00:00.000', '1996-08-14 00:00:00.000', '1996-07-24 00:00:00.000', 3, 0, 'Kóros Csemege', 'Váci utca 30', 'Budapest', NULL, '1052', 'Hungary');
INSERT INTO Orders VALUES (10256, 'VIENT', 4, '1996-07-19 00:00:00.000', '1996-08-16 00:00:00.000', '1996-07-29 00:00:00.000', 2, 168.84, 'Viento Norte Bodega', 'Calle Mayor 7', 'Pamplona', NULL, '31001', 'Spain');
INSERT INTO Orders VALUES (10257, 'SAKUR', 1, '1996-07-20 00:00:00.000', '1996-08-17 00:00:00.000', '1996-08-03 00:00:00.000', 3, 146.94, 'Sakura Fine Foods', '2-14 Kanda Jimbocho', 'Tokyo', NULL, '101-0051', 'Japan');
INSERT INTO Orders VALUES (10258, 'NORDS', 3, '1996-07-21 00:00:00.000', '1996-08-18 00:00:00.000', '1996-08-01 00:00:00.000', 1, 6.6, 'Nordstjernan Livs', 'Kungsgatan 62', 'Göteborg', NULL, '411 19', 'Sweden');
INSERT INTO Orders VALUES (10259, 'BRELO', 7, '1996-07-23 00:00:00.000', '1996-08-20 00:00:00.000', '1996-08-04 00:00:00.000', 2, 48.0, 'Brasserie Éloïse', '12 rue des Tanneurs', 'Lyon', NULL, '69002', 'France');
INSERT INTO Orders VALUES (10260, 'WARTA', 8, '1996-07-24 00:00:00.000', '1996-08-21 00:00:00.000', '1996-07-30 00:00:00.000', 1, 33.84, 'Warta Delikatesy', 'ul. Półwiejska 12', 'Poznań', NULL, '61-888', 'Poland');
INSERT INTO Orders VALUES (10261, 'LAGOS', 1, '1996-07-26 00:00:00.000', '1996-08-23 00:00:00.000', '1996-08-09 00:00:00.000', 3, 30.59, 'Lagoa Empório', 'Rua Augusta 1502', 'São Paulo', 'SP', '01304-001', 'Brazil');
INSERT INTO Orders VALUES (10262, 'ALFRE', 6, '1996-07-27 00:00:00.000', '1996-08-24 00:00:00.000', '1996-07-31 00:00:00.000', 2, 19.87, 'Alfredsson Delikatesser', 'Storgatan 14', 'Uppsala', NULL, '753 20', 'Sweden');
INSERT INTO Orders VALUES (10263, 'OLIVA', 6, '1996-07-29 00:00:00.000', '1996-08-26 00:00:00.000', '1996-08-11 00:00:00.000', 2, 140.57, 'Oliva e Basilico', 'Via dei Mille 9', 'Bologna', NULL, '40121', 'Italy');
INSERT INTO Orders VALUES (10264, 'FJORD', 3, '1996-07-31 00:00:00.000', '1996-08-28 00:00:00.000', '1996-08-08 00:00:00.000', 3, 63.59, 'Fjordkøkken A/S', 'Bryggen 7', 'Bergen', NULL, '5003', 'Norway');
INSERT INTO Orders VALUES (10265, 'SAKUR', 5, '1996-08-01 00:00:00.000', '1996-08-29 00:00:00.000', NULL, 1, 87.38, 'Sakura Fine Foods', '2-14 Kanda Jimbocho', 'Tokyo', NULL, '101-0051', 'Japan');
INSERT INTO Orders VALUES (10266, 'LAGOS', 2, '1996-08-03 00:00:00.000', '1996-08-31 00:00:00.000', '1996-08-15 00:00:00.000', 3, 174.62, 'Lagoa Empório', 'Rua Augusta 1502', 'São Paulo', 'SP', '01304-001', 'Brazil');
INSERT INTO Orders VALUES (10267, 'WARTA', 7, '1996-08-06 00:00:00.000', '1996-09-03 00:00:00.000', '1996-08-12 00:00:00.000', 2, 51.71, 'Warta Delikatesy', 'ul. Półwiejska 12', 'Poznań', NULL, '61-888', 'Poland');
INSERT INTO Orders VALUES (10268, 'QUAIS', 8, '1996-08-09 00:00:00.000', '1996-09-06 00:00:00.000', '1996-08-18 00:00:00.000', 3, 147.91, 'Quais de Seine Épicerie', '5 quai de la Tournelle', 'Paris', NULL, '75005', 'France');
INSERT INTO Orders VALUES (10269, 'JASMN', 9, '1996-08-11 00:00:00.000', '1996-09-08 00:00:00.000', '1996-08-23 00:00:00.000', 3, 110.27, 'Jasmine Tea House', '221 Granville Street', 'Vancouver', 'BC', 'V6C 1T2', 'Canada');
INSERT INTO Orders VALUES (10270, 'TIROL', 2, '1996-08-12 00:00:00.000', '1996-09-09 00:00:00.000', '1996-08-15 00:00:00.000', 1, 31.29, 'Tiroler Genussladen', 'Maria-Theresien-Straße 18', 'Innsbruck', 'Tirol', '6020', 'Austria');
INSERT INTO Orders VALUES (10271, 'VIENT', 9, '1996-08-13 00:00:00.000', '1996-09-10 00:00:00.000', '1996-08-21 00:00:00.000', 3, 2.52, 'Viento Norte Bodega', 'Calle Mayor 7', 'Pamplona', NULL, '31001', 'Spain');
INSERT INTO Orders VALUES (10272, 'LAGOS', 3, '1996-08-15 00:00:00.000', '1996-09-12 00:00:00.000', '1996-08-25 00:00:00.000', 2, 127.3, 'Lagoa Empório', 'Rua Augusta 1502', 'São Paulo', 'SP', '01304-001', 'Brazil');
INSERT INTO Orders VALUES (10273, 'ELBEH', 1, '1996-08-16 00:00:00.000', '1996-09-13 00:00:00.000', '1996-08-29 00:00:00.000', 1, 152.61, 'Elbe Handelshaus', 'Speicherstraße 21', 'Hamburg', NULL, '20457', 'Germany');
INSERT INTO Orders VALUES (10274, 'CAFMU', 6, '1996-08-17 00:00:00.000', '1996-09-14 00:00:00.000', '1996-08-21 00:00:00.000', 1, 132.66, 'Café Müller am Markt', 'Marktplatz 3', 'Göttingen', NULL, '37073', 'Germany');
INSERT INTO Orders VALUES (10275, 'JASMN', 3, '1996-08-20 00:00:00.000', '1996-09-17 00:00:00.000', '1996-09-01 00:00:00.000', 1, 89.68, 'Jasmine Tea House', '221 Granville Street', 'Vancouver', 'BC', 'V6C 1T2', 'Canada');
INSERT INTO Orders VALUES (10276, 'UTRCH', 2, '1996-08-22 00:00:00.000', '1996-09-19 00:00:00.000', '1996-09-05 00:00:00.000', 2, 80.76, 'Utrechtse Kaashandel', 'Oudegracht 155', 'Utrecht', NULL, '3511 AK', 'Netherlands');
INSERT INTO Orders VALUES (10277, 'PRAIR', 8, '1996-08-24 00:00:00.000', '1996-09-21 00:00:00.000', '1996-08-27 00:00:00.000', 2, 0, 'Prairie Pantry Co-op', '900 Main Street', 'Bozeman', 'MT', '59715', 'USA');
INSERT INTO Orders VALUES (10278, 'KOROS', 8, '1996-08-27 00:00:00.000', '1996-09-24 00:00:00.000', '1996-09-06 00:00:00.000', 1, 103.88, 'Kóros Csemege', 'Váci utca 30', 'Budapest', NULL, '1052', 'Hungary');
INSERT INTO Orders VALUES (10279, 'RIOPL', 1, '1996-08-30 00:00:00.000', '1996-09-27 00:00:00.000', '1996-09-06 00:00:00.000', 1, 130.04, 'Río de la Plata Almacén', 'Defensa 1020', 'Buenos Aires', NULL, 'C1065AAT', 'Argentina');
INSERT INTO Orders VALUES (10280, 'UTRCH', 6, '1996-09-01 00:00:00.000', '1996-09-29 00:00:00.000', '1996-09-08 00:00:00.000', 3, 94.74, 'Utrechtse Kaashandel', 'Oudegracht 155', 'Utrecht', NULL, '3511 AK', 'Netherlands');
INSERT INTO Orders VALUES (10281, 'DUBLN', 3, '1996-09-03 00:00:00.000', '1996-10-01 00:00:00.000', '1996-09-12 00:00:00.000', 2, 100.21, 'Liffey Larder', '4 Ormond Quay', 'Dublin', 'Co. Dublin', 'D07 X2F1', 'Ireland');
INSERT INTO Orders VALUES (10282, 'NORDS', 6, '1996-09-04 00:00:00.000', '1996-10-02 00:00:00.000', '1996-09-12 00:00:00.000', 1, 128.84, 'Nordstjernan Livs', 'Kungsgatan 62', 'Göteborg', NULL, '411 19', 'Sweden');
INSERT INTO Orders VALUES (10283, 'DUBLN', 3, '1996-09-07 00:00:00.000', '1996-10-05 00:00:00.000', '1996-09-13 00:00:00.000', 3, 154.56, 'Liffey Larder', '4 Ormond Quay', 'Dublin', 'Co. Dublin', 'D07 X2F1', 'Ireland');
INSERT INTO Orders VALUES (10284, 'DUBLN', 9, '1996-09-08 00:00:00.000', '1996-10-06 00:00:00.000', '1996-09-10 00:00:00.000', 3, 145.69, 'Liffey Larder', '4 Ormond Quay', 'Dublin', 'Co. Dublin', 'D07 X2F1', 'Ireland');
INSERT INTO Orders VALUES (10285, 'BRELO', 8, '1996-09-11 00:00:00.000', '1996-10-09 00:00:00.000', '1996-09-24 00:00:00.000', 3, 169.34, 'Brasserie Éloïse', '12 rue des Tanneurs', 'Lyon', NULL, '69002', 'France');
INSERT INTO Orders VALUES (10286, 'WARTA', 4, '1996-09-12 00:00:00.000', '1996-10-10 00:00:00.000', '1996-09-18 00:00:00.000', 1, 2.43, 'Warta Delikatesy', 'ul. Półwiejska 12', 'Poznań', NULL, '61-888', 'Poland');
INSERT INTO Orders VALUES (10287, 'OLIVA', 2, '1996-09-15 00:00:00.000', '1996-10-13 00:00:00.000', '1996-09-21 00:00:00.000', 3, 62.19, 'Oliva e Basilico', 'Via dei Mille 9', 'Bologna', NULL, '40121', 'Italy');
INSERT INTO Orders VALUES (10288, 'COSTA', 4, '1996-09-18 00:00:00.000', '1996-10-16 00:00:00.000', NULL, 1, 39.02, 'Costa Azul Mercado', 'Rua das Flores 88', 'Porto', NULL, '4050-265', 'Portugal');
INSERT INTO Orders VALUES (10289, 'HARBR', 6, '1996-09-21 00:00:00.000', '1996-10-19 00:00:00.000', '1996-10-02 00:00:00.000', 3, 35.11, 'Harbour Street Grocers', '17 Harbour Street Unit 4', 'Whitby', 'North Yorkshire', 'YO21 3PB', 'UK');
INSERT INTO Orders VALUES (10290, 'SAKUR', 2, '1996-09-23 00:00:00.000', '1996-10-21 00:00:00.000', '1996-09-27 00:00:00.000', 3, 57.9, 'Sakura Fine Foods', '2-14 Kanda Jimbocho', 'Tokyo', NULL, '101-0051', 'Japan');
INSERT INTO Orders VALUES (10291, 'QUAIS', 2, '1996-09-24 00:00:00.000', '1996-10-22 00:00:00.000', '1996-10-06 00:00:00.000', 2, 45.78, 'Quais de Seine Épicerie', '5 quai de la Tournelle', 'Paris', NULL, '75005', 'France');
INSERT INTO Orders VALUES (10292, 'NORDS', 6, '1996-09-25 00:00:00.000', '1996-10-23 00:00:00.000', '1996-09-28 00:00:00.000', 3, 9.63, 'Nordstjernan Livs', 'Kungsgatan 62', 'Göteborg', NULL, '411 19', 'Sweden');
INSERT INTO Orders VALUES (10293, 'QUAIS', 4, '1996-09-28 00:00:00.000', '1996-10-26 00:00:00.000', '1996-10-12 00:00:00.000', 2, 164.4, 'Quais de Seine Épicerie', '5 quai de la Tournelle', 'Paris', NULL, '75005', 'France');
INSERT INTO Orders VALUES (10294, 'DUBLN', 4, '1996-09-30 00:00:00.000', '1996-10-28 00:00:00.000', '1996-10-06 00:00:00.000', 2, 165.57, 'Liffey Larder', '4 Ormond Quay', 'Dublin', 'Co. Dublin', 'D07 X2F1', 'Ireland');
INSERT INTO Orders VALUES (10295, 'BRELO', 3, '1996-10-01 00:00:00.000', '1996-10-29 00:00:00.000', '1996-10-09 00:00:00.000', 3, 174.13, 'Brasserie Éloïse', '12 rue des Tanneurs', 'Lyon', NULL, '69002', 'France');
INSERT INTO Orders VALUES (10296, 'VIENT', 7, '1996-10-03 00:00:00.000', '1996-10-31 00:00:00.000', '1996-10-10 00:00:00.000', 1, 1.43, 'Viento Norte Bodega', 'Calle Mayor 7', 'Pamplona', NULL, '31001', 'Spain');
INSERT INTO Orders VALUES (10297, 'RIOPL', 1, '1996-10-06 00:00:00.000', '1996-11-03 00:00:00.000', '1996-10-14 00:00:00.000', 3, 100.72, 'Río de la Plata Almacén', 'Defensa 1020', 'Buenos Aires', NULL, 'C1065AAT', 'Argentina');
INSERT INTO Orders VALUES (10298, 'WARTA', 9, '1996-10-07 00:00:00.000', '1996-11-04 00:00:00.000', '1996-10-21 00:00:00.000', 2, 113.97, 'Warta Delikatesy', 'ul. Półwiejska 12', 'Poznań', NULL, '61-888', 'Poland');
INSERT INTO Orders VALUES (10299, 'JASMN', 1, '1996-10-08 00:00:00.000', '1996-11-05 00:00:00.000', '1996-10-16 00:00:00.000', 2, 4.0, 'Jasmine Tea House', '221 Granville Street', 'Vancouver', 'BC', 'V6C 1T2', 'Canada');
INSERT INTO Orders VALUES (10300, 'OLIVA', 1, '1996-10-09 00:00:00.000', '1996-11-06 00:00:00.000', '1996-10-18 00:00:00.000', 1, 166.14, 'Oliva e Basilico', 'Via dei Mille 9', 'Bologna', NULL, '40121', 'Italy');
INSERT INTO Orders VALUES (10301, 'GRANO', 1, '1996-10-11 00:00:00.000', '1996-11-08 00:00:00.000', '1996-10-23 00:00:00.000', 1, 61.61, 'Granero del Sur', 'Avenida de la Constitución 45', 'Sevilla', NULL, '41001', 'Spain');
INSERT INTO Orders VALUES (10302, 'NORDS', 5, '1996-10-12 00:00:00.000', '1996-11-09 00:00:00.000', '1996-10-25 00:00:00.000', 1, 166.08, 'Nordstjernan Livs', 'Kungsgatan 62', 'Göteborg', NULL, '411 19', 'Sweden');
INSERT INTO Orders VALUES (10303, 'RIOPL', 6, '1996-10-13 00:00:00.000', '1996-11-10 00:00:00.000', '1996-10-20 00:00:00.000', 2, 111.14, 'Río de la Plata Almacén', 'Defensa 1020', 'Buenos Aires', NULL, 'C1065AAT', 'Argentina');
INSERT INTO Orders VALUES (10304, 'FJORD', 7, '1996-10-14 00:00:00.000', '1996-11-11 00:00:00.000', '1996-10-27 00:00:00.000', 1, 136.6, 'Fjordkøkken A/S', 'Bryggen 7', 'Bergen', NULL, '5003', 'Norway');
INSERT INTO Orders VALUES (10305, 'QUAIS', 7, '1996-10-15 00:00:00.000', '1996-11-12 00:00:00.000', '1996-10-28 00:00:00.000', 2, 88.48, 'Quais de Seine Épicerie', '5 quai de la Tournelle', 'Paris', NULL, '75005', 'France');
INSERT INTO Orders VALUES (10306, 'ISLAP', 7, '1996-10-17 00:00:00.000', '1996-11-14 00:00:00.000', '1996-10-20 00:00:00.000', 2, 52.15, 'Isla Pantry', 'Calle Ocho 1450', 'Miami', 'FL', '33135', 'USA');
INSERT INTO Orders VALUES (10307, 'COSTA', 3, '1996-10-18 00:00:00.000', '1996-11-15 00:00:00.000', '1996-10-25 00:00:00.000', 3, 37.59, 'Costa Azul Mercado', 'Rua das Flores 88', 'Porto', NULL, '4050-265', 'Portugal');
INSERT INTO Orders VALUES (10308, 'JASMN', 6, '1996-10-19 00:00:00.000', '1996-11-16 00:00:00.000', '1996-11-01 00:00:00.000', 1, 60.38, 'Jasmine Tea House', '221 Granville Street', 'Vancouver', 'BC', 'V6C 1T2', 'Canada');
INSERT INTO Orders VALUES (10309, 'COSTA', 2, '1996-10-22 00:00:00.000', '1996-11-19 00:00:00.000', '1996-10-29 00:00:00.000', 3, 157.1, 'Costa Azul Mercado', 'Rua das Flores 88', 'Porto', NULL, '4050-265', 'Portugal');
INSERT INTO Orders VALUES (10310, 'LAGOS', 5, '1996-10-25 00:00:00.000', '1996-11-22 00:00:00.000', '1996-11-03 00:00:00.000', 2, 35.11, 'Lagoa Empório', 'Rua Augusta 1502', 'São Paulo', 'SP', '01304-001', 'Brazil');
INSERT INTO Orders VALUES (10311, 'QUAIS', 9, '1996-10-26 00:00:00.000', '1996-11-23 00:00:00.000', '1996-11-02 00:00:00.000', 2, 86.61, 'Quais de Seine Épicerie', '5 quai de la Tournelle', 'Paris', NULL, '75005', 'France');
INSERT INTO Orders VALUES (10312, 'ELBEH', 5, '1996-10-27 00:00:00.000', '1996-11-24 00:00:00.000', '1996-10-30 00:00:00.000', 2, 92.79, 'Elbe Handelshaus', 'Speicherstraße 21', 'Hamburg', NULL, '20457', 'Germany');
INSERT INTO Orders VALUES (10313, 'KOROS', 4, '1996-10-28 00:00:00.000', '1996-11-25 00:00:00.000', '1996-10-30 00:00:00.000', 2, 27.49, 'Kóros Csemege', 'Váci utca 30', 'Budapest', NULL, '1052', 'Hungary');
INSERT INTO Orders VALUES (10314, 'WARTA', 4, '1996-10-29 00:00:00.000', '1996-11-26 00:00:00.000', '1996-10-31 00:00:00.000', 2, 17.32, 'Warta Delikatesy', 'ul. Półwiejska 12', 'Poznań', NULL, '61-888', 'Poland');
INSERT INTO Orders VALUES (10315, 'QUAIS', 9, '1996-11-01 00:00:00.000', '1996-11-29 00:00:00.000', '1996-11-12 00:00:00.000', 3, 157.24, 'Quais de Seine Épicerie', '5 quai de la Tournelle', 'Paris', NULL, '75005', 'France');
INSERT INTO Orders VALUES (10316, 'SAKUR', 5, '1996-11-03 00:00:00.000', '1996-12-01 00:00:00.000', '1996-11-12 00:00:00.000', 2, 50.93, 'Sakura Fine Foods', '2-14 Kanda Jimbocho', 'Tokyo', NULL, '101-0051', 'Japan');
INSERT INTO Orders VALUES (10317, 'NORDS', 8, '1996-11-05 00:00:00.000', '1996-12-03 00:00:00.000', '1996-11-12 00:00:00.000', 2, 132.54, 'Nordstjernan Livs', 'Kungsgatan 62', 'Göteborg', NULL, '411 19', 'Sweden');
INSERT INTO Orders VALUES (10318, 'NORDS', 8, '1996-11-06 00:00:00.000', '1996-12-04 00:00:00.000', '1996-11-16 00:00:00.000', 1, 153.3, 'Nordstjernan Livs', 'Kungsgatan 62', 'Göteborg', NULL, '411 19', 'Sweden');
INSERT INTO Orders VALUES (10319, 'JASMN', 3, '1996-11-08 00:00:00.000', '1996-12-06 00:00:00.000', '1996-11-12 00:00:00.000', 2, 37.18, 'Jasmine Tea House', '221 Granville Street', 'Vancouver', 'BC', 'V6C 1T2', 'Canada');
INSERT INTO Orders VALUES (10320, 'NORDS', 7, '1996-11-09 00:00:00.000', '1996-12-07 00:00:00.000', '1996-11-14 00:00:00.000', 2, 125.5, 'Nordstjernan Livs', 'Kungsgatan 62', 'Göteborg', NULL, '411 19', 'Sweden');
INSERT INTO Orders VALUES (10321, 'NORDS', 6, '1996-11-12 00:00:00.000', '1996-12-10 00:00:00.000', '1996-11-19 00:00:00.000', 2, 148.16, 'Nordstjernan Livs', 'Kungsgatan 62', 'Göteborg', NULL, '411 19', 'Sweden');
INSERT INTO Orders VALUES (10322, 'VIENT', 7, '1996-11-13 00:00:00.000', '1996-12-11 00:00:00.000', '1996-11-21 00:00:00.000', 1, 96.99, 'Viento Norte Bodega', 'Calle Mayor 7', 'Pamplona', NULL, '31001', 'Spain');
INSERT INTO Orders VALUES (10323, 'COSTA', 3, '1996-11-16 00:00:00.000', '1996-12-14 00:00:00.000', '1996-11-30 00:00:00.000', 1, 27.49, 'Costa Azul Mercado', 'Rua das Flores 88', 'Porto', NULL, '4050-265', 'Portugal');
INSERT INTO Orders VALUES (10324, 'PRAIR', 5, '1996-11-17 00:00:00.000', '1996-12-15 00:00:00.000', '1996-11-24 00:00:00.000', 2, 24.59, 'Prairie Pantry Co-op', '900 Main Street', 'Bozeman', 'MT', '59715', 'USA');
INSERT INTO Orders VALUES (10325, 'BRELO', 9, '1996-11-20 00:00:00.000', '1996-12-18 00:00:00.000', '1996-12-01 00:00:00.000', 2, 168.73, 'Brasserie Éloïse', '12 rue des Tanneurs', 'Lyon', NULL, '69002', 'France');
INSERT INTO Orders VALUES (10326, 'LAGOS', 2, '1996-11-21 00:00:00.000', '1996-12-19 00:00:00.000', '1996-12-03 00:00:00.000', 3, 60.6, 'Lagoa Empório', 'Rua Augusta 1502', 'São Paulo', 'SP', '01304-001', 'Brazil');
INSERT INTO Orders VALUES (10327, 'GRANO', 9, '1996-11-22 00:00:00.000', '1996-12-20 00:00:00.000', '1996-11-28 00:00:00.000', 2, 5.03, 'Granero del Sur', 'Avenida de la Constitución 45', 'Sevilla', NULL, '41001', 'Spain');
INSERT INTO Orders VALUES (10328, 'CAFMU', 2, '1996-11-24 00:00:00.000', '1996-12-22 00:00:00.000', '1996-11-27 00:00:00.000', 3, 61.35, 'Café Müller am Markt', 'Marktplatz 3', 'Göttingen', NULL, '37073', 'Germany');
INSERT INTO Orders VALUES (10329, 'PRAIR', 6, '1996-11-25 00:00:00.000', '1996-12-23 00:00:00.000', '1996-12-07 00:00:00.000', 3, 84.84, 'Prairie Pantry Co-op', '900 Main Street', 'Bozeman', 'MT', '59715', 'USA');
INSERT INTO Orders VALUES (10330, 'CAFMU', 4, '1996-11-28 00:00:00.000', '1996-12-26 00:00:00.000', '1996-12-05 00:00:00.000', 3, 29.73, 'Café Müller am Markt', 'Marktplatz 3', 'Göttingen', NULL, '37073', 'Germany');
INSERT INTO Orders VALUES (10331, 'QUAIS', 3, '1996-11-30 00:00:00.000', '1996-12-28 00:00:00.000', '1996-12-08 00:00:00.000', 3, 14.01, 'Quais de Seine Épicerie', '5 quai de la Tournelle', 'Paris', NULL, '75005', 'France');
INSERT INTO Orders VALUES (10332, 'ELBEH', 3, '1996-12-02 00:00:00.000', '1996-12-30 00:00:00.000', NULL, 2, 58.22, 'Elbe Handelshaus', 'Speicherstraße 21', 'Hamburg', NULL, '20457', 'Germany');
INSERT INTO Orders VALUES (10333, 'UTRCH', 4, '1996-12-04 00:00:00.000', '1997-01-01 00:00:00.000', NULL, 3, 22.56, 'Utrechtse Kaashandel', 'Oudegracht 155', 'Utrecht', NULL, '3511 AK', 'Netherlands');
INSERT INTO Orders VALUES (10334, 'QUAIS', 1, '1996-12-06 00:00:00.000', '1997-01-03 00:00:00.000', NULL, 2, 162.64, 'Quais de Seine Épicerie', '5 quai de la Tournelle', 'Paris', NULL, '75005', 'France');
INSERT INTO Orders VALUES (10335, 'BRELO', 2, '1996-12-07 00:00:00.000', '1997-01-04 00:00:00.000', NULL, 3, 57.41, 'Brasserie Éloïse', '12 rue des Tanneurs', 'Lyon', NULL, '69002', 'France');
INSERT INTO Orders VALUES (10336, 'DUBLN', 8, '1996-12-09 00:00:00.000', '1997-01-06 00:00:00.000', NULL, 2, 87.46, 'Liffey Larder', '4 Ormond Quay', 'Dublin', 'Co. Dublin', 'D07 X2F1', 'Ireland');
INSERT INTO Orders VALUES (10337, 'CAFMU', 2, '1996-12-10 00:00:00.000', '1997-01-07 00:00:00.000', NULL, 1, 99.14, 'Café Müller am Markt', 'Marktplatz 3', 'Göttingen', NULL, '37073', 'Germany');

INSERT INTO [Order Details] VALUES (10248, 5, 34.8, 12, 0.0);
INSERT INTO [Order Details] VALUES (10248, 13, 9.8, 10, 0.0);
INSERT INTO [Order Details] VALUES (10248, 30, 38.0, 5, 0.15);
INSERT INTO [Order Details] VALUES (10249, 7, 7.7, 25, 0.15);
INSERT INTO [Order Details] VALUES (10249, 10, 18.5, 40, 0.0);
INSERT INTO [Order Details] VALUES (10250, 6, 29.9, 2, 0.2);
INSERT INTO [Order Details] VALUES (10250, 33, 11.7, 24, 0.0);
INSERT INTO [Order Details] VALUES (10250, 37, 21.6, 5, 0.0);
INSERT INTO [Order Details] VALUES (10251, 8, 12.4, 25, 0.0);
INSERT INTO [Order Details] VALUES (10251, 12, 15.0, 10, 0.0);
INSERT INTO [Order Details] VALUES (10251, 32, 14.6, 30, 0.25);
INSERT INTO [Order Details] VALUES (10252, 6, 29.9, 1, 0.0);
INSERT INTO [Order Details] VALUES (10252, 28, 8.8, 15, 0.25);
INSERT INTO [Order Details] VALUES (10253, 23, 3.95, 40, 0.0);
INSERT INTO [Order Details] VALUES (10254, 21, 19.4, 1, 0.0);
INSERT INTO [Order Details] VALUES (10254, 37, 21.6, 30, 0.0);
INSERT INTO [Order Details] VALUES (10255, 9, 42.0, 5, 0.1);
INSERT INTO [Order Details] VALUES (10255, 12, 15.0, 1, 0.05);
INSERT INTO [Order Details] VALUES (10255, 38, 8.4, 24, 0.1);
INSERT INTO [Order Details] VALUES (10255, 43, 11.0, 24, 0.1);
INSERT INTO [Order Details] VALUES (10255, 44, 9.2, 35, 0.1);
INSERT INTO [Order Details] VALUES (10256, 1, 9.5, 25, 0.05);
INSERT INTO [Order Details] VALUES (10256, 4, 11.25, 10, 0.15);
INSERT INTO [Order Details] VALUES (10256, 16, 5.4, 30, 0.05);
INSERT INTO [Order Details] VALUES (10256, 35, 3.6, 25, 0.25);
INSERT INTO [Order Details] VALUES (10257, 6, 29.9, 30, 0.15);
INSERT INTO [Order Details] VALUES (10257, 7, 7.7, 3, 0.0);
INSERT INTO [Order Details] VALUES (10257, 27, 4.2, 3, 0.0);
INSERT INTO [Order Details] VALUES (10257, 29, 26.4, 24, 0.05);
INSERT INTO [Order Details] VALUES (10257, 37, 21.6, 20, 0.0);
INSERT INTO [Order Details] VALUES (10258, 16, 5.4, 1, 0.1);
INSERT INTO [Order Details] VALUES (10259, 1, 9.5, 35, 0.0);
INSERT INTO [Order Details] VALUES (10259, 9, 42.0, 60, 0.2);
INSERT INTO [Order Details] VALUES (10259, 11, 6.3, 25, 0.0);
INSERT INTO [Order Details] VALUES (10259, 29, 26.4, 6, 0.05);
INSERT INTO [Order Details] VALUES (10259, 32, 14.6, 24, 0.1);
INSERT INTO [Order Details] VALUES (10260, 12, 15.0, 25, 0.2);
INSERT INTO [Order Details] VALUES (10260, 29, 26.4, 2, 0.0);
INSERT INTO [Order Details] VALUES (10260, 31, 17.25, 40, 0.15);
INSERT INTO [Order Details] VALUES (10260, 38, 8.4, 25, 0.0);
INSERT INTO [Order Details] VALUES (10260, 42, 16.8, 50, 0.0);
INSERT INTO [Order Details] VALUES (10261, 16, 5.4, 25, 0.0);
INSERT INTO [Order Details] VALUES (10261, 24, 88.0, 10, 0.0);
INSERT INTO [Order Details] VALUES (10261, 35, 3.6, 15, 0.05);
INSERT INTO [Order Details] VALUES (10262, 10, 18.5, 6, 0.0);
INSERT INTO [Order Details] VALUES (10262, 21, 19.4, 30, 0.15);
INSERT INTO [Order Details] VALUES (10262, 24, 88.0, 2, 0.2);
INSERT INTO [Order Details] VALUES (10263, 1, 9.5, 1, 0.0);
INSERT INTO [Order Details] VALUES (10263, 11, 6.3, 1, 0.05);
INSERT INTO [Order Details] VALUES (10263, 16, 5.4, 20, 0.05);
INSERT INTO [Order Details] VALUES (10263, 38, 8.4, 5, 0.1);
INSERT INTO [Order Details] VALUES (10264, 3, 14.0, 10, 0.25);
INSERT INTO [Order Details] VALUES (10264, 5, 34.8, 12, 0.0);
INSERT INTO [Order Details] VALUES (10264, 28, 8.8, 25, 0.2);
INSERT INTO [Order Details] VALUES (10264, 34, 45.5, 60, 0.15);
INSERT INTO [Order Details] VALUES (10264, 35, 3.6, 5, 0.1);
INSERT INTO [Order Details] VALUES (10265, 13, 9.8, 60, 0.0);
INSERT INTO [Order Details] VALUES (10265, 27, 4.2, 35, 0.25);
INSERT INTO [Order Details] VALUES (10266, 21, 19.4, 50, 0.25);
INSERT INTO [Order Details] VALUES (10267, 1, 9.5, 5, 0.15);
INSERT INTO [Order Details] VALUES (10267, 34, 45.5, 25, 0.0);
INSERT INTO [Order Details] VALUES (10267, 41, 8.25, 40, 0.15);
INSERT INTO [Order Details] VALUES (10268, 3, 14.0, 40, 0.0);
INSERT INTO [Order Details] VALUES (10268, 22, 10.1, 24, 0.0);
INSERT INTO [Order Details] VALUES (10269, 12, 15.0, 50, 0.2);
INSERT INTO [Order Details] VALUES (10269, 23, 3.95, 30, 0.0);
INSERT INTO [Order Details] VALUES (10269, 25, 9.05, 60, 0.15);
INSERT INTO [Order Details] VALUES (10270, 7, 7.7, 50, 0.05);
INSERT INTO [Order Details] VALUES (10270, 17, 10.9, 2, 0.0);
INSERT INTO [Order Details] VALUES (10270, 20, 16.0, 30, 0.0);
INSERT INTO [Order Details] VALUES (10271, 12, 15.0, 24, 0.2);
INSERT INTO [Order Details] VALUES (10271, 18, 4.75, 10, 0.05);
INSERT INTO [Order Details] VALUES (10271, 32, 14.6, 40, 0.25);
INSERT INTO [Order Details] VALUES (10271, 34, 45.5, 24, 0.15);
INSERT INTO [Order Details] VALUES (10271, 42, 16.8, 2, 0.1);
INSERT INTO [Order Details] VALUES (10272, 29, 26.4, 3, 0.1);
INSERT INTO [Order Details] VALUES (10273, 5, 34.8, 3, 0.0);
INSERT INTO [Order Details] VALUES (10273, 32, 14.6, 40, 0.2);
INSERT INTO [Order Details] VALUES (10273, 35, 3.6, 2, 0.0);
INSERT INTO [Order Details] VALUES (10273, 37, 21.6, 20, 0.1);
INSERT INTO [Order Details] VALUES (10274, 12, 15.0, 60, 0.2);
INSERT INTO [Order Details] VALUES (10274, 21, 19.4, 60, 0.15);
INSERT INTO [Order Details] VALUES (10274, 34, 45.5, 35, 0.25);
INSERT INTO [Order Details] VALUES (10274, 40, 12.9, 30, 0.25);
INSERT INTO [Order Details] VALUES (10275, 20, 16.0, 15, 0.0);
INSERT INTO [Order Details] VALUES (10275, 39, 7.35, 2, 0.0);
INSERT INTO [Order Details] VALUES (10276, 22, 10.1, 25, 0.2);
INSERT INTO [Order Details] VALUES (10276, 23, 3.95, 25, 0.25);
INSERT INTO [Order Details] VALUES (10276, 34, 45.5, 20, 0.0);
INSERT INTO [Order Details] VALUES (10276, 36, 2.9, 24, 0.1);
INSERT INTO [Order Details] VALUES (10276, 44, 9.2, 5, 0.25);
INSERT INTO [Order Details] VALUES (10277, 26, 12.0, 1, 0.1);
INSERT INTO [Order Details] VALUES (10277, 38, 8.4, 20, 0.15);
INSERT INTO [Order Details] VALUES (10277, 42, 16.8, 35, 0.0);
INSERT INTO [Order Details] VALUES (10277, 43, 11.0, 2, 0.0);
INSERT INTO [Order Details] VALUES (10278, 1, 9.5, 12, 0.1);
INSERT INTO [Order Details] VALUES (10278, 6, 29.9, 30, 0.1);
INSERT INTO [Order Details] VALUES (10278, 12, 15.0, 2, 0.1);
INSERT INTO [Order Details] VALUES (10278, 30, 38.0, 50, 0.1);
INSERT INTO [Order Details] VALUES (10279, 7, 7.7, 40, 0.25);
INSERT INTO [Order Details] VALUES (10279, 26, 12.0, 50, 0.05);
INSERT INTO [Order Details] VALUES (10279, 41, 8.25, 50, 0.15);
INSERT INTO [Order Details] VALUES (10280, 8, 12.4, 35, 0.0);
INSERT INTO [Order Details] VALUES (10280, 26, 12.0, 15, 0.25);
INSERT INTO [Order Details] VALUES (10281, 2, 21.0, 1, 0.0);
INSERT INTO [Order Details] VALUES (10281, 10, 18.5, 24, 0.0);
INSERT INTO [Order Details] VALUES (10281, 33, 11.7, 40, 0.0);
INSERT INTO [Order Details] VALUES (10281, 35, 3.6, 6, 0.1);
INSERT INTO [Order Details] VALUES (10282, 11, 6.3, 50, 0.05);
INSERT INTO [Order Details] VALUES (10282, 13, 9.8, 2, 0.2);
INSERT INTO [Order Details] VALUES (10283, 20, 16.0, 40, 0.15);
INSERT INTO [Order Details] VALUES (10283, 23, 3.95, 2, 0.2);
INSERT INTO [Order Details] VALUES (10284, 3, 14.0, 40, 0.25);
INSERT INTO [Order Details] VALUES (10284, 4, 11.25, 40, 0.05);
INSERT INTO [Order Details] VALUES (10285, 31, 17.25, 2, 0.15);
INSERT INTO [Order Details] VALUES (10286, 10, 18.5, 6, 0.05);
INSERT INTO [Order Details] VALUES (10287, 10, 18.5, 1, 0.15);
INSERT INTO [Order Details] VALUES (10287, 11, 6.3, 24, 0.0);
INSERT INTO [Order Details] VALUES (10287, 15, 8.15, 20, 0.2);
INSERT INTO [Order Details] VALUES (10287, 42, 16.8, 35, 0.0);
INSERT INTO [Order Details] VALUES (10288, 3, 14.0, 50, 0.0);
INSERT INTO [Order Details] VALUES (10288, 14, 13.2, 5, 0.1);
INSERT INTO [Order Details] VALUES (10288, 24, 88.0, 20, 0.25);
INSERT INTO [Order Details] VALUES (10289, 4, 11.25, 24, 0.05);
INSERT INTO [Order Details] VALUES (10289, 32, 14.6, 6, 0.05);
INSERT INTO [Order Details] VALUES (10290, 1, 9.5, 5, 0.0);
INSERT INTO [Order Details] VALUES (10290, 2, 21.0, 12, 0.2);
INSERT INTO [Order Details] VALUES (10290, 14, 13.2, 25, 0.15);
INSERT INTO [Order Details] VALUES (10290, 43, 11.0, 15, 0.05);
INSERT INTO [Order Details] VALUES (10291, 35, 3.6, 10, 0.25);
INSERT INTO [Order Details] VALUES (10291, 44, 9.2, 1, 0.2);
INSERT INTO [Order Details] VALUES (10292, 19, 6.6, 40, 0.0);
INSERT INTO [Order Details] VALUES (10293, 4, 11.25, 2, 0.0);
INSERT INTO [Order Details] VALUES (10293, 6, 29.9, 2, 0.15);
INSERT INTO [Order Details] VALUES (10293, 12, 15.0, 20, 0.05);
INSERT INTO [Order Details] VALUES (10293, 16, 5.4, 15, 0.05);
INSERT INTO [Order Details] VALUES (10293, 40, 12.9, 50, 0.0);
INSERT INTO [Order Details] VALUES (10294, 6, 29.9, 1, 0.1);
INSERT INTO [Order Details] VALUES (10294, 10, 18.5, 6, 0.05);
INSERT INTO [Order Details] VALUES (10294, 24, 88.0, 35, 0.0);
INSERT INTO [Order Details] VALUES (10294, 31, 17.25, 50, 0.15);
INSERT INTO [Order Details] VALUES (10294, 42, 16.8, 1, 0.15);
INSERT INTO [Order Details] VALUES (10295, 2, 21.0, 2, 0.05);
INSERT INTO [Order Details] VALUES (10295, 6, 29.9, 6, 0.05);
INSERT INTO [Order Details] VALUES (10295, 35, 3.6, 2, 0.0);
INSERT INTO [Order Details] VALUES (10296, 35, 3.6, 12, 0.0);
INSERT INTO [Order Details] VALUES (10297, 29, 26.4, 60, 0.05);
INSERT INTO [Order Details] VALUES (10298, 6, 29.9, 60, 0.1);
INSERT INTO [Order Details] VALUES (10298, 29, 26.4, 3, 0.15);
INSERT INTO [Order Details] VALUES (10298, 37, 21.6, 2, 0.0);
INSERT INTO [Order Details] VALUES (10298, 43, 11.0, 1, 0.25);
INSERT INTO [Order Details] VALUES (10299, 9, 42.0, 50, 0.1);
INSERT INTO [Order Details] VALUES (10299, 13, 9.8, 2, 0.2);
INSERT INTO [Order Details] VALUES (10299, 15, 8.15, 40, 0.0);
INSERT INTO [Order Details] VALUES (10299, 26, 12.0, 24, 0.0);
INSERT INTO [Order Details] VALUES (10299, 32, 14.6, 60, 0.25);
INSERT INTO [Order Details] VALUES (10300, 21, 19.4, 24, 0.15);
INSERT INTO [Order Details] VALUES (10300, 35, 3.6, 1, 0.2);
INSERT INTO [Order Details] VALUES (10300, 39, 7.35, 2, 0.25);
INSERT INTO [Order Details] VALUES (10301, 4, 11.25, 30, 0.0);
INSERT INTO [Order Details] VALUES (10301, 24, 88.0, 40, 0.1);
INSERT INTO [Order Details] VALUES (10302, 7, 7.7, 30, 0.2);
INSERT INTO [Order Details] VALUES (10302, 23, 3.95, 5, 0.25);
INSERT INTO [Order Details] VALUES (10302, 36, 2.9, 40, 0.25);
INSERT INTO [Order Details] VALUES (10302, 41, 8.25, 1, 0.15);
INSERT INTO [Order Details] VALUES (10303, 13, 9.8, 5, 0.25);
INSERT INTO [Order Details] VALUES (10303, 20, 16.0, 2, 0.15);
INSERT INTO [Order Details] VALUES (10303, 21, 19.4, 6, 0.0);
INSERT INTO [Order Details] VALUES (10303, 24, 88.0, 5, 0.2);
INSERT INTO [Order Details] VALUES (10304, 11, 6.3, 12, 0.2);
INSERT INTO [Order Details] VALUES (10305, 8, 12.4, 15, 0.1);
INSERT INTO [Order Details] VALUES (10305, 12, 15.0, 50, 0.0);
INSERT INTO [Order Details] VALUES (10306, 13, 9.8, 12, 0.2);
INSERT INTO [Order Details] VALUES (10306, 28, 8.8, 40, 0.1);
INSERT INTO [Order Details] VALUES (10307, 19, 6.6, 10, 0.25);
INSERT INTO [Order Details] VALUES (10307, 20, 16.0, 1, 0.05);
INSERT INTO [Order Details] VALUES (10307, 24, 88.0, 24, 0.05);
INSERT INTO [Order Details] VALUES (10307, 32, 14.6, 40, 0.0);
INSERT INTO [Order Details] VALUES (10308, 23, 3.95, 24, 0.0);
INSERT INTO [Order Details] VALUES (10308, 27, 4.2, 6, 0.15);
INSERT INTO [Order Details] VALUES (10308, 41, 8.25, 5, 0.25);
INSERT INTO [Order Details] VALUES (10309, 9, 42.0, 2, 0.2);
INSERT INTO [Order Details] VALUES (10310, 2, 21.0, 2, 0.0);
INSERT INTO [Order Details] VALUES (10310, 11, 6.3, 35, 0.0);
INSERT INTO [Order Details] VALUES (10310, 13, 9.8, 50, 0.25);
INSERT INTO [Order Details] VALUES (10310, 19, 6.6, 50, 0.2);
INSERT INTO [Order Details] VALUES (10310, 20, 16.0, 1, 0.05);
INSERT INTO [Order Details] VALUES (10311, 4, 11.25, 6, 0.0);
INSERT INTO [Order Details] VALUES (10311, 21, 19.4, 30, 0.0);
INSERT INTO [Order Details] VALUES (10312, 1, 9.5, 20, 0.0);
INSERT INTO [Order Details] VALUES (10312, 22, 10.1, 10, 0.2);
INSERT INTO [Order Details] VALUES (10312, 37, 21.6, 50, 0.2);
INSERT INTO [Order Details] VALUES (10312, 42, 16.8, 25, 0.0);
INSERT INTO [Order Details] VALUES (10313, 1, 9.5, 6, 0.2);
INSERT INTO [Order Details] VALUES (10314, 3, 14.0, 50, 0.0);
INSERT INTO [Order Details] VALUES (10314, 25, 9.05, 12, 0.25);
INSERT INTO [Order Details] VALUES (10314, 28, 8.8, 12, 0.0);
INSERT INTO [Order Details] VALUES (10314, 30, 38.0, 12, 0.0);
INSERT INTO [Order Details] VALUES (10314, 35, 3.6, 20, 0.25);
INSERT INTO [Order Details] VALUES (10315, 2, 21.0, 50, 0.15);
INSERT INTO [Order Details] VALUES (10315, 6, 29.9, 24, 0.25);
INSERT INTO [Order Details] VALUES (10315, 20, 16.0, 2, 0.2);
INSERT INTO [Order Details] VALUES (10315, 21, 19.4, 6, 0.2);
INSERT INTO [Order Details] VALUES (10316, 17, 10.9, 12, 0.2);
INSERT INTO [Order Details] VALUES (10316, 33, 11.7, 20, 0.2);
INSERT INTO [Order Details] VALUES (10317, 21, 19.4, 24, 0.15);
INSERT INTO [Order Details] VALUES (10317, 22, 10.1, 5, 0.2);
INSERT INTO [Order Details] VALUES (10317, 36, 2.9, 50, 0.0);
INSERT INTO [Order Details] VALUES (10317, 41, 8.25, 35, 0.2);
INSERT INTO [Order Details] VALUES (10317, 43, 11.0, 15, 0.25);
INSERT INTO [Order Details] VALUES (10318, 3, 14.0, 3, 0.05);
INSERT INTO [Order Details] VALUES (10318, 18, 4.75, 60, 0.25);
INSERT INTO [Order Details] VALUES (10318, 32, 14.6, 12, 0.15);
INSERT INTO [Order Details] VALUES (10319, 6, 29.9, 24, 0.05);
INSERT INTO [Order Details] VALUES (10319, 10, 18.5, 3, 0.05);
INSERT INTO [Order Details] VALUES (10319, 11, 6.3, 5, 0.0);
INSERT INTO [Order Details] VALUES (10319, 31, 17.25, 2, 0.1);
INSERT INTO [Order Details] VALUES (10319, 32, 14.6, 24, 0.2);
INSERT INTO [Order Details] VALUES (10320, 5, 34.8, 30, 0.0);
INSERT INTO [Order Details] VALUES (10320, 15, 8.15, 6, 0.0);
INSERT INTO [Order Details] VALUES (10320, 41, 8.25, 3, 0.05);
INSERT INTO [Order Details] VALUES (10321, 4, 11.25, 15, 0.05);
INSERT INTO [Order Details] VALUES (10321, 18, 4.75, 3, 0.25);
INSERT INTO [Order Details] VALUES (10321, 37, 21.6, 12, 0.25);
INSERT INTO [Order Details] VALUES (10321, 40, 12.9, 24, 0.0);
INSERT INTO [Order Details] VALUES (10322, 1, 9.5, 10, 0.0);
INSERT INTO [Order Details] VALUES (10323, 19, 6.6, 10, 0.1);
INSERT INTO [Order Details] VALUES (10323, 23, 3.95, 6, 0.0);
INSERT INTO [Order Details] VALUES (10323, 25, 9.05, 30, 0.15);
INSERT INTO [Order Details] VALUES (10323, 34, 45.5, 50, 0.25);
INSERT INTO [Order Details] VALUES (10323, 36, 2.9, 30, 0.0);
INSERT INTO [Order Details] VALUES (10324, 7, 7.7, 6, 0.05);
INSERT INTO [Order Details] VALUES (10324, 24, 88.0, 15, 0.25);
INSERT INTO [Order Details] VALUES (10324, 28, 8.8, 35, 0.25);
INSERT INTO [Order Details] VALUES (10324, 42, 16.8, 10, 0.1);
INSERT INTO [Order Details] VALUES (10325, 33, 11.7, 1, 0.25);
INSERT INTO [Order Details] VALUES (10326, 8, 12.4, 40, 0.1);
INSERT INTO [Order Details] VALUES (10326, 19, 6.6, 25, 0.25);
INSERT INTO [Order Details] VALUES (10326, 28, 8.8, 25, 0.0);
INSERT INTO [Order Details] VALUES (10326, 42, 16.8, 3, 0.0);
INSERT INTO [Order Details] VALUES (10327, 19, 6.6, 40, 0.0);
INSERT INTO [Order Details] VALUES (10327, 23, 3.95, 50, 0.2);
INSERT INTO [Order Details] VALUES (10327, 32, 14.6, 2, 0.0);
INSERT INTO [Order Details] VALUES (10327, 39, 7.35, 35, 0.0);
INSERT INTO [Order Details] VALUES (10327, 40, 12.9, 12, 0.0);
INSERT INTO [Order Details] VALUES (10328, 1, 9.5, 40, 0.1);
INSERT INTO [Order Details] VALUES (10328, 4, 11.25, 10, 0.25);
INSERT INTO [Order Details] VALUES (10328, 19, 6.6, 40, 0.0);
INSERT INTO [Order Details] VALUES (10328, 27, 4.2, 2, 0.0);
INSERT INTO [Order Details] VALUES (10328, 35, 3.6, 2, 0.2);
INSERT INTO [Order Details] VALUES (10329, 2, 21.0, 20, 0.0);
INSERT INTO [Order Details] VALUES (10329, 11, 6.3, 24, 0.0);
INSERT INTO [Order Details] VALUES (10329, 15, 8.15, 20, 0.2);
INSERT INTO [Order Details] VALUES (10329, 28, 8.8, 30, 0.0);
INSERT INTO [Order Details] VALUES (10329, 29, 26.4, 6, 0.2);
INSERT INTO [Order Details] VALUES (10330, 22, 10.1, 5, 0.0);
INSERT INTO [Order Details] VALUES (10331, 1, 9.5, 10, 0.1);
INSERT INTO [Order Details] VALUES (10331, 13, 9.8, 60, 0.25);
INSERT INTO [Order Details] VALUES (10331, 16, 5.4, 5, 0.15);
INSERT INTO [Order Details] VALUES (10331, 24, 88.0, 3, 0.0);
INSERT INTO [Order Details] VALUES (10331, 35, 3.6, 40, 0.0);
INSERT INTO [Order Details] VALUES (10332, 14, 13.2, 12, 0.0);
INSERT INTO [Order Details] VALUES (10332, 28, 8.8, 6, 0.0);
INSERT INTO [Order Details] VALUES (10332, 29, 26.4, 2, 0.25);
INSERT INTO [Order Details] VALUES (10333, 5, 34.8, 2, 0.0);
INSERT INTO [Order Details] VALUES (10333, 9, 42.0, 40, 0.25);
INSERT INTO [Order Details] VALUES (10334, 2, 21.0, 15, 0.25);
INSERT INTO [Order Details] VALUES (10334, 14, 13.2, 60, 0.0);
INSERT INTO [Order Details] VALUES (10334, 33, 11.7, 6, 0.2);
INSERT INTO [Order Details] VALUES (10334, 35, 3.6, 24, 0.0);
INSERT INTO [Order Details] VALUES (10334, 39, 7.35, 40, 0.1);
INSERT INTO [Order Details] VALUES (10335, 25, 9.05, 25, 0.0);
INSERT INTO [Order Details] VALUES (10335, 29, 26.4, 3, 0.0);
INSERT INTO [Order Details] VALUES (10335, 34, 45.5, 40, 0.0);
INSERT INTO [Order Details] VALUES (10335, 39, 7.35, 50, 0.0);
INSERT INTO [Order Details] VALUES (10336, 16, 5.4, 24, 0.0);
INSERT INTO [Order Details] VALUES (10336, 19, 6.6, 50, 0.15);
INSERT INTO [Order Details] VALUES (10337, 13, 9.8, 5, 0.15);
INSERT INTO [Order Details] VALUES (10337, 31, 17.25, 10, 0.0);
INSERT INTO [Order Details] VALUES (10337, 35, 3.6, 10, 0.05);
INSERT INTO [Order Details] VALUES (10337, 43, 11.0, 5, 0.0);
INSERT INTO [Order Details] VALUES (10337, 44, 9.2, 24, 0.15);

COMMIT;
