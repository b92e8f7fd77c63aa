// The invoice window driven as a user drives it, on Qt's offscreen platform: connecting, picking
// a customer and an order, making the invoice, the dialogs, and the errors the user may meet.
#include <sqlite3.h>

#include <QCursor>
#include <QGuiApplication>
#include <memory>

#include "app/access_import.h"
#include "app/qt_text.h"
#include "app_test_support.h"

namespace zortf_test {
namespace {

using zortf::TForm1;
using zortf::TOpenDialog;

class InvoiceWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { App(); }

  void SetUp() override {
    form_ = std::make_unique<TForm1>();
    form_->ShowMessage = [this](const QString& m) { messages_.push_back(m.toStdString()); };
    form_->DBDialog.SetAnswerer([this](const TOpenDialog& d) {
      asked_.push_back(d.Title().toStdString());
      return dbAnswer_;
    });
    form_->RTFDialog.SetAnswerer([this](const TOpenDialog& d) {
      asked_.push_back(d.Title().toStdString());
      return rtfAnswer_;
    });
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  }

  void TearDown() override { form_.reset(); }

  void PutSampleDatabase(const std::string& name = "NWind.sqlite") {
    std::filesystem::copy_file(ZORTF_SAMPLE_DATABASE, dir_ / name);
  }
  void PutTemplate(const std::string& bytes = kHeaderTemplate) { WriteFile(dir_ / "NW_Invoice_2.rtf", bytes); }
  static void Click(QPushButton& b) { QTest::mouseClick(&b, Qt::LeftButton); }

  void ConnectToSample() {
    PutSampleDatabase();
    Click(form_->Button1);
    ASSERT_TRUE(messages_.empty()) << messages_.front();
  }
  void PickOrder(const char* customer, const char* order) {
    int c = RowWhere(form_->Customers_Source, "CustomerID", customer);
    ASSERT_GE(c, 0) << customer;
    ClickRow(form_->DBGrid1, c);
    int o = RowWhere(form_->Orders_Source, "OrderID", order);
    ASSERT_GE(o, 0) << order;
    ClickRow(form_->DBGrid2, o);
  }
  // The invoice file's bytes, or "" when there is none.
  std::string Invoice(const std::string& order) const { return ReadFile(dir_ / ("ZO_RTF_NW_Invoice_2_" + order + ".doc")); }
  bool InvoiceExists(const std::string& order) const {
    return std::filesystem::exists(dir_ / ("ZO_RTF_NW_Invoice_2_" + order + ".doc"));
  }

