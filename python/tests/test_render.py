"""render(): the document is byte for byte the one `zortf render` writes from the same data, and
a failure is the one the command reports, with its place and record."""

import datetime
import decimal
import json
import pickle

import pytest

import zortf
from conftest import run_zortf

PEOPLE_RTF = rb"""{\rtf1\ansi
\pard \\SCAN(People)\\\\People:Name\\ (\\People:City\\), \\People:Age\\\par
\\ENDSCAN\\}"""

PEOPLE = [{"Name": "Ann Ng", "City": "Portland, OR", "Age": 34}, {"Name": "Bob Li", "City": "Austin", "Age": 41}]


@pytest.fixture
def people_files(tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)
    (tmp_path / "people.rtf").write_bytes(PEOPLE_RTF)
    (tmp_path / "people.csv").write_text('Name,City,Age\nAnn Ng,"Portland, OR",34\nBob Li,Austin,41\n')
    (tmp_path / "people.json").write_text(json.dumps(PEOPLE))
    return tmp_path


# Each row: the datasets render() gets, and the data options of the command for the same data.
PEOPLE_CASES = [
    ("list", {"People": PEOPLE}, ["--json", "People=people.json"]),
    ("generator", {"People": (dict(p) for p in PEOPLE)}, ["--json", "People=people.json"]),
    ("csv", {"People": zortf.Csv("people.csv")}, ["--csv", "People=people.csv"]),
    ("json", {"People": zortf.Json("people.json")}, ["--json", "People=people.json"]),
]


@pytest.mark.parametrize("name,datasets,options", PEOPLE_CASES, ids=[c[0] for c in PEOPLE_CASES])
def test_people_as_the_command_writes_them(people_files, name, datasets, options):
    zortf.render("people.rtf", "out.rtf", datasets=datasets)
    status, document, _ = run_zortf("render", "people.rtf", "-o", "-", *options)
    assert status == 0
    assert (people_files / "out.rtf").read_bytes() == document
    assert document == (b"{\\rtf1\\ansi\n\\pard \\lang0 Ann Ng (\\lang0 Portland, OR), \\lang0 34\\par\n"
                        b"\\lang0 Bob Li (\\lang0 Austin), \\lang0 41\\par\n}")


def test_invoice_from_sqlite_as_the_command_writes_it(in_root, sample_db, tmp_path):
    params = {"OrderID": 10250}
    zortf.render("examples/NW_Invoice_2.rtf", tmp_path / "invoice.rtf", lang=1033, datasets={
        "Qr": zortf.Query(str(sample_db), (in_root / "examples/Qr.sql").read_text(), params),
        "Qr2": zortf.Query(str(sample_db), (in_root / "examples/Qr2.sql").read_text(), params, stream=True),
    })
    status, document, errors = run_zortf("render", "examples/NW_Invoice_2.rtf", "-o", "-", "--lang", "1033",
                                         "--db", sample_db, "--query", "Qr=@examples/Qr.sql",
                                         "--query", "Qr2=@examples/Qr2.sql", "--param", "OrderID=10250",
                                         "--stream", "Qr2", cwd=in_root)
    assert (status, errors) == (0, "")
    assert (tmp_path / "invoice.rtf").read_bytes() == document
    assert b"Maple Ridge Provisions" in document


def test_values_of_each_python_type(tmp_path):
    template = tmp_path / "types.rtf"
    template.write_bytes(rb"{\rtf1 \\SCAN(T)\\[\\T:I\\|\\T:F\\|\\T:D\\|\\T:S\\|\\T:B\\|\\FDTM(T:Day,'yyyy-mm-dd')\\|"
                         rb"\\FDTM(T:At,'hh:nn')\\|\\T:N\\]\\ENDSCAN\\ \\V\\ \\FFIX(X,1)\\ \\FDTM(Due,'d mmmm yyyy')\\}")
    rows = [{"I": 7, "F": 2.5, "D": decimal.Decimal("9.95"), "S": "Caf\u00e9", "B": True,
             "Day": datetime.date(2024, 3, 31), "At": datetime.datetime(2024, 3, 31, 14, 5), "N": None},
            {"I": None, "F": 3, "D": 1, "S": "", "B": False, "Day": None, "At": datetime.date(2024, 1, 2), "N": None}]
    zortf.render(template, tmp_path / "out.rtf", datasets={"T": rows},
                 variables={"V": "yes", "X": 12.25, "Due": datetime.date(2024, 12, 1)})
    assert (tmp_path / "out.rtf").read_bytes() == (
        b"{\\rtf1 [\\lang0 7|\\lang0 2.5|\\lang0 9.95|\\lang0 Caf\\'E9|\\lang0 True|\\lang0 2024-03-31|"
        b"\\lang0 14:05|\\lang0 ]"
        # None is an empty value, and a date of 0 days for FDTM
        b"[\\lang0 |\\lang0 3|\\lang0 1|\\lang0 |\\lang0 False|\\lang0 1899-12-30|\\lang0 00:00|\\lang0 ] "
        b"\\lang0 yes \\lang0 12.3 "
        b"\\lang0 1 December 2024}")


def test_a_value_of_another_type_is_refused(tmp_path):
    with pytest.raises(TypeError, match="dataset T, record 2, field A: a str among values of type int"):
        zortf.render(tmp_path / "t.rtf", tmp_path / "out.rtf", datasets={"T": [{"A": 1}, {"A": "x"}]})


