"""check() gives the mistakes `zortf check` prints, inspect() the map of `zortf inspect --json`."""

import json

import pytest

import zortf
from conftest import run_zortf

MISTAKES_RTF = rb"""{\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}
\pard Total: \\1+FOOO(2)\\\par
Price: \\FFIX(Qr:Freight,x)\\\par
\\IF(Qr:Freight>10)\\ a \\ELSE\\ b \\ELSE\\ c \\ENDIF\\\par
Sum: \\(1+2\\\par
\\SCAN(Lines)\\ row \\ENDSCAN\\\par
}"""

TYPOS_RTF = rb"""{\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}
\pard Dear \\Qr:CompanyNmae\\, your order ships to \\Qr:ShipCity\\.\par
Freight: \\FFIX(ROUDN(Qr:Freight, 0), 2)\\ \\1 +\'a0 2\\\par
}"""

MAP_RTF = rb"""{\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}
\pard Invoice \\Qr:OrderID\\ for \\Qr:CompanyName\\\par
\\SCAN(Qr2), SUM(Qr2:ExtPrice, Total)\\\par
\\Qr2:ProductName\\ \\FFIX(Qr2:ExtPrice, 2)\\\par
\\IF(Qr2:Discount > 0)\\ discounted \\ENDIF\\\par
\\ENDSCAN\\\par
Total: \\FFIX(Total + Qr:Freight, 2)\\\par
}"""


@pytest.fixture
def templates(tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)
    for name, text in (("mistakes.rtf", MISTAKES_RTF), ("typos.rtf", TYPOS_RTF), ("map.rtf", MAP_RTF)):
        (tmp_path / name).write_bytes(text)
    return tmp_path


def test_check_finds_what_the_command_finds(templates, sample_db, root):
    problems = zortf.check("mistakes.rtf", datasets={"Qr": None})
    status, _, errors = run_zortf("check", "mistakes.rtf", "--dataset", "Qr", cwd=templates)
    assert status == 1
    assert "".join(str(p) + "\n" for p in problems) == errors
    assert [(p.line, p.column, p.message, p.hint, p.record) for p in problems[:2]] == [
        (2, 14, "Function not found: FOOO(2)", None, None),
        (3, 8, "Illegal use of format function Qr:Freight - cannot understand argument x", None, None)]
    assert len(problems) == 5


def test_check_with_data_names_the_fields_and_functions_meant(templates, sample_db, root):
    qr = (root / "examples" / "Qr.sql").read_text()
    problems = zortf.check("typos.rtf", datasets={"Qr": zortf.Query(str(sample_db), qr, {"OrderID": 10248})})
    assert [str(p) for p in problems] == [
        "typos.rtf:2:12: Dataset Qr has no field CompanyNmae (did you mean CompanyName?)",
        "typos.rtf:3:10: Function not found: ROUDN(Qr:Freight,0) (did you mean ROUND?)",
        "typos.rtf:3:44: Cannot process an expression: 1+\u00a02 error after 1 "
        "(the tag holds a non-breaking space; type a plain space)"]
    assert problems[0].hint == "did you mean CompanyName?"


def test_check_of_a_good_template_finds_nothing(root, sample_db, in_root):
    params = {"OrderID": 10248}
    assert zortf.check("examples/NW_Invoice_2.rtf", datasets={"Qr": None, "Qr2": None}) == []
    assert zortf.check("examples/NW_Invoice_2.rtf", datasets={
        "Qr": zortf.Query(str(sample_db), (root / "examples/Qr.sql").read_text(), params),
        "Qr2": zortf.Query(str(sample_db), (root / "examples/Qr2.sql").read_text(), params)}) == []


def test_inspect_gives_the_map_of_the_command(templates):
    status, out, _ = run_zortf("inspect", "map.rtf", "--json", cwd=templates)
    assert status == 0
    found = zortf.inspect("map.rtf")
    assert found == json.loads(out)
    assert found["datasets"] == {"Qr": ["OrderID", "CompanyName", "Freight"],
                                 "Qr2": ["ExtPrice", "ProductName", "Discount"]}
    assert found["tags"][2]["text"] == "SCAN(Qr2),SUM(Qr2:ExtPrice,Total)"
    assert found["variables"] == {"read": ["Total"], "written": ["Total"]}


def test_inspect_of_a_template_that_cannot_be_read(tmp_path):
    with pytest.raises(zortf.ReportError) as failed:
        zortf.inspect(tmp_path / "nothere.rtf")
    assert failed.value.message == f"Can't read file {tmp_path}/nothere.rtf"
    assert (failed.value.place, failed.value.record) == (None, None)
