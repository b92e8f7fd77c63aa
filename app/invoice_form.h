// The invoice window, TForm1: the user connects to a Northwind database, picks a customer and one
// of its orders in the two upper grids, and "Make RTF" fills the invoice template with the order's
// header (Qr) and lines (Qr2), writes it as ZO_RTF_NW_Invoice_2_<order>.doc and opens it. The two
// lower grids show Qr and Qr2 as the report reads them.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "app/connection.h"
#include "app/dataset_model.h"
#include "app/db_grid.h"
#include "app/master_detail_link.h"
#include "app/open_dialog.h"
#include "app/sql_dataset.h"
#include "report/zortf.h"

namespace zortf {

class TForm1 : public QWidget {
 public:
  TForm1();
  ~TForm1() override;

  // "Connect to database": NWind.sqlite, else NWind.mdb, in the current directory, else the file
  // that DBDialog asks for; a cancelled dialog changes nothing.
  void Button1Click();
  // "Make RTF": the invoice of the current order.
  void Button2Click();
  // "Exit".
  void Button3Click();

  // Connects to the database file fileName: the file must open and hold the Northwind tables, or
  // the connection in use stays as it was. Then the caption names the file, both tables are open
  // and "Make RTF" is enabled.
  void Connect(const QString& fileName);
  // Makes the order orderId current: its customer in the customers' grid, then the order in the
  // orders' grid. Raises Exception "There is no order <n> in <dbname>." when there is none.
  void SelectOrder(int64_t orderId);

  // Runs handler as the buttons and grids run theirs: an error is shown through ShowMessage and
  // the window stays usable. True when handler ended without error.
  bool RunHandler(const std::function<void()>& handler);

  // Where the message of an error goes: a message box, unless replaced (tests, scripted runs).
  std::function<void(const QString& message)> ShowMessage;

  // The components. The order matters: each one refers only to those before it, and they are
  // destroyed in the reverse order.
  QString dbname;  // the database file in use
  TConnection cn;
  TSQLDataSet Customers;
  TSQLDataSet Orders;
  TSQLDataSet Qr;
  TSQLDataSet Qr2;
  TMasterDetailLink OrdersMasterLink;  // Orders follows the current customer
  TZoRTF ZoRTF1;
  TOpenDialog DBDialog;
  TOpenDialog RTFDialog;
  TDataSetModel Customers_Source;
  TDataSetModel Orders_Source;
  TDataSetModel DataSource1;  // Qr
  TDataSetModel DataSource2;  // Qr2
  TDBGrid DBGrid1;
  QPushButton Button1;
  QLabel Label1;
  QPushButton Button2;
  QPushButton Button3;
  TDBGrid DBGrid2;
  QLabel Label2;
  TDBGrid DBGrid3;
  QLabel Label3;
  QLabel Label4;
  TDBGrid DBGrid4;

 private:
  // The grid's source shows the dataset while it is open.
  void Bind(TSQLDataSet& dataSet, TDataSetModel& source);
  void Place(QWidget& w, int left, int top, int width, int height);
  void Place(QLabel& label, int left, int top, const QString& caption);
  // The current order's "OrderID"; raises when no order is current.
  const TField& CurrentOrderID() const;
};

}  // namespace zortf
