"""Renders the invoice of every order of the Northwind database with Dask, one task per block of
orders, into one file per order named as `zortf batch -o 'OUT/Invoice_{OrderID}.rtf'` names them.

    PYTHONPATH=build/python python3 python/examples/dask_invoices.py --out out/invoices

By default the tasks run on a cluster of worker processes on this machine (LocalCluster). To run
them on a real cluster, start a scheduler (`dask-scheduler`) and workers (`dask-worker
tcp://HOST:8786`) on machines where `import zortf` works, and give the scheduler's address:

    python3 python/examples/dask_invoices.py --scheduler tcp://HOST:8786 --out /shared/invoices

Every worker then opens the database and the template by the names given here and writes into the
folder --out, so these must be paths that each worker reaches (a shared file system); a task could
instead render into memory and return the documents to this process.
"""

import argparse
import pathlib
import sqlite3
import time

from dask.distributed import Client, LocalCluster

ROOT = pathlib.Path(__file__).resolve().parents[2]


def render_block(orders, database, template, out_dir, header_sql, lines_sql):
    """A task: the invoices of `orders`, one render each; returns the files written."""
    import zortf  # on the worker

    written = []
    for order in orders:
        params = {"OrderID": order}
        output = pathlib.Path(out_dir) / f"Invoice_{order}.rtf"
        zortf.render(template, output, datasets={
            "Qr": zortf.Query(database, header_sql, params),
            "Qr2": zortf.Query(database, lines_sql, params),
        })
        written.append(str(output))
    return written


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--db", default=str(ROOT.parent / "shared" / "northwind" / "northwind.sqlite"),
                        help="the Northwind database (SQLite)")
    parser.add_argument("--out", default="out/invoices", help="the folder of the invoices; made when missing")
    parser.add_argument("--block", type=int, default=50, help="orders per task")
    parser.add_argument("--workers", type=int, default=2, help="worker processes of the local cluster")
    parser.add_argument("--scheduler", help="the address of a running scheduler, instead of a local cluster")
    args = parser.parse_args()

    database = str(pathlib.Path(args.db).resolve())
    template = str(ROOT / "examples" / "NW_Invoice_2.rtf")
    out_dir = pathlib.Path(args.out).resolve()
    out_dir.mkdir(parents=True, exist_ok=True)
    header_sql = (ROOT / "examples" / "Qr.sql").read_text()
    lines_sql = (ROOT / "examples" / "Qr2.sql").read_text()
    with sqlite3.connect(f"file:{database}?mode=ro", uri=True) as db:
        orders = [row[0] for row in db.execute("SELECT OrderID FROM Orders ORDER BY OrderID")]
    blocks = [orders[i:i + args.block] for i in range(0, len(orders), args.block)]

    start = time.monotonic()
    if args.scheduler:
        client = Client(args.scheduler)
        cluster = None
    else:
        # Each worker a process with one thread; the engine releases the GIL, so threads_per_worker
        # above 1 renders in parallel inside a worker as well.
        cluster = LocalCluster(n_workers=args.workers, threads_per_worker=1, dashboard_address=None)
        client = Client(cluster)
    try:
        futures = client.map(render_block, blocks, database=database, template=template, out_dir=str(out_dir),
                             header_sql=header_sql, lines_sql=lines_sql)
        written = sum(len(files) for files in client.gather(futures))
    finally:
        client.close()
        if cluster is not None:
            cluster.close()
    print(f"{written} invoices in {len(blocks)} tasks written to {out_dir} in {time.monotonic() - start:.1f} s")


if __name__ == "__main__":
    main()
