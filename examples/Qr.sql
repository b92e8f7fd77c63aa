SELECT    Customers.Address,
          Customers.City,
          Customers.Region,
          Customers.PostalCode,
          Customers.Country,
          Customers.CompanyName,
          Orders.OrderID,
          Orders.CustomerID,
          Orders.EmployeeID,
          Orders.OrderDate,
          Orders.RequiredDate,
          Orders.ShippedDate,
          Orders.ShipVia,
          Shippers.CompanyName AS Shp_CompanyName,
          Employees.LastName,
          Employees.FirstName,
          Orders.Freight,
          Orders.ShipName,
          Orders.ShipAddress,
          Orders.ShipCity,
          Orders.ShipRegion,
          Orders.ShipPostalCode,
          Orders.ShipCountry
        FROM         (((Orders INNER JOIN
                     Customers ON Orders.CustomerID = Customers.CustomerID) INNER JOIN
                     Shippers ON Orders.ShipVia = Shippers.ShipperID) INNER JOIN
                     Employees ON Orders.EmployeeID = Employees.EmployeeID)
         WHERE     (Orders.OrderID = :OrderID)
          ORDER BY Orders.CustomerID, Orders.OrderID