CREATE TABLE Lines (Product TEXT, Price NUMERIC, Quantity INTEGER);
INSERT INTO Lines VALUES ('Café', 3, 2), ('Thé', 2.75, 4), ('Chocolat', 4.5, 1);
