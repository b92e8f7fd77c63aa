"""The examples of docs/python.md, run in order in one folder, each compared with what the page
says it prints.

A block fenced as ```python is run, all of them in one namespace; the block after the marking
<!-- python-output --> is what the blocks since the last such block printed. The block after
<!-- python-file NAME --> is the file NAME of the folder. The folder also holds the project's
examples/ and the sample database out/northwind_sample.sqlite, and zortf is on the PATH."""

import contextlib
import io
import os
import re
import shutil

from conftest import ROOT, ZORTF

BLOCK = re.compile(r"(?:<!-- python-(file|output)\s*(\S*)\s*-->\n)?```(\w*)\n(.*?)^```$", re.M | re.S)


def page_steps(text):
    """The page's steps in order: ("file", name, text), ("run", code) and ("output", text)."""
    steps = []
    for m in BLOCK.finditer(text):
        marking, name, language, body = m.groups()
        if marking == "file":
            steps.append(("file", name, body))
        elif marking == "output":
            steps.append(("output", body))
        elif language == "python":
            steps.append(("run", body))
    return steps


def test_the_examples_print_what_the_page_shows(tmp_path, monkeypatch, sample_db):
    steps = page_steps((ROOT / "docs" / "python.md").read_text(encoding="utf-8"))
    assert [s[0] for s in steps].count("output") >= 1
    (tmp_path / "out").mkdir()
    shutil.copy(sample_db, tmp_path / "out" / "northwind_sample.sqlite")
    (tmp_path / "examples").symlink_to(ROOT / "examples")
    monkeypatch.chdir(tmp_path)
    monkeypatch.setenv("PATH", os.path.dirname(ZORTF) + os.pathsep + os.environ["PATH"])
    namespace = {"__name__": "__doc_example__"}
    printed = io.StringIO()
    for step in steps:
        if step[0] == "file":
            (tmp_path / step[1]).write_text(step[2], encoding="utf-8")
        elif step[0] == "run":
            with contextlib.redirect_stdout(printed):
                exec(compile(step[1], "docs/python.md", "exec"), namespace)
        else:
            assert printed.getvalue() == step[1]
            printed = io.StringIO()
    assert printed.getvalue() == ""
