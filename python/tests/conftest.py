"""What the tests of the module share: the project's folder, the zortf program of the same build,
the sample database, and a runner of zortf that returns what it printed."""

import os
import pathlib
import sqlite3
import subprocess

import pytest

# Numbers and dates as the command's examples show them, in this process and in the zortf it runs;
# set before the module first reads the locale.
os.environ["LC_ALL"] = "en_US.UTF-8"

ROOT = pathlib.Path(os.environ.get("ZORTF_SOURCE_DIR", pathlib.Path(__file__).resolve().parents[2]))
ZORTF = os.environ.get("ZORTF_EXE", str(ROOT / "build" / "zortf"))
# The shared files beside the project (../shared), or where ZORTF_SHARED_DIR says.
SHARED = pathlib.Path(os.environ.get("ZORTF_SHARED_DIR", ROOT.parent / "shared"))
NORTHWIND = SHARED / "northwind" / "northwind.sqlite"


@pytest.fixture(scope="session")
def root():
    return ROOT


@pytest.fixture(scope="session")
def sample_db(tmp_path_factory):
    """The sample database that scripts/demo.sh makes, from examples/northwind_sample.sql."""
    path = tmp_path_factory.mktemp("db") / "northwind_sample.sqlite"
    with sqlite3.connect(path) as db:
        db.executescript((ROOT / "examples" / "northwind_sample.sql").read_text(encoding="utf-8"))
    db.close()
    return path


@pytest.fixture
def in_root(monkeypatch):
    """The project's folder as the working folder: templates are named from there, as the command
    line examples name them."""
    monkeypatch.chdir(ROOT)
    return ROOT


def run_zortf(*args, cwd=None):
    """Runs zortf; returns (exit status, stdout bytes, stderr text)."""
    done = subprocess.run([ZORTF, *map(str, args)], capture_output=True, cwd=cwd)
    return done.returncode, done.stdout, done.stderr.decode("utf-8")
