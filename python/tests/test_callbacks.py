"""Python called while a report runs: the application's functions, the scan events and a dataset
read from a generator as the template scans it."""

import datetime

import pytest

import zortf


def render_text(tmp_path, template, **kwargs):
    (tmp_path / "t.rtf").write_bytes(template)
    zortf.render(tmp_path / "t.rtf", tmp_path / "out.rtf", **kwargs)
    return (tmp_path / "out.rtf").read_bytes()


LINES = [{"Item": "bolt", "Net": 10.0, "Qty": 4, "Day": datetime.date(2024, 3, 31)},
         {"Item": "nut", "Net": 2.5, "Qty": 0, "Day": datetime.date(2024, 4, 1)}]


def test_a_function_of_the_application_is_called_from_a_tag(tmp_path):
    calls = []

    def vat(amount, rate=0.2):
        calls.append((amount, rate))
        return round(amount * rate, 2)

    document = render_text(tmp_path, rb"{\rtf1 \\SCAN(L)\\\\L:Item\\ \\FFIX(VAT(L:Net),2)\\ \\VAT(L:Net, 0.1)\\;"
                                     rb"\\ENDSCAN\\}",
                           datasets={"L": LINES}, functions={"VAT": vat})
    assert document == (b"{\\rtf1 \\lang0 bolt \\lang0 2.00 \\lang0 1;"
                        b"\\lang0 nut \\lang0 0.50 \\lang0 0.25;}")
    assert calls == [(10.0, 0.2), (10.0, 0.1), (2.5, 0.2), (2.5, 0.1)]


def test_arguments_come_as_python_values_and_results_go_back(tmp_path):
    seen = []
    functions = {
        "KINDS": lambda *args: seen.append(args) or " ".join(type(a).__name__ for a in args),
        "BOLD": zortf.Function(lambda text: r"{\b " + text + "}", result="rtf"),
        "NOTE": zortf.Function(lambda text: seen.append(("noted", text)), result="none"),
    }
    document = render_text(tmp_path, rb"{\rtf1 \\SCAN(L)\\\\KINDS(L:Item, L:Qty, L:Net, L:Day, 'x', 1.5, 2, Flag)\\"
                                     rb"\\ENDSCAN\\ \\BOLD('big')\\\\NOTE('done')\\}",
                           datasets={"L": LINES[:1]}, variables={"Flag": True}, functions=functions)
    assert document == b"{\\rtf1 \\lang0 str int float date str float int bool {\\b big}}"
    assert seen == [("bolt", 4, 10.0, datetime.date(2024, 3, 31), "x", 1.5, 2, True), ("noted", "done")]


def test_scan_events_see_each_record_and_may_end_the_block(tmp_path):
    seen = []

    def before(info):
        seen.append(("before", info.number, info.level, info.dataset))
        info.set_variable("Line", 0)

    def record(info):
        seen.append(("record", info.recno, info.record["Item"]))
        info.set_variable("Line", info.variable("Line") + 1)
        info.completed = info.record["Item"] == "nut"

    lines = LINES + [{"Item": "washer", "Net": 1.0, "Qty": 1, "Day": None}]
    document = render_text(tmp_path, rb"{\rtf1 \\SCAN(L)\\\\Line\\.\\L:Item\\ \\ENDSCAN\\}",
                           datasets={"L": lines}, variables={"Line": 0},
                           on_scan_before=before, on_scan_record=record,
                           on_scan_eof=lambda info: seen.append(("eof", info.number)))
    # The record event comes before each repetition; completed ends the block there, without the
    # end-of-data event.
    assert document == b"{\\rtf1 \\lang0 1.\\lang0 bolt }"
    assert seen == [("before", 1, 1, "L"), ("record", 1, "bolt"), ("record", 2, "nut")]


def test_a_generator_is_read_as_the_template_scans_it(tmp_path):
    pulled = []

    def lines():
        for n in range(1, 4):
            pulled.append(n)
            yield {"N": n, "Square": n * n}

    # Each record's function call sees how many records the generator has given by then.
    document = render_text(tmp_path, rb"{\rtf1 \\SCAN(G)\\\\G:N\\=\\G:Square\\ (\\PULLED()\\) \\ENDSCAN\\}",
                           datasets={"G": lines()}, functions={"PULLED": lambda: len(pulled)})
    assert document == (b"{\\rtf1 \\lang0 1=\\lang0 1 (\\lang0 1) \\lang0 2=\\lang0 4 (\\lang0 2) "
                        b"\\lang0 3=\\lang0 9 (\\lang0 3) }")


def test_a_generator_is_read_forward_only(tmp_path):
    records = ({"N": n} for n in range(3))
    with pytest.raises(zortf.ReportError) as failed:
        render_text(tmp_path, rb"{\rtf1 \\NEXT(G)\\\\PRIOR(G)\\}", datasets={"G": records})
    assert failed.value.message == "Dataset G is read forward only (an iterator): it cannot move back"
    assert failed.value.place.endswith("t.rtf:1:19 in tag \\PRIOR(G)\\")


# Each row: the template, what raises, the message of the ReportError and the record.
FAILING_CALLBACKS = [
    ("function", rb"{\rtf1 \\SCAN(L)\\\\CHECK(L:Qty)\\\\ENDSCAN\\}", {"functions": {"CHECK": lambda q: 1 / q}},
     "ZeroDivisionError: division by zero", "record 2 of L"),
    ("event", rb"{\rtf1 \\SCAN(L)\\\\L:Item\\\\ENDSCAN\\}",
     {"on_scan_record": lambda info: {}[info.record["Item"]] if info.recno == 2 else None},
     "KeyError: 'nut'", "record 2 of L"),
]


@pytest.mark.parametrize("name,template,kwargs,message,record", FAILING_CALLBACKS, ids=[c[0] for c in FAILING_CALLBACKS])
def test_an_exception_in_python_fails_the_run_as_its_cause(tmp_path, name, template, kwargs, message, record):
    with pytest.raises(zortf.ReportError) as failed:
        render_text(tmp_path, template, datasets={"L": LINES}, **kwargs)
    assert failed.value.message == message
    assert failed.value.record == record
    assert type(failed.value.__cause__).__name__ == message.split(":")[0]
    assert not (tmp_path / "out.rtf").exists()


def test_an_exception_in_a_generator_fails_the_run_as_its_cause(tmp_path):
    def lines():
        yield {"N": 1}
        raise RuntimeError("the feed broke")

    with pytest.raises(zortf.ReportError) as failed:
        render_text(tmp_path, rb"{\rtf1 \\SCAN(G)\\\\G:N\\ \\ENDSCAN\\}", datasets={"G": lines()})
    assert failed.value.message == "RuntimeError: the feed broke"
    assert isinstance(failed.value.__cause__, RuntimeError)
