CREATE TABLE Lines (Product TEXT, Price NUMERIC);
INSERT INTO Lines VALUES ('Chai', 18), ('Chang', 19);
