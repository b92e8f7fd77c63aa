#!/usr/bin/env python3
"""Writes the inputs of the comparison into a folder: the invoice template for each engine (an RTF
template for zortf, a DOCX template per DOCX engine, all with the same content) and the data for
each number of lines (JSON for every engine, SQLite for zortf's streaming run).

    make_inputs.py FOLDER templates
    make_inputs.py FOLDER data N [--sqlite]

The data: header.json (an array with the one order the invoice is for) and lines-N.json (the order
lines); lines-N.sqlite holds the same lines in a table Lines. expected-N.txt holds the total as every
engine must print it, for the check after each run."""

import json
import os
import sqlite3
import sys
import zipfile
from xml.sax.saxutils import escape

HEADER = {
    "OrderID": 10248,
    "CompanyName": "Vins et alcools Chevalier",
    "Address": "59 rue de l'Abbaye",
    "City": "Reims",
}

PRODUCTS = ["Aged Manchego", "Sparkling Elderflower", "Comté 18 mois", "Roasted Hazelnut Spread",
            "Darjeeling First Flush"]


def line(i):
    """Line i: prices in whole cents, so that every engine's sum of the amounts rounds alike."""
    cents = i % 5000 + 100
    quantity = i % 60 + 1
    return {
        "ProductName": PRODUCTS[i % 5],
        "ProductID": i % 77 + 1,
        "UnitPrice": cents / 100,
        "Quantity": quantity,
        "ExtPrice": cents * quantity / 100,
    }


# --- templates -------------------------------------------------------------------------------------

RTF_TEMPLATE = r"""{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;}}
\pard\f0\fs28\b Invoice \\Qr:OrderID\\\b0\par
\pard\f0\fs20 \\Qr:CompanyName\\\par
\pard\f0\fs20 \\Qr:Address\\, \\Qr:City\\\par
\trowd\cellx3500\cellx4500\cellx6000\cellx7000\cellx8500
\pard\intbl\f0\fs20\b Product\cell ID\cell Unit price\cell Qty\cell Amount\cell\b0\row
\pard\f0\fs20 \\SCAN(Lines), SUM(Lines:ExtPrice,Total)\\\par
\trowd\cellx3500\cellx4500\cellx6000\cellx7000\cellx8500
\pard\intbl\f0\fs20 \\Lines:ProductName\\\cell \\Lines:ProductID\\\cell \\FFIX(Lines:UnitPrice,2)\\\cell \\Lines:Quantity\\\cell \\FFIX(Lines:ExtPrice,2)\\\cell\row
\pard\f0\fs20 \\ENDSCAN\\\par
\pard\f0\fs20\b Total \\FFIX(Total,2)\\\b0\par
}
"""

# The tags of each DOCX engine: the header's fields, the cells of the repeated row, the total, and
# the rows that open and close the repetition where the engine wants them in rows of their own.
# docxtemplater and easy-template-x repeat a row whose first cell opens the loop and whose last cell
# closes it. The numbers with two decimals: "| fixed:2", a filter of docxtemplater's expression
# parser (its documented way to format a value in the template); "|2" in the other two, read by a
# hand-written parser hook (docxtemplater) or scope resolver (easy-template-x) in peer.mjs.
def braces(fixed2):
    return {
        "order": "{OrderID}", "company": "{CompanyName}", "address": "{Address}", "city": "{City}",
        "cells": ["{#Lines}{ProductName}", "{ProductID}", "{UnitPrice%s}" % fixed2, "{Quantity}",
                  "{ExtPrice%s}{/Lines}" % fixed2],
        "total": "{Total%s}" % fixed2, "open": None, "close": None,
    }


DOCX_TEMPLATES = {
    "docxtemplater": braces(" | fixed:2"),
    "docxtemplater-plain": braces("|2"),
    "easy-template-x": braces("|2"),
    # docx-templates runs JavaScript in its tags; FOR and END-FOR stand in rows of their own.
    "docx-templates": {
        "order": "+++INS OrderID+++", "company": "+++INS CompanyName+++", "address": "+++INS Address+++",
        "city": "+++INS City+++",
        "cells": ["+++INS $l.ProductName+++", "+++INS $l.ProductID+++", "+++INS $l.UnitPrice.toFixed(2)+++",
                  "+++INS $l.Quantity+++", "+++INS $l.ExtPrice.toFixed(2)+++"],
        "total": "+++INS Total.toFixed(2)+++", "open": "+++FOR l IN Lines+++", "close": "+++END-FOR l+++",
    },
}

