#!/usr/bin/env python3
"""Writes the synthetic sample download examples/mydrive-account.gz and the small gzip fixtures of
tests/data. Every place and name in them is made up. Run again only to change them; the output is
committed."""
import gzip
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def favourite(name, ident, lon, lat, removed=False):
    return {"removed": removed,
            "favorite": {"id": ident, "name": name,
                         "location": {"longitude": lon, "latitude": lat}}}


def store_entry(name, lon, lat, removed=False):
    return {"removed": removed,
            "value": {"metadata": {"name": name},
                      "location": {"pointPosition": {"longitude": lon, "latitude": lat}}}}


def example_download():
    doc = {
        "favorites": {"favorites": [
            favourite("Bäckerei Morgenrot", "fav-0001", 13404954, 52520008),
            favourite("Café de la Gare", "fav-0002", 2352222, 48856614),
            favourite("Old address", "fav-0003", 8682127, 50110924, removed=True),
            favourite("Łódź Fabryczna", "fav-0004", 19466850, 51769850),
            favourite("Harbour Lighthouse", "fav-0005", -9139337, 38722252),
        ]},
        "stores": {
            "nav-favorites-root": {
                "a1b2c3d4-0001": store_entry("Zahnarzt Dr. Sommer", 11575490, 48137430),
                "a1b2c3d4-0002": store_entry("Gym", -3703790, 40416775, removed=True),
            },
            "nav-homes-root": {"home-7f3e": store_entry("Home", 6960279, 50937531)},
            "nav-works-root": {"work-19ac": store_entry("Office", 4895168, 52370216)},
        },
    }
    text = json.dumps(doc, ensure_ascii=False, indent=1)
    # The service writes the itineraries object with a stray comma and unquoted member names.
    text = text[:-1] + ',\n "trips": {, "itineraries": [], activeItinerary: null}\n}\n'
    return text.encode("utf-8")


def write_gzip(path, data):
    with open(path, "wb") as f:
        with gzip.GzipFile(filename="", mode="wb", fileobj=f, mtime=0) as z:
            z.write(data)


def main():
    write_gzip(os.path.join(ROOT, "examples", "mydrive-account.gz"), example_download())
    small = json.dumps({"favorites": {"favorites": [favourite("Zipped", "z1", 100, -200)]}}).encode()
    write_gzip(os.path.join(ROOT, "tests", "data", "small-download.gz"), small)
    big = json.dumps({"favorites": {"favorites": [favourite(f"P{i}", f"id{i}", i * 10, i * 20)
                                                  for i in range(2000)]}}).encode()
    path = os.path.join(ROOT, "tests", "data", "cut-short-download.gz")
    write_gzip(path, big)
    with open(path, "rb") as f:
        data = f.read()
    with open(path, "wb") as f:
        f.write(data[: len(data) // 2])


if __name__ == "__main__":
    main()
