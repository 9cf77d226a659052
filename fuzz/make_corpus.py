#!/usr/bin/env python3
"""Writes the hand-made inputs of the fuzz targets' committed corpus.

Each is a small public-domain test picture from the test data beside the
repository, changed to reach what neither the test data nor a short fuzz
run does: Exif orientations on colour, CMYK without the Adobe marker, a
progressive file with more scans than its size allows, an empty file;
palettes of no entries and of 257, image data that ends the file. They
go into fuzz/corpus/TARGET/ under names that say what they reach, beside
the inputs that fuzzing found and `-merge=1` kept. Run it from anywhere.
`--large FOLDER` writes the inputs too large to commit into FOLDER/TARGET/.
"""
import pathlib
import struct
import sys
import zlib

REPO = pathlib.Path(__file__).resolve().parent.parent
SUITE = REPO.parent / "shared/testdata/jpeg/jpegsuite"
OUT = REPO / "fuzz/corpus"


def segment(marker, payload):
    return bytes([0xFF, marker]) + struct.pack(">H", len(payload) + 2) + payload


def exif(orientation, big=False):
    e = ">" if big else "<"
    tiff = (b"MM\0*" if big else b"II*\0") + struct.pack(e + "IH", 8, 1)
    tiff += struct.pack(e + "HHIHH", 0x0112, 3, 1, orientation, 0) + struct.pack(e + "I", 0)
    return segment(0xE1, b"Exif\0\0" + tiff)


def segments(data):
    """The (marker, start, end) of each segment before the first scan."""
    at = 2
    while at < len(data):
        marker, length = data[at + 1], struct.unpack(">H", data[at + 2:at + 4])[0]
        yield marker, at, at + 2 + length
        if marker == 0xDA:
            return
        at += 2 + length


def without(data, unwanted):
    for marker, start, end in segments(data):
        if marker == unwanted:
            return data[:start] + data[end:]
    raise ValueError("no such segment")


def with_size(data, width, height):
    for marker, start, _ in segments(data):
        if marker in (0xC0, 0xC1, 0xC2):
            return data[:start + 5] + struct.pack(">HH", height, width) + data[start + 9:]
    raise ValueError("no frame header")


def jpeg_inputs():
    colour = (SUITE / "baseline/32x32x8_ycbcr_interleaved.jpg").read_bytes()
    grey = (SUITE / "baseline/9x9x8_grayscale.jpg").read_bytes()
    cmyk = (SUITE / "baseline/32x32x8_cmyk_interleaved.jpg").read_bytes()
    progressive = (SUITE / "progressive_huffman/32x32x8_grayscale_successive.jpg").read_bytes()
    out = {}
    # Mirrored, turned half, flipped; the four that swap the sides, whose
    # colour rows are gathered in strips of columns.
    for o in range(2, 9):
        out[f"colour-orientation-{o}.jpg"] = colour[:2] + exif(o, big=o % 2 == 1) + colour[2:]
    out["grey-orientation-3.jpg"] = grey[:2] + exif(3) + grey[2:]
    out["cmyk-without-adobe-marker.jpg"] = without(cmyk, 0xEE)
    # 128 x 32768 is as many pixels as the fuzz limits allow and leaves room
    # for 16 scans; empty scan heads before the end make 17 more.
    tall = with_size(progressive, 128, 32768)
    end = tall.rindex(b"\xFF\xD9")
    out["progressive-more-scans-than-its-size-allows.jpg"] = (
        tall[:end] + segment(0xDA, b"") * 17 + tall[end:])
    out["empty"] = b""
    return out


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def png(*chunks):
    return b"\x89PNG\r\n\x1a\n" + b"".join(chunks)


def header(width, height, depth, colour):
    return chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 0))


def png_inputs():
    rows = zlib.compress(b"\0\1\2\0\3\4")
    end = chunk(b"IEND", b"")
    return {
        "palette-of-no-entries.png": png(header(2, 2, 8, 3), chunk(b"PLTE", b""),
                                         chunk(b"IDAT", rows), end),
        "palette-of-257-entries.png": png(header(2, 2, 8, 3), chunk(b"PLTE", bytes(771)),
                                          chunk(b"IDAT", rows), end),
        # Too little data for 1000 x 1000 rows, and nothing after it to walk.
        "image-data-ends-the-file.png": png(header(1000, 1000, 8, 0), chunk(b"IDAT", rows)),
    }


def stored(data):
    """A zlib stream of data in stored blocks: as long inflated as deflated."""
    blocks = b""
    for at in range(0, len(data), 65535):
        piece = data[at:at + 65535]
        last = 1 if at + 65535 >= len(data) else 0
        blocks += bytes([last]) + struct.pack("<HH", len(piece), len(piece) ^ 0xFFFF) + piece
    return b"\x78\x01" + blocks + struct.pack(">I", zlib.adler32(data))


def large_png_inputs():
    """Chunks over a mebibyte, which are checked and inflated piece by piece.

    Too large for the committed corpus and past the fuzzer's input size, so
    fuzz/coverage writes them afresh for its replay."""
    rows = zlib.compress(b"\0\1\2\0\3\4")
    end = chunk(b"IEND", b"")
    text = chunk(b"tEXt", b"Comment\0" + bytes(1_100_000))
    # 1040 rows of 1024 grey pixels and their filter bytes: image data just
    # over a mebibyte in one chunk.
    image = chunk(b"IDAT", stored(bytes(1025 * 1040)))
    bad_sum = text[:-4] + bytes(4)
    return {
        "long-ancillary-chunk.png": png(header(2, 2, 8, 0), text, chunk(b"IDAT", rows), end),
        "long-image-data.png": png(header(1024, 1040, 8, 0), image, end),
        "long-chunk-with-a-wrong-checksum.png": png(header(2, 2, 8, 0), bad_sum, end),
        "long-chunk-cut-short.png": png(header(1024, 1040, 8, 0), image[:700_000]),
        "long-image-data-cut-before-its-checksum.png": png(header(1024, 1040, 8, 0), image[:-4]),
    }


def write(folder, inputs):
    folder.mkdir(parents=True, exist_ok=True)
    for name, data in inputs.items():
        (folder / name).write_bytes(data)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--large":
        write(pathlib.Path(sys.argv[2]) / "png", large_png_inputs())
        return
    every = {"jpeg": jpeg_inputs(), "png": png_inputs(), "bmp": {"empty": b""}}
    for target, inputs in every.items():
        write(OUT / target, inputs)


if __name__ == "__main__":
    main()
