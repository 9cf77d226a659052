#!/usr/bin/env python3
"""Writes the Exif seeds of the JPEG fuzz target into fuzz/regressions/jpeg/.

Each seed is a small public-domain test JPEG with an APP1 segment inserted
right after SOI: a good one with orientation 6 (and 8 big-endian, and one
behind an XMP APP1), and one for each way Exif is found damaged. Run it from
anywhere; it reads the test data beside the repository.
"""
import pathlib
import struct

REPO = pathlib.Path(__file__).resolve().parent.parent
BASE = REPO.parent / "shared/testdata/jpeg/jpegsuite/baseline/9x9x8_grayscale.jpg"
OUT = REPO / "fuzz/regressions/jpeg"

SHORT, LONG, ASCII = 3, 4, 2
ORIENTATION = 0x0112


def tiff(orientation=6, big=False, ifd_offset=8, count=None, tag_type=SHORT,
         tag_count=1, next_ifd=0):
    e = ">" if big else "<"
    entries = [(0x010F, ASCII, 4, b"Ab\0\0")]
    if orientation is not None:
        entries.append((ORIENTATION, tag_type, tag_count, struct.pack(e + "HH", orientation, 0)))
    out = (b"MM\0*" if big else b"II*\0") + struct.pack(e + "I", ifd_offset)
    out += struct.pack(e + "H", len(entries) if count is None else count)
    for tag, kind, n, value in entries:
        out += struct.pack(e + "HHI", tag, kind, n) + value
    return out + struct.pack(e + "I", next_ifd)


def segment(marker, payload, length=None):
    length = len(payload) + 2 if length is None else length
    return bytes([0xFF, marker]) + struct.pack(">H", length) + payload


def exif(**fields):
    return segment(0xE1, b"Exif\0\0" + tiff(**fields))


def after_soi(base, *segments):
    return base[:2] + b"".join(segments) + base[2:]


def main():
    base = BASE.read_bytes()
    assert base[:2] == b"\xFF\xD8"
    xmp = segment(0xE1, b"http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>")
    good = b"Exif\0\0" + tiff()
    seeds = {
        "exif-orientation-6.jpg": after_soi(base, exif()),
        "exif-orientation-8-big-endian.jpg": after_soi(base, exif(orientation=8, big=True)),
        "exif-after-xmp.jpg": after_soi(base, xmp, exif()),
        "exif-truncated-ifd.jpg": after_soi(base, segment(0xE1, good[:-10])),
        "exif-ifd-offset-past-end.jpg": after_soi(base, exif(ifd_offset=0xFFFFFFFF)),
        "exif-ifd-loop.jpg": after_soi(base, exif(orientation=None, next_ifd=8)),
        "exif-entry-count-65535.jpg": after_soi(base, exif(count=0xFFFF)),
        "exif-tag-count-4294967295.jpg": after_soi(base, exif(tag_count=0xFFFFFFFF)),
        "exif-tag-type-long.jpg": after_soi(base, exif(tag_type=LONG)),
        "exif-app1-length-0.jpg": after_soi(base, segment(0xE1, good, length=0)),
        "exif-app1-length-past-data.jpg": base[:2] + segment(0xE1, good, length=len(good) + 40),
    }
    OUT.mkdir(parents=True, exist_ok=True)
    for name, data in seeds.items():
        (OUT / name).write_bytes(data)


if __name__ == "__main__":
    main()
