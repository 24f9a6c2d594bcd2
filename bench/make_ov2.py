#!/usr/bin/env python3
"""Writes a synthetic OV2 file of COUNT POIs for the whole-command benchmarks: a third of them are
extended records with an identifier; names are code page 1252 with Western European letters, 5 to
40 bytes long; coordinates are spread over the globe.

    make_ov2.py PATH COUNT
"""
import struct, sys
path, count = sys.argv[1], int(sys.argv[2])
words = ["Bäckerei", "Tankstelle", "Café", "Hôtel", "Parkplatz", "Straße", "Müller", "Église",
         "Bahnhof", "Garçon", "Ñandú", "Smørrebrød", "Œuvre", "Zürich", "€-Shop"]
records = []
lo = [10**9, 10**9]; hi = [-10**9, -10**9]
for i in range(count):
    name = " ".join(words[(i * 7 + w * 3) % len(words)] for w in range(1 + i % 4))
    name = (name + " " + str(i))[:40].encode("cp1252")
    lon = (i * 7919) % 36000000 - 18000000
    lat = (i * 104729) % 17000000 - 8500000
    lo = [min(lo[0], lon), min(lo[1], lat)]; hi = [max(hi[0], lon), max(hi[1], lat)]
    if i % 3 == 0:
        ident = ("id-%06d" % i).encode()
        records.append(struct.pack("<BIii", 3, 16 + len(name) + len(ident), lon, lat) + name + b"\0" + ident + b"\0\0")
    else:
        records.append(struct.pack("<BIii", 2, 14 + len(name), lon, lat) + name + b"\0")
body = b"".join(records)
with open(path, "wb") as f:
    f.write(struct.pack("<BIiiii", 1, 21 + len(body), hi[0], hi[1], lo[0], lo[1]) + body)