  CurrentDir dir_;
  RecordingOpener opener_{dir_.path()};
  ScopedEnv openWith_{"ZORTF_OPEN", opener_.Program()};
  std::unique_ptr<TForm1> form_;
  std::vector<std::string> messages_;
  std::vector<std::string> asked_;
  std::optional<QString> dbAnswer_;
  std::optional<QString> rtfAnswer_;
};

TEST_F(InvoiceWindow, ShowsItsControlsAtTheirPlacesWithTheirCaptions) {
  TForm1& f = *form_;
  EXPECT_EQ(f.windowTitle(), "Invoice report");
  EXPECT_EQ(f.size(), QSize(642, 584));

  struct ButtonCase {
    QPushButton* button;
    QRect geometry;
    const char* caption;
    bool enabled;
  };
  const ButtonCase buttons[] = {
      {&f.Button1, QRect(472, 24, 145, 25), "Connect to database", true},
      {&f.Button2, QRect(472, 64, 145, 25), "Make RTF", false},
      {&f.Button3, QRect(472, 288, 145, 25), "Exit", true},
  };
  for (const auto& c : buttons) {
    EXPECT_EQ(c.button->geometry(), c.geometry) << c.caption;
    EXPECT_EQ(c.button->text(), c.caption);
    EXPECT_EQ(c.button->isEnabled(), c.enabled) << c.caption;
  }

  struct LabelCase {
    QLabel* label;
    QPoint position;
    const char* caption;
  };
  const LabelCase labels[] = {
      {&f.Label1, QPoint(16, 8), "Select Customer"},
      {&f.Label2, QPoint(16, 168), "Select order"},
      {&f.Label3, QPoint(16, 319), "Report data Qr"},
      {&f.Label4, QPoint(16, 423), "Report data Qr2"},
  };
  for (const auto& c : labels) {
    EXPECT_EQ(c.label->pos(), c.position) << c.caption;
    EXPECT_EQ(c.label->text(), c.caption);
  }

  struct GridCase {
    zortf::TDBGrid* grid;
    QRect geometry;
    QAbstractItemView::SelectionBehavior selection;
  };
  const GridCase grids[] = {
      {&f.DBGrid1, QRect(16, 24, 441, 129), QAbstractItemView::SelectRows},
      {&f.DBGrid2, QRect(16, 187, 433, 126), QAbstractItemView::SelectRows},
      {&f.DBGrid3, QRect(16, 338, 593, 71), QAbstractItemView::SelectItems},
      {&f.DBGrid4, QRect(16, 442, 593, 127), QAbstractItemView::SelectItems},
  };
  for (const auto& c : grids) {
    EXPECT_EQ(c.grid->geometry(), c.geometry);
    EXPECT_EQ(c.grid->selectionBehavior(), c.selection);
    EXPECT_EQ(c.grid->model()->rowCount(), 0) << "grids are empty before connecting";
  }
  EXPECT_EQ(f.DBGrid1.model(), &f.Customers_Source);
  EXPECT_EQ(f.DBGrid2.model(), &f.Orders_Source);
  EXPECT_EQ(f.DBGrid3.model(), &f.DataSource1);
  EXPECT_EQ(f.DBGrid4.model(), &f.DataSource2);

  EXPECT_EQ(f.DBDialog.Title(), "Where is Nwind.mdb?");
  EXPECT_EQ(f.DBDialog.Filter(), "Northwind database (*.sqlite *.mdb);;sqlite (*.sqlite);;mdb (*.mdb)");
  EXPECT_EQ(f.RTFDialog.Title(), "Where is QuickStart_template.rtf ?");
  EXPECT_EQ(f.RTFDialog.Filter(), "RTF (*.rtf)");
  EXPECT_EQ(f.RTFDialog.FileName(), "NW_Invoice_2.rtf");
}

TEST_F(InvoiceWindow, ConnectFindsTheSampleDatabaseAndFillsBothUpperGrids) {
  ConnectToSample();
  TForm1& f = *form_;
  EXPECT_TRUE(asked_.empty());
  EXPECT_EQ(f.windowTitle(), "NWind.sqlite");
  EXPECT_EQ(f.dbname, "NWind.sqlite");
  EXPECT_TRUE(f.Button2.isEnabled());

  EXPECT_EQ(f.Customers_Source.rowCount(), 24);
  EXPECT_EQ(f.Customers_Source.columnCount(), 11);
  EXPECT_EQ(Cell(f.Customers_Source, 1, "CompanyName"), "Brasserie Éloïse");
  EXPECT_EQ(f.Customers_Source.CurrentRow(), 0);
  EXPECT_EQ(f.Customers_Source.headerData(0, Qt::Vertical, Qt::DisplayRole).toString(), "\u25B6");
  // The first customer is current, so the orders grid shows its one order.
  EXPECT_EQ(ColumnTexts(f.Orders_Source, "OrderID"), (std::vector<std::string>{"10262"}));
  EXPECT_EQ(ColumnTexts(f.Orders_Source, "CustomerID"), (std::vector<std::string>{"ALFRE"}));
  EXPECT_EQ(f.DataSource1.rowCount(), 0);
  EXPECT_EQ(f.DataSource2.rowCount(), 0);
}

TEST_F(InvoiceWindow, ConnectLooksForTheAccessFileAfterTheSampleDatabase) {
  // An SQLite file named NWind.mdb is opened by what it holds, not by its name.
  PutSampleDatabase("NWind.mdb");
  Click(form_->Button1);
  EXPECT_TRUE(messages_.empty());
  EXPECT_TRUE(asked_.empty());
  EXPECT_EQ(form_->windowTitle(), "NWind.mdb");
  EXPECT_EQ(form_->Customers_Source.rowCount(), 24);
}

TEST_F(InvoiceWindow, SelectingACustomerShowsOnlyItsOrders) {
  ConnectToSample();
  struct Case {
    const char* customer;
    std::vector<std::string> orders;
  };
  const Case cases[] = {
      {"BRELO", {"10248", "10259", "10285", "10295", "10325", "10335"}},
      {"WARTA", {"10260", "10267", "10286", "10298", "10314"}},
      {"HARBR", {"10289"}},
      {"ALFRE", {"10262"}},
  };
  for (const auto& c : cases) {
    int row = RowWhere(form_->Customers_Source, "CustomerID", c.customer);
    ClickRow(form_->DBGrid1, row);
    EXPECT_EQ(form_->Customers_Source.CurrentRow(), row) << c.customer;
    EXPECT_EQ(ColumnTexts(form_->Orders_Source, "OrderID"), c.orders) << c.customer;
    EXPECT_EQ(ColumnTexts(form_->Orders_Source, "CustomerID"), std::vector<std::string>(c.orders.size(), c.customer));
  }
  // The keyboard moves through the customers as well.
  form_->DBGrid1.setFocus();
  QTest::keyClick(&form_->DBGrid1, Qt::Key_Down);
  EXPECT_EQ(ColumnTexts(form_->Orders_Source, "OrderID"), (std::vector<std::string>{"10248", "10259", "10285", "10295", "10325", "10335"}));
  EXPECT_TRUE(messages_.empty());
}

TEST_F(InvoiceWindow, MakeRtfWritesTheInvoiceShowsTheReportDataAndOpensIt) {
  ConnectToSample();
  PutTemplate();
  PickOrder("BRELO", "10248");
  Click(form_->Button2);

  ASSERT_TRUE(messages_.empty()) << messages_.front();
  EXPECT_TRUE(asked_.empty());
  // The engine writes É and ï through code page 1252.
  EXPECT_EQ(Invoice("10248"),
            "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\n"
            "\\pard Invoice \\lang1033 10248 for \\lang1033 Brasserie \\'C9lo\\'EFse, \\lang1033 Lyon\\par\n"
            "\\pard First line: \\lang1033 Aged Manchego\\par\n}");
  EXPECT_EQ(opener_.Opened(), (std::vector<std::string>{"ZO_RTF_NW_Invoice_2_10248.doc"}));
  EXPECT_EQ(zortf::StringToUtf8(form_->ZoRTF1.OutFile()), "ZO_RTF_NW_Invoice_2_10248.doc");
  EXPECT_TRUE(form_->ZoRTF1.ExecuteSuccessful());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

  const auto& qr = form_->DataSource1;
  EXPECT_EQ(qr.rowCount(), 1);
  EXPECT_EQ(qr.columnCount(), 23);
  EXPECT_EQ(Cell(qr, 0, "OrderID"), "10248");
  EXPECT_EQ(Cell(qr, 0, "CompanyName"), "Brasserie Éloïse");
  EXPECT_EQ(Cell(qr, 0, "Shp_CompanyName"), "Alpine Courier");
  const auto& qr2 = form_->DataSource2;
  EXPECT_EQ(ColumnTexts(qr2, "ProductName"),
            (std::vector<std::string>{"Aged Manchego", "Sparkling Elderflower", "Comté 18 mois"}));
  EXPECT_EQ(ColumnTexts(qr2, "ExtPrice"), (std::vector<std::string>{"417.6", "98", "161.5"}));

  // Another order makes another document; the customers' grid is untouched.
  PickOrder("WARTA", "10286");
  Click(form_->Button2);
  ASSERT_TRUE(messages_.empty()) << messages_.front();
  EXPECT_NE(Invoice("10286").find("Warta Delikatesy"), std::string::npos);
  EXPECT_EQ(opener_.Opened(),
            (std::vector<std::string>{"ZO_RTF_NW_Invoice_2_10248.doc", "ZO_RTF_NW_Invoice_2_10286.doc"}));
  EXPECT_EQ(Cell(form_->DataSource1, 0, "OrderID"), "10286");
}

TEST_F(InvoiceWindow, TheInvoiceTemplateListsEveryLineOfTheOrder) {
  ConnectToSample();
  std::filesystem::copy_file(SourceFile("examples/NW_Invoice_2.rtf"), dir_ / "NW_Invoice_2.rtf");
  PickOrder("BRELO", "10248");
  Click(form_->Button2);
  ASSERT_TRUE(messages_.empty()) << messages_.front();
  std::string invoice = Invoice("10248");
  // In order: the customer, each line with its amount, the subtotal, the freight and the total.
  size_t at = 0;
  for (const char* text : {"Brasserie \\'C9lo\\'EFse", "Aged Manchego", "417.60", "Sparkling Elderflower", "98.00",
                           "Comt\\'E9 18 mois", "161.50", "677.10", "32.38", "709.48"}) {
    at = invoice.find(text, at);
    ASSERT_NE(at, std::string::npos) << text;
  }
  EXPECT_EQ(invoice.find("SCAN"), std::string::npos);
  EXPECT_EQ(opener_.Opened(), (std::vector<std::string>{"ZO_RTF_NW_Invoice_2_10248.doc"}));
}

TEST_F(InvoiceWindow, TheReportGridsAreFrozenWhileTheReportRunsUnderABusyCursor) {
  ConnectToSample();
  PutTemplate();
  PickOrder("BRELO", "10259");
  struct Seen {
    bool qrFrozen = false, qr2Frozen = false, customersFrozen = true;
    int qr2Rows = -1, qr2Current = -1;
    std::optional<Qt::CursorShape> cursor;
  } seen;
  // OnFinished runs inside the run, before the controls are enabled again; the lines' dataset is
  // moved there as a scan moves it.
  form_->ZoRTF1.SetOnFinished([&](zortf::TObject*) {
    form_->Qr2.DataSet()->Last();
    seen.qrFrozen = form_->DataSource1.Frozen();
    seen.qr2Frozen = form_->DataSource2.Frozen();
    seen.customersFrozen = form_->Customers_Source.Frozen();
    seen.qr2Rows = form_->DataSource2.rowCount();
    seen.qr2Current = form_->DataSource2.CurrentRow();
    if (QCursor* c = QGuiApplication::overrideCursor()) seen.cursor = c->shape();
  });
  Click(form_->Button2);
  ASSERT_TRUE(messages_.empty()) << messages_.front();
  EXPECT_TRUE(seen.qrFrozen);
  EXPECT_TRUE(seen.qr2Frozen);
  EXPECT_FALSE(seen.customersFrozen);
  EXPECT_EQ(seen.qr2Rows, 5);
  EXPECT_EQ(seen.qr2Current, 0) << "a frozen grid does not follow its dataset";
  EXPECT_EQ(seen.cursor, Qt::WaitCursor);
  // Enabled again, the grid shows where the run left the dataset.
  EXPECT_FALSE(form_->DataSource1.Frozen());
  EXPECT_FALSE(form_->DataSource2.Frozen());
  EXPECT_EQ(form_->DataSource2.CurrentRow(), 4);
  EXPECT_EQ(form_->DBGrid4.currentIndex().row(), 4);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(InvoiceWindow, ATemplateThatIsMissingIsAskedForOnceAndKept) {
  ConnectToSample();
  PickOrder("BRELO", "10248");

  // Cancelled: nothing is made and nothing changes.
  Click(form_->Button2);
  EXPECT_EQ(asked_, (std::vector<std::string>{"Where is QuickStart_template.rtf ?"}));
  EXPECT_FALSE(InvoiceExists("10248"));
  EXPECT_TRUE(opener_.Opened().empty());
  EXPECT_EQ(form_->DataSource1.rowCount(), 0);
  EXPECT_EQ(zortf::StringToUtf8(form_->ZoRTF1.InFile()), "NW_Invoice_2.rtf");
  EXPECT_TRUE(messages_.empty());

  // Answered: the chosen template is used, and kept for the next click.
  std::string chosen = dir_ / "elsewhere.rtf";
  WriteFile(chosen, kHeaderTemplate);
  rtfAnswer_ = QString::fromStdString(chosen);
  Click(form_->Button2);
  EXPECT_EQ(zortf::StringToUtf8(form_->ZoRTF1.InFile()), chosen);
  EXPECT_NE(Invoice("10248").find("Brasserie \\'C9lo\\'EFse"), std::string::npos);
  Click(form_->Button2);
  EXPECT_EQ(asked_.size(), 2u);
  EXPECT_EQ(opener_.Opened().size(), 2u);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(InvoiceWindow, ACancelledDatabaseDialogChangesNothing) {
  Click(form_->Button1);
  EXPECT_EQ(asked_, (std::vector<std::string>{"Where is Nwind.mdb?"}));
  EXPECT_EQ(form_->windowTitle(), "Invoice report");
  EXPECT_FALSE(form_->Button2.isEnabled());
  EXPECT_FALSE(form_->cn.Connected());
  EXPECT_EQ(form_->Customers_Source.rowCount(), 0);
  EXPECT_TRUE(messages_.empty());

  // The chosen file becomes the caption.
  std::string chosen = dir_ / "northwind-copy.sqlite";
  std::filesystem::copy_file(ZORTF_SAMPLE_DATABASE, chosen);
  dbAnswer_ = QString::fromStdString(chosen);
  Click(form_->Button1);
  EXPECT_EQ(form_->windowTitle().toStdString(), chosen);
  EXPECT_TRUE(form_->Button2.isEnabled());
  EXPECT_EQ(form_->Customers_Source.rowCount(), 24);

  // Asked again and cancelled: the connection in use stays.
  dbAnswer_.reset();
  Click(form_->Button1);
  EXPECT_EQ(asked_.size(), 3u);
  EXPECT_EQ(form_->windowTitle().toStdString(), chosen);
  EXPECT_TRUE(form_->Button2.isEnabled());
  EXPECT_EQ(form_->Customers_Source.rowCount(), 24);
}

TEST_F(InvoiceWindow, AMissingOpenerShowsTheFailureAndKeepsTheInvoice) {
  ScopedEnv noOpener("ZORTF_OPEN", (dir_ / "no-such-opener"));
  ConnectToSample();
  PutTemplate();
  PickOrder("BRELO", "10248");
  Click(form_->Button2);
  EXPECT_EQ(messages_, (std::vector<std::string>{"Failed to open report results. Error message: There is no "
                                                 "application associated with the given filename extension. "
                                                 "The invoice was written to " +
                                                 (dir_ / "ZO_RTF_NW_Invoice_2_10248.doc") + "."}));
  EXPECT_TRUE(InvoiceExists("10248"));
  EXPECT_FALSE(form_->ZoRTF1.ExecuteSuccessful());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_FALSE(form_->DataSource1.Frozen());
  EXPECT_FALSE(form_->DataSource2.Frozen());
  EXPECT_TRUE(form_->Button1.isEnabled());
  EXPECT_TRUE(form_->Button2.isEnabled());
}

// Each bad input shows one message and leaves a window that still works: a good database and
// template put in place afterwards make the invoice.
TEST_F(InvoiceWindow, BadInputShowsAClearMessageAndLeavesTheWindowUsable) {
  struct Case {
    const char* name;
    std::string database;  // the bytes of NWind.sqlite; empty: the sample database
    std::string templ;     // the bytes of NW_Invoice_2.rtf
    const char* message;
  };
  auto onlyTables = [](const std::string& sql) {
    TempDir scratch;
    std::string file = scratch / "db.sqlite";
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return ReadFile(file);
  };
  const Case cases[] = {
      {"a file that is not a database", std::string(2048, 'x'), kHeaderTemplate,
       "cannot open database NWind.sqlite: file is not a database"},
      {"a database without the Northwind tables", onlyTables("CREATE TABLE Notes (Text TEXT);"), kHeaderTemplate,
       "NWind.sqlite is not a Northwind database: the tables Customers, Orders, Order Details, Products, "
       "Shippers and Employees are missing."},
      {"a database without one of them",
       onlyTables("CREATE TABLE Customers (CustomerID TEXT); CREATE TABLE Orders (OrderID INTEGER);"
                  "CREATE TABLE [Order Details] (OrderID INTEGER); CREATE TABLE Products (ProductID INTEGER);"
                  "CREATE TABLE Employees (EmployeeID INTEGER);"),
       kHeaderTemplate, "NWind.sqlite is not a Northwind database: the table Shippers is missing."},
      {"a damaged Access file", std::string("\0\1\0\0Standard Jet DB\0", 20) + std::string(4096, '\0'),
       kHeaderTemplate,
       zortf::AccessImportAvailable()
           ? "cannot open Access database NWind.sqlite: it is not a readable Access database"
           : "cannot open Access database NWind.sqlite: this build of the application reads no Access files "
             "(it was built without mdbtools)"},
      {"a template that is not RTF", "", "Dear customer,\nplease find your invoice attached.\n",
       "Template is not RTF file."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CurrentDir dir;
    TForm1 form;
    std::vector<std::string> messages;
    form.ShowMessage = [&](const QString& m) { messages.push_back(m.toStdString()); };
    if (c.database.empty()) std::filesystem::copy_file(ZORTF_SAMPLE_DATABASE, dir / "NWind.sqlite");
    else WriteFile(dir / "NWind.sqlite", c.database);
    WriteFile(dir / "NW_Invoice_2.rtf", c.templ);
    form.show();

    QTest::mouseClick(&form.Button1, Qt::LeftButton);
    if (form.Button2.isEnabled()) QTest::mouseClick(&form.Button2, Qt::LeftButton);
    EXPECT_EQ(messages, std::vector<std::string>{c.message});
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(form.DataSource1.Frozen());

    std::filesystem::remove(dir / "NWind.sqlite");
    std::filesystem::copy_file(ZORTF_SAMPLE_DATABASE, dir / "NWind.sqlite");
    WriteFile(dir / "NW_Invoice_2.rtf", kHeaderTemplate);
    QTest::mouseClick(&form.Button1, Qt::LeftButton);
    QTest::mouseClick(&form.Button2, Qt::LeftButton);
    EXPECT_EQ(messages.size(), 1u) << messages.back();
    EXPECT_TRUE(std::filesystem::exists(dir / "ZO_RTF_NW_Invoice_2_10262.doc"));
  }
}

TEST_F(InvoiceWindow, ABadDatabaseChosenLaterLeavesTheConnectionInUse) {
  ConnectToSample();
  PickOrder("BRELO", "10259");
  std::string bad = dir_ / "broken.sqlite";
  WriteFile(bad, std::string(4096, 'x'));
  EXPECT_FALSE(form_->RunHandler([&] { form_->Connect(QString::fromStdString(bad)); }));
  EXPECT_EQ(messages_, (std::vector<std::string>{"cannot open database " + bad + ": file is not a database"}));
  EXPECT_EQ(form_->windowTitle(), "NWind.sqlite");
  EXPECT_TRUE(form_->Button2.isEnabled());
  EXPECT_EQ(Cell(form_->Orders_Source, form_->Orders_Source.CurrentRow(), "OrderID"), "10259");
}

TEST_F(InvoiceWindow, ConnectingAgainClosesTheReportData) {
  ConnectToSample();
  PutTemplate();
  PickOrder("BRELO", "10248");
  Click(form_->Button2);
  ASSERT_EQ(form_->DataSource2.rowCount(), 3);
  Click(form_->Button1);
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(form_->DataSource1.rowCount(), 0);
  EXPECT_EQ(form_->DataSource2.rowCount(), 0);
  EXPECT_FALSE(form_->Qr.Active());
  EXPECT_EQ(form_->Customers_Source.CurrentRow(), 0);
  EXPECT_EQ(ColumnTexts(form_->Orders_Source, "OrderID"), (std::vector<std::string>{"10262"}));
}

TEST_F(InvoiceWindow, ExitClosesTheQueriesAndTheWindow) {
  ConnectToSample();
  PutTemplate();
  PickOrder("BRELO", "10248");
  Click(form_->Button2);
  Click(form_->Button3);
  EXPECT_FALSE(form_->isVisible());
  EXPECT_FALSE(form_->Qr.Active());
  EXPECT_FALSE(form_->Qr2.Active());
  EXPECT_EQ(form_->DataSource2.rowCount(), 0);
}

TEST_F(InvoiceWindow, SelectOrderFindsTheCustomerAndTheOrder) {
  ConnectToSample();
  form_->SelectOrder(10314);
  EXPECT_EQ(Cell(form_->Customers_Source, form_->Customers_Source.CurrentRow(), "CustomerID"), "WARTA");
  EXPECT_EQ(Cell(form_->Orders_Source, form_->Orders_Source.CurrentRow(), "OrderID"), "10314");
  EXPECT_EQ(form_->DBGrid2.currentIndex().row(), form_->Orders_Source.CurrentRow());
  EXPECT_THROW_MSG(form_->SelectOrder(99999), zortf::Exception, "There is no order 99999 in NWind.sqlite.");
}

}  // namespace
}  // namespace zortf_test
