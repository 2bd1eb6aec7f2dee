#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the seed pictures of BmpDecoderFuzzer into fuzz/corpus/BmpDecoderFuzzer:
small valid bitmaps of every header kind, bit depth and row order the
decoder reads, run-length encoded ones, and broken ones that stop at each
of its checks. Run it again after changing it; the seeds are committed."""

import pathlib
import shutil
import struct

OUT = pathlib.Path(__file__).resolve().parent / "corpus" / "BmpDecoderFuzzer"
W, H = 5, 3  # odd width: every depth gets padded rows
RGB, RLE8, RLE4, BITFIELDS = 0, 1, 2, 3


def palette(count, entry_bytes=4):
    colours = [((i * 37) % 256, (i * 91) % 256, (i * 53) % 256) for i in range(count)]
    return b"".join(bytes([b, g, r] + [0] * (entry_bytes - 3)) for r, g, b in colours)


def rows(bpp, width=W, height=H):
    """Pixel rows, each padded to four bytes, with values that fit `bpp`."""
    stride = (width * bpp + 31) // 32 * 4
    out = b""
    for y in range(height):
        bits = 0
        nbits = 0
        row = bytearray()
        for x in range(width):
            value = (x + 2 * y) % (1 << min(bpp, 24))
            if bpp >= 8:
                row += value.to_bytes(bpp // 8, "little") if bpp != 24 else bytes(
                    [x * 40 % 256, y * 80 % 256, (x + y) * 20 % 256])
            else:
                bits = (bits << bpp) | value
                nbits += bpp
                if nbits == 8:
                    row.append(bits)
                    bits = nbits = 0
        if nbits:
            row.append(bits << (8 - nbits))
        out += bytes(row).ljust(stride, b"\0")
    return out


def info(size, width, height, bpp, compression=RGB, colours=0, masks=None):
    """A Windows info header of `size` bytes (40, 52, 56, 108 or 124)."""
    body = struct.pack("<iiHHIIiiII", width, height, 1, bpp, compression, 0, 2835, 2835, colours, 0)
    if size > 40:
        red, green, blue = masks or (0, 0, 0)
        body += struct.pack("<III", red, green, blue)
        if size > 52:
            body += struct.pack("<I", 0)  # alpha mask
    if size >= 108:
        body += b"BGRs" + b"\0" * 48  # colour space, end points and gammas
    if size >= 124:
        body += struct.pack("<IIII", 4, 0, 0, 0)  # intent, profile, reserved
    return struct.pack("<I", size) + body[: size - 4].ljust(size - 4, b"\0")


def os2_info(width, height, bpp):
    return struct.pack("<IHHHH", 12, width, height, 1, bpp)


def bmp(header, extra, pixels, pixel_offset=None):
    offset = 14 + len(header) + len(extra) if pixel_offset is None else pixel_offset
    body = header + extra + pixels
    return b"BM" + struct.pack("<IHHI", 14 + len(body), 0, 0, offset) + body


def rle8():
    # A run, an absolute stretch, a delta, line ends and the end of the picture.
    data = bytes([3, 1, 0, 2, 4, 5, 0, 0])  # run of 3, absolute 2, end of line
    data += bytes([0, 2, 1, 1])  # delta right 1, down 1
    data += bytes([4, 7, 0, 0])
    data += bytes([0, 3, 1, 2, 3, 0, 0, 1])  # absolute 3 padded to a word, end
    return data


def rle4():
    data = bytes([4, 0x12, 0, 0])  # run of 4 alternating 1 and 2
    data += bytes([0, 5, 0x34, 0x56, 0x70, 0])  # absolute 5 nibbles, padded
    data += bytes([0, 0, 2, 0xAB, 0, 1])
    return data


def seeds():
    s = {}
    for bpp in (1, 4, 8):
        s[f"v40-{bpp}bit-palette"] = bmp(info(40, W, H, bpp, colours=1 << bpp), palette(1 << bpp), rows(bpp))
        s[f"os2-{bpp}bit-3-byte-palette"] = bmp(os2_info(W, H, bpp), palette(1 << bpp, 3), rows(bpp))
    s["v40-8bit-short-palette"] = bmp(info(40, W, H, 8, colours=3), palette(3), rows(8))
    s["v40-1bit-more-colours-than-bits"] = bmp(info(40, W, H, 1, colours=300), palette(2), rows(1))
    for bpp in (16, 24, 32):
        s[f"v40-{bpp}bit-bottom-up"] = bmp(info(40, W, H, bpp), b"", rows(bpp))
        s[f"v40-{bpp}bit-top-down"] = bmp(info(40, W, -H, bpp), b"", rows(bpp))
    s["os2-24bit"] = bmp(os2_info(W, H, 24), b"", rows(24))
    s["os2-24bit-top-down"] = bmp(os2_info(W, 0x10000 - H, 24), b"", rows(24))
    masks565 = (0xF800, 0x07E0, 0x001F)
    masks32 = (0x00FF0000, 0x0000FF00, 0x000000FF)
    s["v40-16bit-565-masks"] = bmp(info(40, W, H, 16, BITFIELDS), struct.pack("<III", *masks565), rows(16))
    s["v40-32bit-masks"] = bmp(info(40, W, H, 32, BITFIELDS), struct.pack("<III", *masks32), rows(32))
    s["v40-32bit-odd-masks"] = bmp(info(40, W, H, 32, BITFIELDS), struct.pack("<III", 0x3FF00000, 0xFFC00, 0), rows(32))
    for size in (52, 56, 108, 124):
        s[f"v{size}-16bit-565"] = bmp(info(size, W, H, 16, BITFIELDS, masks=masks565), b"", rows(16))
        s[f"v{size}-24bit"] = bmp(info(size, W, H, 24), b"", rows(24))
    s["v124-32bit-masks-top-down"] = bmp(info(124, W, -H, 32, BITFIELDS, masks=masks32), b"", rows(32))
    s["v124-8bit-palette"] = bmp(info(124, W, H, 8, colours=16), palette(16), rows(8))
    s["rle8"] = bmp(info(40, W, H, 8, RLE8, colours=16), palette(16), rle8())
    s["rle4"] = bmp(info(40, W, H, 4, RLE4, colours=16), palette(16), rle4())
    s["rle8-run-past-the-line"] = bmp(info(40, W, H, 8, RLE8, colours=4), palette(4), bytes([200, 1, 0, 1]))
    s["rle8-no-end"] = bmp(info(40, W, H, 8, RLE8, colours=4), palette(4), bytes([2, 1]))
    s["rle8-top-down"] = bmp(info(40, W, -H, 8, RLE8, colours=16), palette(16), rle8())
    s["rle8-over-the-size-limit"] = bmp(info(40, 5000, 5000, 8, RLE8, colours=4), palette(4), bytes([0, 1]))

    good = s["v40-24bit-bottom-up"]
    s["empty"] = b""
    s["not-a-bitmap"] = b"GIF89a" + bytes(40)
    s["header-only"] = good[:54]
    s["truncated-pixels"] = good[:-7]
    s["truncated-info"] = good[:20]
    s["zero-width"] = bmp(info(40, 0, H, 24), b"", rows(24))
    s["negative-width"] = bmp(info(40, -W, H, 24), b"", rows(24))
    s["zero-height"] = bmp(info(40, W, 0, 24), b"", b"")
    s["most-negative-height"] = bmp(info(40, W, -0x80000000, 24), b"", rows(24))
    s["huge-sides"] = bmp(info(40, 100000, 100000, 24), b"", rows(24))
    s["just-over-max-pixels"] = bmp(info(40, 4097, 4096, 1, colours=2), palette(2), rows(1))
    s["info-size-past-the-file"] = bmp(info(40, W, H, 24), b"", rows(24))[:14] + struct.pack("<I", 4000) + good[18:]
    s["info-size-too-small"] = good[:14] + struct.pack("<I", 20) + good[18:]
    s["pixel-offset-past-the-file"] = bmp(info(40, W, H, 24), b"", rows(24), pixel_offset=0xFFFFFFF0)
    s["palette-past-the-file"] = bmp(info(40, W, H, 8, colours=256), palette(2), b"")
    # Seven colours named, six stored, and the file ends there; the pixels
    # are read from inside the palette, so only the palette runs past the end.
    s["palette-one-entry-past-the-file"] = bmp(info(40, W, H, 8, colours=7), palette(6), b"", pixel_offset=54)
    s["masks-past-the-file"] = bmp(info(40, W, H, 16, BITFIELDS), b"\xff\xff", b"")
    s["bitfields-with-24-bits"] = bmp(info(40, W, H, 24, BITFIELDS), struct.pack("<III", *masks32), rows(24))
    s["two-bits-a-pixel"] = bmp(info(40, W, H, 2), palette(4), rows(2))
    s["jpeg-compression"] = bmp(info(40, W, H, 24, 4), b"", rows(24))
    s["os2-zero-bits"] = bmp(os2_info(W, H, 0), b"", rows(8))
    return s


def main():
    if OUT.exists():
        shutil.rmtree(OUT)
    OUT.mkdir(parents=True)
    for name, data in seeds().items():
        (OUT / name).write_bytes(data)
    print(f"{len(seeds())} seeds in {OUT}")


if __name__ == "__main__":
    main()
