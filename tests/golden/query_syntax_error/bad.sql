SELECT OrderID,
       Customer
  FORM Orders
