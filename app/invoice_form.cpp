#include "app/invoice_form.h"

#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QMessageBox>

#include "app/database_file.h"
#include "app/invoice_queries.h"
#include "app/locate.h"
#include "app/northwind_tables.h"
#include "app/qt_text.h"
#include "platform/files.h"

namespace zortf {

namespace {

const QString kCaption = QStringLiteral("Invoice report");

// The options of the two grids the user picks from; the report grids keep the defaults.
constexpr std::initializer_list<TDBGridOption> kPickerGrid{
    TDBGridOption::dgTitles,    TDBGridOption::dgIndicator,           TDBGridOption::dgColumnResize,
    TDBGridOption::dgColLines,  TDBGridOption::dgRowLines,            TDBGridOption::dgTabs,
    TDBGridOption::dgRowSelect, TDBGridOption::dgAlwaysShowSelection, TDBGridOption::dgTitleClick,
    TDBGridOption::dgTitleHotTrack};
constexpr std::initializer_list<TDBGridOption> kDefaultGrid{
    TDBGridOption::dgTitles, TDBGridOption::dgIndicator, TDBGridOption::dgColumnResize,
    TDBGridOption::dgColLines, TDBGridOption::dgRowLines, TDBGridOption::dgTabs,
    TDBGridOption::dgTitleClick, TDBGridOption::dgTitleHotTrack};

// The hourglass while a report is made.
class BusyCursor {
 public:
  BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

// The database file in the current directory: the SQLite sample first, then the Access file.
QString DatabaseInCurrentDirectory() {
  for (const char16_t* name : {u"NWind.sqlite", u"NWind.mdb"})
    if (FileExists(name)) return ToQString(name);
  return {};
}

}  // namespace

TForm1::TForm1()
    : Customers(u"Customers", cn, kCustomersSql),
      Orders(u"Orders", cn, kOrdersSql),
      Qr(u"Qr", cn, QrSql()),
      Qr2(u"Qr2", cn, Qr2Sql()),
      OrdersMasterLink(Customers, u"CustomerID", Orders),
      DBDialog(QStringLiteral("NWind.mdb"), QStringLiteral("Northwind database (*.sqlite *.mdb);;sqlite (*.sqlite);;mdb (*.mdb)"),
               QStringLiteral("Where is Nwind.mdb?")),
      RTFDialog(QStringLiteral("NW_Invoice_2.rtf"), QStringLiteral("RTF (*.rtf)"),
                QStringLiteral("Where is QuickStart_template.rtf ?")),
      DBGrid1(this, Customers_Source, kPickerGrid),
      Button1(QStringLiteral("Connect to database"), this),
      Label1(this),
      Button2(QStringLiteral("Make RTF"), this),
      Button3(QStringLiteral("Exit"), this),
      DBGrid2(this, Orders_Source, kPickerGrid),
      Label2(this),
      DBGrid3(this, DataSource1, kDefaultGrid),
      Label3(this),
      Label4(this),
      DBGrid4(this, DataSource2, kDefaultGrid) {
  ShowMessage = [this](const QString& message) { QMessageBox::critical(this, kCaption, message); };

  setWindowTitle(kCaption);
  resize(642, 584);
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(11);
  setFont(font);

  Place(DBGrid1, 16, 24, 441, 129);
  Place(Button1, 472, 24, 145, 25);
  Place(Label1, 16, 8, QStringLiteral("Select Customer"));
  Place(Button2, 472, 64, 145, 25);
  Button2.setEnabled(false);
  Place(Button3, 472, 288, 145, 25);
  Place(DBGrid2, 16, 187, 433, 126);
  Place(Label2, 16, 168, QStringLiteral("Select order"));
  Place(DBGrid3, 16, 338, 593, 71);
  Place(Label3, 16, 319, QStringLiteral("Report data Qr"));
  Place(Label4, 16, 423, QStringLiteral("Report data Qr2"));
  Place(DBGrid4, 16, 442, 593, 127);

  ZoRTF1.SetName(u"ZoRTF1");
  ZoRTF1.SetInFile(u"NW_Invoice_2.rtf");
  ZoRTF1.SetOutFile(u"ZO_RTF_NW_Invoice.doc");
  ZoRTF1.SetTrueValue(u"True");
  ZoRTF1.SetFalseValue(u"False");
  ZoRTF1.SetUnicodeByDefault(false);
  ZoRTF1.SetCharset(1);
  ZoRTF1.SetLang(1033);
  ZoRTF1.SetOptions(TZoRTFOptions{zoGraphicsBinary, zoDotAsColon});
  ZoRTF1.SetDisableControls(true);

  Bind(Customers, Customers_Source);
  Bind(Orders, Orders_Source);
  Bind(Qr, DataSource1);
  Bind(Qr2, DataSource2);

  connect(&Button1, &QPushButton::clicked, this, [this] { RunHandler([this] { Button1Click(); }); });
  connect(&Button2, &QPushButton::clicked, this, [this] { RunHandler([this] { Button2Click(); }); });
  connect(&Button3, &QPushButton::clicked, this, [this] { RunHandler([this] { Button3Click(); }); });
  connect(&DBGrid1, &TDBGrid::RowChosen, this,
          [this](int row) { RunHandler([this, row] { Customers_Source.MoveToRow(row); }); });
  connect(&DBGrid2, &TDBGrid::RowChosen, this,
          [this](int row) { RunHandler([this, row] { Orders_Source.MoveToRow(row); }); });
  connect(&DBGrid3, &TDBGrid::RowChosen, this,
          [this](int row) { RunHandler([this, row] { DataSource1.MoveToRow(row); }); });
  connect(&DBGrid4, &TDBGrid::RowChosen, this,
          [this](int row) { RunHandler([this, row] { DataSource2.MoveToRow(row); }); });
}

TForm1::~TForm1() = default;

void TForm1::Button1Click() {
  QString name = DatabaseInCurrentDirectory();
  if (name.isEmpty()) {
    if (!DBDialog.Execute(this)) return;
    name = DBDialog.FileName();
  }
  Connect(name);
}

void TForm1::Connect(const QString& fileName) {
  String file = FromQString(fileName);
  std::unique_ptr<TSQLiteDatabase> db = OpenDatabaseFile(file);
  RequireNorthwindTables(*db, file);
  Button2.setEnabled(false);
  cn.Open(std::move(db));
  dbname = fileName;
  setWindowTitle(dbname);
  Customers.Open();
  Orders.Open();
  Button2.setEnabled(true);
}

void TForm1::Button2Click() {
  if (!FileExists(ZoRTF1.InFile())) {
    if (!RTFDialog.Execute(this)) return;
    ZoRTF1.SetInFile(FromQString(RTFDialog.FileName()));
  }
  BusyCursor busy;
  const TField& orderId = CurrentOrderID();
  int64_t order = orderId.AsInteger();
  String orderText = orderId.AsString();
  Qr.Close();
  Qr.SetParam(u"OrderID", order);
  Qr.Open();
  Qr2.Close();
  Qr2.SetParam(u"OrderID", order);
  Qr2.Open();
  ZoRTF1.SetOutFile(u"ZO_RTF_NW_Invoice_2_" + orderText + u".doc");
  try {
    ZoRTF1.ExecuteOpen(TDataSetArray{Qr.DataSet(), Qr2.DataSet()}, 5);
  } catch (const EIOError& e) {
    // A failed run leaves no invoice; one that only could not be opened is there to be opened by
    // hand, so the message says where.
    if (!FileExists(ZoRTF1.OutFile())) throw;
    throw EIOError(e.Message() + u" The invoice was written to " +
                   FromQString(QFileInfo(ToQString(ZoRTF1.OutFile())).absoluteFilePath()) + u".");
  }
}

void TForm1::Button3Click() {
  Qr.Close();
  Qr2.Close();
  close();
}

void TForm1::SelectOrder(int64_t orderId) {
  auto noOrder = [&] {
    return Exception(u"There is no order " + IntToStr(orderId) + u" in " + FromQString(dbname) + u".");
  };
  TSQLiteQuery owner(u"OrderCustomer", cn.Database(), "SELECT CustomerID FROM Orders WHERE OrderID = :OrderID",
                     TQueryParams{{u"OrderID", orderId}});
  if (owner.IsEmpty()) throw noOrder();
  if (!Customers.Active() || !Locate(*Customers.DataSet(), u"CustomerID", owner.Fields(0)->AsString()))
    throw noOrder();
  if (!Orders.Active() || !Locate(*Orders.DataSet(), u"OrderID", IntToStr(orderId))) throw noOrder();
}

bool TForm1::RunHandler(const std::function<void()>& handler) {
  try {
    handler();
    return true;
  } catch (const Exception& e) {
    ShowMessage(ToQString(e.Message()));
  } catch (const std::exception& e) {
    ShowMessage(QString::fromLocal8Bit(e.what()));
  }
  return false;
}

void TForm1::Bind(TSQLDataSet& dataSet, TDataSetModel& source) {
  dataSet.AddListener([&dataSet, &source] { source.SetDataSet(dataSet.DataSet()); },
                      [&source] { source.SetDataSet(nullptr); });
}

void TForm1::Place(QWidget& w, int left, int top, int width, int height) { w.setGeometry(left, top, width, height); }

void TForm1::Place(QLabel& label, int left, int top, const QString& caption) {
  label.setText(caption);
  label.move(left, top);
  label.adjustSize();
}

const TField& TForm1::CurrentOrderID() const {
  TDataSet* orders = Orders.DataSet();
  if (!orders || orders->IsEmpty()) throw Exception(u"No order is selected.");
  return *orders->FieldByName(u"OrderID");
}

}  // namespace zortf
