#!/usr/bin/env python3
"""Writes a large exchange file for the benchmark, straight from the record layouts.

  make-large-design.py many-polygons FILE   30 parts x 2000 polygons of 4 to 8 vertices
  make-large-design.py many-points FILE     5 parts of 1.5 M points each, a few polygons
"""
import random
import struct
import sys


def text(value):
    data = value.encode("cp1252")
    assert len(data) < 0xFF
    return bytes([len(data)]) + data


def word(value):
    return struct.pack("<H", value)


def int32(value):
    return struct.pack("<i", value)


def uint32(value):
    return struct.pack("<I", value)


def double(value):
    return struct.pack("<d", value)


POINT = struct.Struct("<Iddd")

# A texture slot with its defaults: rectangle, name, values, image size, values, flags.
SLOT = (struct.pack("<4i", 0, 0, 255, 255) + text("") + uint32(0) + word(0) + uint32(0) + struct.pack("<2i", 256, 256)
        + word(0) + word(0) * 3 + uint32(0) + word(0))


def polygon(indices):
    return b"".join([
        POINT.pack(0, 0.0, 0.0, 0.0),  # centre
        word(2), uint32(0x808080), uint32(0), double(0.0), uint32(0), uint32(1),
        int32(len(indices)), struct.pack("<%dI" % len(indices), *indices),
        uint32(0), double(0.0) * 7, SLOT, uint32(1), int32(0), uint32(0),
    ])


def part(number, name, points, polygons, out):
    out.write(b"".join([
        uint32(number), double(number * 1.5) + double(-0.25) + double(100.0) + double(0.0) * 3,
        int32(0) * 4, double(0.0), text(name), text(""), uint32(0), int32(0) * 9, word(0xF00F), uint32(0x808080),
        int32(0) * 3, text("Always"), int32(0) * 2, word(0) * 2,
        int32(len(points) // POINT.size),
    ]))
    out.write(points)
    out.write(int32(len(polygons)))
    for record in polygons:
        out.write(record)
    out.write(SLOT * 7 + int32(1))


def header_and_document(part_count, out):
    out.write(text("KWCAD") + int32(0) + int32(0))  # version 0.0: no scene items, no scene entries
    out.write(b"".join([
        word(7), text("42:30:00.0000"), text("41:30:00.0000"), text("-88:30:00.0000"), text("-86:30:00.0000"),
        int32(0), text("41:51:25.8498"), text("-87:36:30.3435"), double(181.66), word(32), int32(0),
        uint32(part_count), int32(1), int32(part_count),
    ]))


def point_block(count, rng):
    data = bytearray(POINT.size * count)
    for i in range(count):
        POINT.pack_into(data, POINT.size * i, i, rng.uniform(-500, 500), rng.uniform(-500, 500), rng.uniform(-50, 50))
    return bytes(data)


def many_polygons(out, rng):
    parts, polygons_per_part, point_count = 30, 2000, 4000
    header_and_document(parts, out)
    for number in range(parts):
        points = point_block(point_count, rng)
        polygons = [polygon([rng.randrange(point_count) for _ in range(rng.randint(4, 8))])
                    for _ in range(polygons_per_part)]
        part(number + 1, "Part %d" % number, points, polygons, out)


def many_points(out, rng):
    parts, point_count = 5, 1_500_000
    header_and_document(parts, out)
    points = point_block(point_count, rng)  # the same cloud for every part: generating is not measured
    for number in range(parts):
        polygons = [polygon([rng.randrange(point_count) for _ in range(6)]) for _ in range(10)]
        part(number + 1, "Cloud %d" % number, points, polygons, out)


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("many-polygons", "many-points"):
        sys.exit(__doc__)
    rng = random.Random(1218)
    with open(sys.argv[2], "wb") as out:
        (many_polygons if sys.argv[1] == "many-polygons" else many_points)(out, rng)


main()
