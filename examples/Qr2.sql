SELECT    Products.ProductName,
          [Order Details].ProductID,
          [Order Details].UnitPrice,
          [Order Details].Quantity,
          [Order Details].Discount,
          ROUND([Order Details].UnitPrice * [Order Details].Quantity *((1 - [Order Details].Discount)/100)*100,2) AS ExtPrice
        FROM      ([Order Details] INNER JOIN
                   Products ON [Order Details].ProductID = Products.ProductID)
         WHERE     [Order Details].OrderID = :OrderID
          ORDER BY  [Order Details].OrderID