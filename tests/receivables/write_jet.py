#!/usr/bin/env python3
"""A minimal Jet file (Access 2000: Jet 4, or Access 97: Jet 3) with one user table, for the import tests.

    write_jet.py [--jet3] OUT TABLE COLUMNS ROWS

COLUMNS: JSON list of [name, type] with type "text", "double" or "money";
ROWS: JSON list of rows, one value (or null) per column. Jet 4 text is UTF-16; Jet 3 text is
stored in the machine's code page, here CP936 (Chinese). Written from the file-format notes of
the mdbtools package: page 0 the header, page 1 the usage maps, page 2 the catalog's table
definition, page 3 its rows, page 4 the user table's definition, page 5 its rows (all rows fit
one page). Jet 4 pages are 4 KB, Jet 3 pages 2 KB.
"""
import json, struct, sys

TEXT, DOUBLE, MONEY, LONG, INT, OLE = 0x0A, 0x07, 0x05, 0x04, 0x03, 0x0B
FIXED = {DOUBLE: 8, MONEY: 8, LONG: 4, INT: 2}


class Jet4:
    page = 4096
    version = 1
    rows_at = 12                 # data page: number of rows, then the row offsets

    @staticmethod
    def text(s):
        return s.encode("utf-16-le")

    @staticmethod
    def header(b):
        return (struct.pack("<I", 0) + struct.pack("<I", 0) + struct.pack("<I", b["rows"]) + struct.pack("<I", 0)
                + b"\x01\x00\x00\x00" + struct.pack("<I", 0) + bytes(8))

    @staticmethod
    def column(t, num, var_no, fixed_off, size):
        is_fixed = t in FIXED
        return (bytes([t]) + bytes(4) + struct.pack("<HHH", num, 0 if is_fixed else var_no, num)
                + struct.pack("<HH", 0x409 if t == TEXT else 0, 0) + bytes([0x03 if is_fixed else 0x02, 0]) + bytes(4)
                + struct.pack("<HH", fixed_off if is_fixed else 0, size))

    @staticmethod
    def name(n):
        n = n.encode("utf-16-le")
        return struct.pack("<H", len(n)) + n

    count = staticmethod(lambda n: struct.pack("<H", n))     # numbers in a row: 2 bytes


class Jet3(Jet4):
    page = 2048
    version = 0
    rows_at = 8

    @staticmethod
    def text(s):
        return s.encode("cp936")

    @staticmethod
    def header(b):
        return struct.pack("<I", 0) + struct.pack("<I", b["rows"]) + struct.pack("<I", 0)

    @staticmethod
    def column(t, num, var_no, fixed_off, size):
        is_fixed = t in FIXED
        return (bytes([t]) + struct.pack("<HHH", num, 0 if is_fixed else var_no, num)
                + struct.pack("<HHH", 0x409 if t == TEXT else 0, 0, 0) + bytes([0x03 if is_fixed else 0x02])
                + struct.pack("<HH", fixed_off if is_fixed else 0, size))

    @staticmethod
    def name(n):
        n = n.encode("cp936")
        return bytes([len(n)]) + n

    count = staticmethod(lambda n: bytes([n]))                # numbers in a row: 1 byte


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


def header(jet):
    p = bytearray(jet.page)
    p[0:4] = b"\x00\x01\x00\x00"
    p[4:20] = b"Standard Jet DB\x00"
    struct.pack_into("<I", p, 0x14, jet.version)
    # database key at 0x3E stays 0: the pages are not encoded
    p[0x18:0x18 + 128] = rc4(struct.pack("<I", 0x6B39DAC7), p[0x18:0x18 + 128])   # the header's fixed key
    return p


def data_page(jet, rows, tdef_pg):
    """rows: list of bytes; stored from the end of the page backward."""
    p = bytearray(jet.page)
    p[0], p[1] = 0x01, 0x01
    struct.pack_into("<I", p, 4, tdef_pg)
    struct.pack_into("<H", p, jet.rows_at, len(rows))
    end = jet.page
    for i, r in enumerate(rows):
        start = end - len(r)
        p[start:end] = r
        struct.pack_into("<H", p, jet.rows_at + 2 + 2 * i, start)
        end = start
    struct.pack_into("<H", p, 2, end - (jet.rows_at + 2 + 2 * len(rows)))
    return p


def usage_map(*pages):
    bits = bytearray(8)
    for pg in pages:
        bits[pg // 8] |= 1 << (pg % 8)
    return b"\x00" + struct.pack("<I", 0) + bytes(bits)


def tdef(jet, columns, nrows, used, free, system=False):
    """columns: list of (name, type)."""
    nvar = sum(1 for _, t in columns if t not in FIXED)
    b = bytearray(jet.header({"rows": nrows}))
    b += bytes([0x53 if system else 0x4E])
    b += struct.pack("<HHH", len(columns), nvar, len(columns))
    b += struct.pack("<II", 0, 0) + struct.pack("<II", used, free)
    fixed_off, var_no = 0, 0
    for num, (name, t) in enumerate(columns):
        b += jet.column(t, num, var_no, fixed_off, FIXED.get(t, 510 if t == TEXT else 0))
        if t in FIXED:
            fixed_off += FIXED[t]
        else:
            var_no += 1
    for name, _ in columns:
        b += jet.name(name)
    p = bytearray(jet.page)
    p[0], p[1] = 0x02, 0x01
    p[8:8 + len(b)] = b
    struct.pack_into("<I", p, 8, len(b) + 8)
    struct.pack_into("<H", p, 2, jet.page - 8 - len(b))
    return p


def row(jet, columns, values):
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
            var.append(b"" if v is None else jet.text(str(v)))
    r = bytearray(jet.count(len(columns))) + fixed
    offsets = []
    for v in var:
        offsets.append(len(r))
        r += v
    eod = len(r)
    r += jet.count(eod)
    for o in reversed(offsets):
        r += jet.count(o)
    r += jet.count(len(var))
    r += nulls.to_bytes((len(columns) + 7) // 8, "little")
    return bytes(r)


def main():
    args = sys.argv[1:]
    jet = Jet4
    if args[0] == "--jet3":
        jet, args = Jet3, args[1:]
    out, table = args[0], args[1]
    kinds = {"text": TEXT, "double": DOUBLE, "money": MONEY}
    columns = [(n, kinds[t]) for n, t in json.loads(args[2])]
    rows = json.loads(args[3])
    catalog = [("Id", LONG), ("ParentId", LONG), ("Name", TEXT), ("Type", INT), ("Flags", LONG), ("LvProp", OLE)]
    pages = [header(jet),
             data_page(jet, [usage_map(3), usage_map(), usage_map(5), usage_map()], 0),
             tdef(jet, catalog, 1, (1 << 8) | 0, (1 << 8) | 1, system=True),
             data_page(jet, [row(jet, catalog, [4, 0, table, 1, 0, None])], 2),
             tdef(jet, columns, len(rows), (1 << 8) | 2, (1 << 8) | 3),
             data_page(jet, [row(jet, columns, r) for r in rows], 4)]
    with open(out, "wb") as f:
        for p in pages:
            f.write(p)


if __name__ == "__main__":
    main()
