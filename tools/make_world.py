#!/usr/bin/env python3
"""Makes assets/map/world.bin, the land and country borders the map draws, from Natural Earth's
1:50m outlines as the npm package world-atlas ships them (TopoJSON, countries-50m.json).

Run once when the outlines are to change; needs npm (to fetch the package) and Python 3. The
program itself never fetches anything: the result is compiled in (map/world.qrc).

    python3 tools/make_world.py [countries-50m.json]

Layout of world.bin (little-endian):
    "PMQW", u32 version (1)
    f64 scale x, scale y, translate x, translate y   (degrees = q * scale + translate)
    u32 number of land rings, then each ring:    varint point count, points
    u32 number of border lines, then each line:  varint point count, points
Points are quantized positions (the TopoJSON grid, 0..99999 on both axes), each as the zigzag
varint of its difference to the previous point of the same ring or line (x, then y); the first
point of a ring or line is its difference to (0, 0). Rings are closed implicitly.
"""
import json
import os
import struct
import subprocess
import sys
import tarfile
import tempfile

PACKAGE = "world-atlas@2.0.2"
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "assets", "map", "world.bin")


def load_topology(path):
    if path:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run(["npm", "pack", PACKAGE, "--silent"], cwd=tmp, check=True,
                       stdout=subprocess.DEVNULL)
        tgz = next(n for n in os.listdir(tmp) if n.endswith(".tgz"))
        with tarfile.open(os.path.join(tmp, tgz)) as tar:
            return json.load(tar.extractfile("package/countries-50m.json"))


def decode_arcs(topology):
    arcs = []
    for arc in topology["arcs"]:
        x = y = 0
        points = []
        for dx, dy in arc:
            x += dx
            y += dy
            points.append((x, y))
        arcs.append(points)
    return arcs


def arc_points(arcs, index):
    return arcs[index] if index >= 0 else arcs[~index][::-1]


def polygons(geometry):
    if geometry["type"] == "Polygon":
        return [geometry["arcs"]]
    if geometry["type"] == "MultiPolygon":
        return geometry["arcs"]
    return []


def stitch(arcs, ring):
    points = []
    for index in ring:
        part = arc_points(arcs, index)
        points.extend(part if not points else part[1:])
    if len(points) > 1 and points[0] == points[-1]:
        points.pop()
    return points


def land_rings(topology, arcs):
    rings = []
    for geometry in topology["objects"]["land"]["geometries"]:
        for polygon in polygons(geometry):
            for ring in polygon:
                points = stitch(arcs, ring)
                if len(points) >= 3:
                    rings.append(points)
    return rings


def border_lines(topology, arcs):
    # A border is an arc that two countries share; arcs of one country alone are coastline,
    # which the land's own outline already draws.
    users = {}
    for number, geometry in enumerate(topology["objects"]["countries"]["geometries"]):
        for polygon in polygons(geometry):
            for ring in polygon:
                for index in ring:
                    users.setdefault(index if index >= 0 else ~index, set()).add(number)
    return [arcs[i] for i in sorted(users) if len(users[i]) >= 2 and len(arcs[i]) >= 2]


def varint(value):
    out = bytearray()
    while True:
        byte = value & 0x7F
        value >>= 7
        if value:
            out.append(byte | 0x80)
        else:
            out.append(byte)
            return bytes(out)


def zigzag(value):
    return (value << 1) if value >= 0 else ((-value << 1) - 1)


def encode_lines(lines):
    out = bytearray(struct.pack("<I", len(lines)))
    for points in lines:
        out += varint(len(points))
        px = py = 0
        for x, y in points:
            out += varint(zigzag(x - px)) + varint(zigzag(y - py))
            px, py = x, y
    return bytes(out)


def main():
    topology = load_topology(sys.argv[1] if len(sys.argv) > 1 else None)
    arcs = decode_arcs(topology)
    transform = topology["transform"]
    rings = land_rings(topology, arcs)
    borders = border_lines(topology, arcs)
    data = b"PMQW" + struct.pack("<I", 1)
    data += struct.pack("<4d", *transform["scale"], *transform["translate"])
    data += encode_lines(rings) + encode_lines(borders)
    with open(OUT, "wb") as f:
        f.write(data)
    print(f"{OUT}: {len(rings)} land rings, {len(borders)} border lines, {len(data)} bytes")


if __name__ == "__main__":
    main()
