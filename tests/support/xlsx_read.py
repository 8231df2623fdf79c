#!/usr/bin/python3
"""Reads the first sheet of an .xlsx file with the standard library only and prints JSON:
sheet names, cells (type, value, formula, bold, font size and colour, alignment, number
format), merged ranges, column widths and the row count. With --summary only the rows
1 to 10 and the last 5 carry their cells."""
import json
import re
import sys
import zipfile
import xml.etree.ElementTree as ET

NS = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}
BUILTIN = {0: "General", 1: "0", 2: "0.00", 3: "#,##0", 4: "#,##0.00", 14: "mm-dd-yy", 22: "m/d/yy h:mm"}


def text_of(node):
    return "".join(t.text or "" for t in node.iter("{%s}t" % NS["m"]))


def main():
    path = sys.argv[1]
    summary = "--summary" in sys.argv
    z = zipfile.ZipFile(path)
    book = ET.fromstring(z.read("xl/workbook.xml"))
    sheets = [s.get("name") for s in book.find("m:sheets", NS)]
    shared = []
    if "xl/sharedStrings.xml" in z.namelist():
        sst = ET.fromstring(z.read("xl/sharedStrings.xml"))
        shared = [text_of(si) for si in sst.findall("m:si", NS)]
    styles = ET.fromstring(z.read("xl/styles.xml"))
    numfmts = dict(BUILTIN)
    nf = styles.find("m:numFmts", NS)
    if nf is not None:
        for n in nf:
            numfmts[int(n.get("numFmtId"))] = n.get("formatCode")
    fonts = []
    for f in styles.find("m:fonts", NS):
        sz = f.find("m:sz", NS)
        col = f.find("m:color", NS)
        fonts.append({"bold": f.find("m:b", NS) is not None,
                      "size": float(sz.get("val")) if sz is not None else 11.0,
                      "color": (col.get("rgb") or "") if col is not None else ""})
    xfs = []
    for x in styles.find("m:cellXfs", NS):
        al = x.find("m:alignment", NS)
        font = fonts[int(x.get("fontId", "0"))]
        xfs.append({"bold": font["bold"], "size": font["size"], "color": font["color"],
                    "align": (al.get("horizontal") or "") if al is not None else "",
                    "numFmt": numfmts.get(int(x.get("numFmtId", "0")), "")})
    sheet = ET.fromstring(z.read("xl/worksheets/sheet1.xml"))
    rows = sheet.find("m:sheetData", NS)
    all_rows = list(rows)
    keep = set(range(len(all_rows))) if not summary else set(list(range(10)) + list(range(max(0, len(all_rows) - 5), len(all_rows))))
    cells = {}
    max_row = 0
    for i, row in enumerate(all_rows):
        max_row = max(max_row, int(row.get("r")))
        if i not in keep:
            continue
        for c in row:
            ref = c.get("r")
            t = c.get("t", "n")
            v = c.find("m:v", NS)
            f = c.find("m:f", NS)
            value = v.text if v is not None else None
            if t == "s" and value is not None:
                value = shared[int(value)]
            elif t == "inlineStr":
                value = text_of(c.find("m:is", NS))
            cell = dict(xfs[int(c.get("s", "0"))])
            cell.update({"type": t, "value": value, "formula": f.text if f is not None else ""})
            cells[ref] = cell
    merges = [m.get("ref") for m in sheet.iter("{%s}mergeCell" % NS["m"])]
    widths = {}
    cols = sheet.find("m:cols", NS)
    if cols is not None:
        for c in cols:
            for k in range(int(c.get("min")), int(c.get("max")) + 1):
                widths[str(k)] = float(c.get("width"))
    json.dump({"sheets": sheets, "cells": cells, "merges": merges, "widths": widths,
               "rows": len(all_rows), "maxRow": max_row}, sys.stdout)


if __name__ == "__main__":
    main()
