CREATE TABLE Lines (Product TEXT, Price NUMERIC, Quantity INTEGER);
INSERT INTO Lines VALUES ('Chai', 18, 10), ('Chang', 19, 5), ('Aniseed Syrup', 10, 3), ('Ikura', 31, 2);
