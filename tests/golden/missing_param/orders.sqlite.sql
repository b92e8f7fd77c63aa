CREATE TABLE Orders (OrderID INTEGER PRIMARY KEY, Customer TEXT, OrderDate DATETIME, Freight NUMERIC);
INSERT INTO Orders VALUES (7, 'Brasserie Éloïse', '2024-03-01 00:00:00.000', 12.5);
CREATE TABLE Lines (OrderID INTEGER, Product TEXT, Price NUMERIC, Quantity INTEGER);
INSERT INTO Lines VALUES (7, 'Café', 3, 2), (7, 'Thé', 2.75, 4), (8, 'Other order', 1, 1);