W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"'
WIDTHS = [3500, 1000, 1500, 1000, 1500]


def run(text, bold=False):
    props = "<w:rPr><w:b/></w:rPr>" if bold else ""
    return f'<w:r>{props}<w:t xml:space="preserve">{escape(text)}</w:t></w:r>'


def paragraph(*runs):
    return "<w:p>" + "".join(runs) + "</w:p>"


def row(cells, bold=False):
    out = "<w:tr>"
    for width, text in zip(WIDTHS, cells):
        out += f'<w:tc><w:tcPr><w:tcW w:w="{width}" w:type="dxa"/></w:tcPr>{paragraph(run(text, bold))}</w:tc>'
    return out + "</w:tr>"


def document_xml(t):
    rows = [row(["Product", "ID", "Unit price", "Qty", "Amount"], bold=True)]
    if t["open"]:
        rows.append(row([t["open"], "", "", "", ""]))
    rows.append(row(t["cells"]))
    if t["close"]:
        rows.append(row([t["close"], "", "", "", ""]))
    grid = "".join(f'<w:gridCol w:w="{w}"/>' for w in WIDTHS)
    body = (paragraph(run("Invoice ", True), run(t["order"], True)) + paragraph(run(t["company"])) +
            paragraph(run(t["address"]), run(", "), run(t["city"])) +
            f"<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr><w:tblGrid>{grid}</w:tblGrid>" +
            "".join(rows) + "</w:tbl>" + paragraph(run("Total ", True), run(t["total"], True)))
    return (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<w:document {W}><w:body>{body}'
            '<w:sectPr><w:pgSz w:w="11906" w:h="16838"/></w:sectPr></w:body></w:document>')


CONTENT_TYPES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">\
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>\
<Default Extension="xml" ContentType="application/xml"/>\
<Override PartName="/word/document.xml" \
ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>"""

PACKAGE_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">\
<Relationship Id="rId1" \
Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" \
Target="word/document.xml"/></Relationships>"""

DOCUMENT_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"></Relationships>"""


def write_templates(folder):
    with open(os.path.join(folder, "invoice.rtf"), "w", encoding="ascii", newline="\r\n") as f:
        f.write(RTF_TEMPLATE)
    for engine, tags in DOCX_TEMPLATES.items():
        with zipfile.ZipFile(os.path.join(folder, f"invoice-{engine}.docx"), "w", zipfile.ZIP_DEFLATED) as z:
            z.writestr("[Content_Types].xml", CONTENT_TYPES)
            z.writestr("_rels/.rels", PACKAGE_RELS)
            z.writestr("word/_rels/document.xml.rels", DOCUMENT_RELS)
            z.writestr("word/document.xml", document_xml(tags))


# --- data ------------------------------------------------------------------------------------------

def write_data(folder, n, with_sqlite):
    with open(os.path.join(folder, "header.json"), "w", encoding="utf-8") as f:
        json.dump([HEADER], f, ensure_ascii=False)
    total_cents = 0
    path = os.path.join(folder, f"lines-{n}.json")
    with open(path + ".part", "w", encoding="utf-8") as f:
        f.write("[\n")
        for i in range(n):
            row_ = line(i)
            total_cents += (i % 5000 + 100) * row_["Quantity"]
            f.write(("," if i else "") + json.dumps(row_, ensure_ascii=False) + "\n")
        f.write("]\n")
    os.replace(path + ".part", path)
    with open(os.path.join(folder, f"expected-{n}.txt"), "w") as f:
        f.write(f"{total_cents // 100}.{total_cents % 100:02d}\n")
    if with_sqlite:
        path = os.path.join(folder, f"lines-{n}.sqlite")
        if os.path.exists(path + ".part"):
            os.remove(path + ".part")
        db = sqlite3.connect(path + ".part")
        db.execute("CREATE TABLE Lines (ProductName TEXT, ProductID INTEGER, UnitPrice REAL, Quantity INTEGER, "
                   "ExtPrice REAL)")
        db.executemany("INSERT INTO Lines VALUES (?, ?, ?, ?, ?)",
                       (tuple(line(i).values()) for i in range(n)))
        db.commit()
        db.close()
        os.replace(path + ".part", path)


def main(argv):
    folder, what = argv[1], argv[2]
    os.makedirs(folder, exist_ok=True)
    if what == "templates":
        write_templates(folder)
    elif what == "data":
        write_data(folder, int(argv[3]), "--sqlite" in argv[4:])
    else:
        sys.exit(f"make_inputs.py: unknown step {what}")


if __name__ == "__main__":
    main(sys.argv)