BROKEN_RTF = rb"""{\rtf1\ansi
\pard \\SCAN(Lines)\\\\Lines:Item\\: \\FFIX(100/Lines:Qty,2)\\\par
\\ENDSCAN\\}"""


def test_failure_carries_the_commands_message_place_and_record(tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)
    (tmp_path / "broken.rtf").write_bytes(BROKEN_RTF)
    lines = [{"Item": "bolt", "Qty": 4}, {"Item": "nut", "Qty": 0}]
    (tmp_path / "lines.json").write_text(json.dumps(lines))
    with pytest.raises(zortf.ReportError) as failed:
        zortf.render("broken.rtf", "out.rtf", datasets={"Lines": lines})
    e = failed.value
    assert e.message == 'Division by zero. Operation "/", expression 100/Lines:Qty'
    assert e.place == "broken.rtf:2:38 in tag \\FFIX(100/Lines:Qty,2)\\"
    assert e.record == "record 2 of Lines"
    copy = pickle.loads(pickle.dumps(e))
    assert (copy.message, copy.place, copy.record, str(copy)) == (e.message, e.place, e.record, str(e))
    assert not (tmp_path / "out.rtf").exists()
    status, _, errors = run_zortf("render", "broken.rtf", "-o", "out.rtf", "--json", "Lines=lines.json", cwd=tmp_path)
    assert status == 1
    assert errors == "zortf: " + str(e) + "\n"


def test_data_that_cannot_be_read(tmp_path):
    with pytest.raises(zortf.DataError, match=r"^cannot read .*nothere.csv: No such file or directory$"):
        zortf.render(tmp_path / "t.rtf", tmp_path / "out.rtf", datasets={"P": zortf.Csv(str(tmp_path / "nothere.csv"))})
    with pytest.raises(ValueError, match="^unknown option fast; the options are wmf-compatible, "):
        zortf.render(tmp_path / "t.rtf", tmp_path / "out.rtf", options=["fast"])


MASTER_RTF = rb"""{\rtf1\ansi
\pard \\SCAN(C)\\\\C:CustomerID\\:\\SCAN(O), noeof\\ \\O:OrderID\\ (\\SCAN(L)\\\\L:Quantity\\ \\ENDSCAN\\)\\ENDSCAN\\\par
\\ENDSCAN\\}"""

MASTER_DOCUMENT = (b"{\\rtf1\\ansi\n\\pard \\lang0 ALFRE: \\lang0 10262 (\\lang0 6 \\lang0 30 \\lang0 2 )\\par\n"
                   b"\\lang0 FJORD: \\lang0 10264 (\\lang0 10 \\lang0 12 \\lang0 25 \\lang0 60 \\lang0 5 ) "
                   b"\\lang0 10304 (\\lang0 12 )\\par\n}")


def master_detail_cases(db):
    """Each row: the datasets of customers, their orders and each order's lines, as render() gets them."""
    customers = "SELECT CustomerID FROM Customers WHERE CustomerID IN ('ALFRE', 'FJORD') ORDER BY 1"
    orders = "SELECT OrderID FROM Orders WHERE CustomerID = :CustomerID ORDER BY OrderID"
    lines = "SELECT Quantity FROM [Order Details] WHERE OrderID = :OrderID ORDER BY ProductID"
    return {
        "queries bound to their masters": {
            "C": zortf.Query(db, customers), "O": zortf.Query(db, orders, master="C"),
            "L": zortf.Query(db, lines, master="O", stream=True)},
        "files linked by fields": {
            "C": zortf.Csv("customers.csv"),
            "O": zortf.Csv("orders.csv", master="C", link={"CustomerID": "CustomerID"}),
            "L": zortf.Json("lines.json", master="O", link={"OrderID": "OrderID"})},
        "lists linked to a query": {
            "C": [{"CustomerID": "ALFRE"}, {"CustomerID": "FJORD"}],
            "O": zortf.Query(db, "SELECT OrderID, CustomerID FROM Orders ORDER BY OrderID", master="C",
                             link={"CustomerID": "CustomerID"}),
            "L": zortf.Query(db, lines, master="O")},
    }


@pytest.mark.parametrize("case", ["queries bound to their masters", "files linked by fields", "lists linked to a query"])
def test_details_follow_their_masters(tmp_path, monkeypatch, sample_db, case):
    monkeypatch.chdir(tmp_path)
    (tmp_path / "master.rtf").write_bytes(MASTER_RTF)
    (tmp_path / "customers.csv").write_text("CustomerID\nALFRE\nFJORD\n")
    (tmp_path / "orders.csv").write_text("OrderID,CustomerID\n10262,ALFRE\n10264,FJORD\n10304,FJORD\n")
    (tmp_path / "lines.json").write_text(json.dumps(
        [{"OrderID": o, "Quantity": q} for o, q in
         [(10262, 6), (10262, 30), (10262, 2), (10264, 10), (10264, 12), (10264, 25), (10264, 60), (10264, 5),
          (10304, 12)]]))
    zortf.render("master.rtf", "out.rtf", datasets=master_detail_cases(str(sample_db))[case])
    assert (tmp_path / "out.rtf").read_bytes() == MASTER_DOCUMENT


def test_a_master_must_come_before_its_detail(tmp_path):
    with pytest.raises(ValueError, match="^dataset O: its master C must be one of the datasets given before it$"):
        zortf.render(tmp_path / "t.rtf", tmp_path / "out.rtf",
                     datasets={"O": zortf.Csv("orders.csv", master="C", link={"CustomerID": "CustomerID"})})
