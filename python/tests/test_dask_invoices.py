"""The example python/examples/dask_invoices.py makes the 830 invoices of the Northwind database on
a local Dask cluster, byte for byte those of `zortf batch`."""

import os
import subprocess
import sys

import pytest

from conftest import NORTHWIND, ROOT, run_zortf


@pytest.mark.skipif(not NORTHWIND.exists(), reason=f"no {NORTHWIND} (../shared is not beside the project)")
def test_dask_makes_the_invoices_of_zortf_batch(tmp_path):
    example = ROOT / "python" / "examples" / "dask_invoices.py"
    done = subprocess.run([sys.executable, str(example), "--db", str(NORTHWIND), "--out", str(tmp_path / "dask")],
                          capture_output=True, text=True, env=os.environ, timeout=600)
    assert done.returncode == 0, done.stderr
    assert done.stdout.startswith(f"830 invoices in 17 tasks written to {tmp_path / 'dask'} in ")

    (tmp_path / "batch").mkdir()
    status, out, errors = run_zortf("batch", "examples/NW_Invoice_2.rtf", "--db", NORTHWIND,
                                    "--each", "SELECT OrderID FROM Orders",
                                    "-o", str(tmp_path / "batch" / "Invoice_{OrderID}.rtf"),
                                    "--query", "Qr=@examples/Qr.sql", "--query", "Qr2=@examples/Qr2.sql", "-j", "2",
                                    cwd=ROOT)
    assert (status, errors) == (0, "")
    assert out.startswith(b"830 documents written, 0 failed")
    made = sorted(p.name for p in (tmp_path / "dask").iterdir())
    assert made == sorted(p.name for p in (tmp_path / "batch").iterdir())
    assert len(made) == 830
    different = [name for name in made
                 if (tmp_path / "dask" / name).read_bytes() != (tmp_path / "batch" / name).read_bytes()]
    assert different == []
