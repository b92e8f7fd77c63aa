"""Renders on several threads at once: the GIL is released while the engine works, and each run
has its own component and datasets, so the documents are those of one run at a time."""

import threading

import zortf

TEMPLATE = rb"""{\rtf1\ansi \\SCAN(Lines)\\\\Lines:Item\\ \\FFIX(TAX(Lines:Price),2)\\; \\ENDSCAN, SUM(Lines:Price,Total)\\= \\Total\\}"""


def render(tmp_path, n):
    # A generator and a function: each thread calls back into Python while the others run.
    lines = ({"Item": i, "Price": i * 1.5} for i in range(1, 200 + n))
    out = tmp_path / f"doc{n}-{threading.get_ident()}.rtf"
    zortf.render(tmp_path / "t.rtf", out, datasets={"Lines": lines}, functions={"TAX": lambda p: p * 0.2})
    return out.read_bytes()


def test_threads_make_the_documents_of_one_run_at_a_time(tmp_path):
    (tmp_path / "t.rtf").write_bytes(TEMPLATE)
    alone = [render(tmp_path, n) for n in range(8)]
    together = [[] for _ in range(8)]

    def work(n):
        together[n] = [render(tmp_path, n) for _ in range(5)]

    threads = [threading.Thread(target=work, args=(n,)) for n in range(8)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert together == [[document] * 5 for document in alone]
    assert len(set(alone)) == 8
    assert alone[0].endswith(b"= \\lang0 29850}")
