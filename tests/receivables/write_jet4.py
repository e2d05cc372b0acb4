#!/usr/bin/env python3
"""A minimal Jet 4 (Access 2000) file with one user table, for the import tests.

    write_jet4.py OUT TABLE COLUMNS ROWS

COLUMNS: JSON list of [name, type] with type "text", "double" or "money";
ROWS: JSON list of rows, one value (or null) per column. Written from the
file-format notes of the mdbtools package: 4 KB pages; page 0 the header,
page 1 the usage maps, page 2 the catalog's table definition, page 3 its rows,
page 4 the user table's definition, page 5 its rows (all rows fit one page).
"""
import json, struct, sys

PG = 4096
TEXT, DOUBLE, MONEY, LONG, INT, OLE = 0x0A, 0x07, 0x05, 0x04, 0x03, 0x0B
FIXED = {DOUBLE: 8, MONEY: 8, LONG: 4, INT: 2}


def rc4(key, data):
    s, j = list(range(256)), 0
    for i in range(256):
        j = (j + s[i] + key[i % len(key)]) % 256
        s[i], s[j] = s[j], s[i]
    out, i, j = bytearray(), 0, 0
    for b in data:
        i = (i + 1) % 256
        j = (j + s[i]) % 256
        s[i], s[j] = s[j], s[i]
        out.append(b ^ s[(s[i] + s[j]) % 256])
    return out


def header():
    p = bytearray(PG)
    p[0:4] = b"\x00\x01\x00\x00"
    p[4:20] = b"Standard Jet DB\x00"
    struct.pack_into("<I", p, 0x14, 1)            # Jet 4
    # database key at 0x3E stays 0: the pages are not encoded
    p[0x18:0x18 + 128] = rc4(struct.pack("<I", 0x6B39DAC7), p[0x18:0x18 + 128])   # the header's fixed key
    return p


def data_page(rows, tdef_pg):
    """rows: list of bytes; stored from the end of the page backward."""
    p = bytearray(PG)
    p[0], p[1] = 0x01, 0x01
    struct.pack_into("<I", p, 4, tdef_pg)
    struct.pack_into("<H", p, 12, len(rows))
    end = PG
    for i, r in enumerate(rows):
        start = end - len(r)
        p[start:end] = r
        struct.pack_into("<H", p, 14 + 2 * i, start)
        end = start
    struct.pack_into("<H", p, 2, end - (14 + 2 * len(rows)))
    return p


def usage_map(*pages):
    bits = bytearray(8)
    for pg in pages:
        bits[pg // 8] |= 1 << (pg % 8)
    return b"\x00" + struct.pack("<I", 0) + bytes(bits)


def tdef(columns, nrows, used, free, system=False):
    """columns: list of (name, type)."""
    nvar = sum(1 for _, t in columns if t not in FIXED)
    b = bytearray()
    b += struct.pack("<I", 0) + struct.pack("<I", 0) + struct.pack("<I", nrows) + struct.pack("<I", 0)
    b += b"\x01\x00\x00\x00" + struct.pack("<I", 0) + bytes(8)
    b += bytes([0x53 if system else 0x4E])
    b += struct.pack("<HHH", len(columns), nvar, len(columns))
    b += struct.pack("<II", 0, 0) + struct.pack("<II", used, free)
    fixed_off, var_no = 0, 0
    for num, (name, t) in enumerate(columns):
        is_fixed = t in FIXED
        b += bytes([t]) + bytes(4) + struct.pack("<HHH", num, 0 if is_fixed else var_no, num)
        b += struct.pack("<HH", 0x409 if t == TEXT else 0, 0)
        b += bytes([0x03 if is_fixed else 0x02, 0]) + bytes(4)
        b += struct.pack("<HH", fixed_off if is_fixed else 0, FIXED.get(t, 510 if t == TEXT else 0))
        if is_fixed:
            fixed_off += FIXED[t]
        else:
            var_no += 1
    for name, _ in columns:
        n = name.encode("utf-16-le")
        b += struct.pack("<H", len(n)) + n
    p = bytearray(PG)
    p[0], p[1] = 0x02, 0x01
    p[8:8 + len(b)] = b
    struct.pack_into("<I", p, 8, len(b) + 8)
    struct.pack_into("<H", p, 2, PG - 8 - len(b))
    return p


def row(columns, values):
    fixed, var, nulls = bytearray(), [], 0
    for i, ((_, t), v) in enumerate(zip(columns, values)):
        if v is not None:
            nulls |= 1 << i
        if t in FIXED:
            if t == DOUBLE:
                fixed += struct.pack("<d", float(v or 0))
            elif t == MONEY:
                fixed += struct.pack("<q", round(float(v or 0) * 10000))
            elif t == LONG:
                fixed += struct.pack("<i", int(v or 0))
            else:
                fixed += struct.pack("<h", int(v or 0))
        else:
            var.append(b"" if v is None else str(v).encode("utf-16-le"))
    r = bytearray(struct.pack("<H", len(columns))) + fixed
    offsets = []
    for v in var:
        offsets.append(len(r))
        r += v
    eod = len(r)
    r += struct.pack("<H", eod)
    for o in reversed(offsets):
        r += struct.pack("<H", o)
    r += struct.pack("<H", len(var))
    r += nulls.to_bytes((len(columns) + 7) // 8, "little")
    return bytes(r)


def main():
    out, table = sys.argv[1], sys.argv[2]
    kinds = {"text": TEXT, "double": DOUBLE, "money": MONEY}
    columns = [(n, kinds[t]) for n, t in json.loads(sys.argv[3])]
    rows = json.loads(sys.argv[4])
    catalog = [("Id", LONG), ("ParentId", LONG), ("Name", TEXT), ("Type", INT), ("Flags", LONG), ("LvProp", OLE)]
    pages = [header(),
             data_page([usage_map(3), usage_map(), usage_map(5), usage_map()], 0),
             tdef(catalog, 1, (1 << 8) | 0, (1 << 8) | 1, system=True),
             data_page([row(catalog, [4, 0, table, 1, 0, None])], 2),
             tdef(columns, len(rows), (1 << 8) | 2, (1 << 8) | 3),
             data_page([row(columns, r) for r in rows], 4)]
    with open(out, "wb") as f:
        for p in pages:
            f.write(p)


if __name__ == "__main__":
    main()
