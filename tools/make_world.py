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


def clip_x(points, limit, keep_below):
    """Sutherland-Hodgman against the vertical line x = limit."""
    inside = (lambda p: p[0] <= limit) if keep_below else (lambda p: p[0] >= limit)
    out = []
    prev = points[-1]
    for p in points:
        if inside(p) != inside(prev):
            t = (limit - prev[0]) / (p[0] - prev[0])
            out.append((limit, prev[1] + (p[1] - prev[1]) * t))
        if inside(p):
            out.append(p)
        prev = p
    return out


def split_at_date_line(points, period):
    """A ring that crosses the date line (a step of more than half the world) becomes one ring per
    side, each within the map. One that goes round a pole (Antarctica) is closed along the pole
    first. The map is flat; drawn as it comes, such a ring would be a band across the world."""
    def step(a, b):
        d = b - a
        if d > period / 2:
            return d - period
        if d < -period / 2:
            return d + period
        return d

    if all(abs(b[0] - a[0]) <= period / 2 for a, b in zip(points, points[1:] + points[:1])):
        return [points]
    unwrapped = [points[0]]
    for a, b in zip(points, points[1:]):
        unwrapped.append((unwrapped[-1][0] + step(a[0], b[0]), b[1]))
    turn = unwrapped[-1][0] + step(points[-1][0], points[0][0]) - unwrapped[0][0]
    if turn != 0:
        pole = 0 if sum(y for _, y in points) / len(points) < period / 2 else period
        end = unwrapped[0][0] + turn
        unwrapped += [(end, points[0][1]), (end, pole), (unwrapped[0][0], pole)]
    low = min(x for x, _ in unwrapped) // period
    high = max(x for x, _ in unwrapped) // period
    pieces = []
    for k in range(low, high + 1):
        piece = clip_x(clip_x(unwrapped, k * period, False), (k + 1) * period, True)
        piece = [(round(x - k * period), round(y)) for x, y in piece]
        piece = [p for i, p in enumerate(piece) if p != piece[i - 1]]
        if len(piece) >= 3:
            pieces.append(piece)
    return pieces


def land_rings(topology, arcs):
    period = round(360 / topology["transform"]["scale"][0])
    rings = []
    for geometry in topology["objects"]["land"]["geometries"]:
        for polygon in polygons(geometry):
            for ring in polygon:
                points = stitch(arcs, ring)
                if len(points) >= 3:
                    rings.extend(split_at_date_line(points, period))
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
