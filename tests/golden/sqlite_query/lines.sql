SELECT Product, Price, Quantity, Price * Quantity AS Amount
  FROM Lines
 WHERE OrderID = :OrderID
 ORDER BY Product
