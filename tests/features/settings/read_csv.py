#!/usr/bin/env python3
# Reads an exported file as a spreadsheet would, with Python's csv module, and prints its
# rows as JSON: the test checks every column of every row.
import csv
import json
import sys

with open(sys.argv[1], newline="", encoding="utf-8-sig") as f:
    rows = list(csv.reader(f))
json.dump(rows, sys.stdout, ensure_ascii=False)
