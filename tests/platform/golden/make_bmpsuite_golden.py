#!/usr/bin/env python3
"""Writes bmpsuite.tsv: what our BMP decoder must produce for each file of the BMP suite.

Usage: make_bmpsuite_golden.py SUITE_DIR > bmpsuite.tsv

Each decoded file is paired with a reference PNG from SUITE_DIR/ref; the PNG is decoded here
(standard library only) to 24-bit blue-green-red rows, top row first, and hashed with 64-bit
FNV-1a, the same bytes the decoder test hashes. Alpha in a reference is ignored: the decoder
drops alpha. Which files decode, and against which reference, is our policy and is listed
below by hand; review the diff of bmpsuite.tsv whenever this changes.
"""
import os
import struct
import sys
import zlib

# File -> reference and options. Files not listed must be refused.
#
# "bitfields": the reference cannot be hashed as it is, because it holds no colour where
# the picture is transparent (our decoder ignores alpha and keeps the stored colour), or
# because it was made from 8-bit values the stored wide channels do not round back to. For
# these files the pixels are decoded here from the BMP's bit fields, compared with the
# reference wherever it defines the colour (within 1 for channels wider than 8 bits),
# and the hash is taken from this decode.
DECODE = {
    "g/pal1.bmp": "pal1.png",
    "g/pal1bg.bmp": "pal1bg.png",
    "g/pal1wb.bmp": "pal1.png",
    "g/pal4.bmp": "pal4.png",
    "g/pal4gs.bmp": "pal4gs.png",
    "g/pal4rle.bmp": "pal4.png",
    "g/pal8-0.bmp": "pal8.png",
    "g/pal8.bmp": "pal8.png",
    "g/pal8gs.bmp": "pal8gs.png",
    "g/pal8nonsquare.bmp": "pal8nonsquare-e.png",  # the pixel grid, not the aspect-corrected view
    "g/pal8os2.bmp": "pal8.png",
    "g/pal8rle.bmp": "pal8.png",
    "g/pal8topdown.bmp": "pal8.png",
    "g/pal8v4.bmp": "pal8.png",
    "g/pal8v5.bmp": "pal8.png",
    "g/pal8w124.bmp": "pal8w124.png",
    "g/pal8w125.bmp": "pal8w125.png",
    "g/pal8w126.bmp": "pal8w126.png",
    "g/rgb16-565.bmp": "rgb16-565.png",
    "g/rgb16-565pal.bmp": "rgb16-565.png",
    "g/rgb16.bmp": "rgb16.png",
    "g/rgb16bfdef.bmp": "rgb16.png",
    "g/rgb24.bmp": "rgb24.png",
    "g/rgb24pal.bmp": "rgb24.png",
    "g/rgb32.bmp": "rgb24.png",
    "g/rgb32bf.bmp": "rgb24.png",
    "g/rgb32bfdef.bmp": "rgb24.png",
    "q/pal1p1.bmp": "pal1p1.png",
    "q/pal2.bmp": "pal2.png",
    "q/pal2color.bmp": "pal2color.png",
    # Pixels an RLE stream skips take colour-table entry 0: the "-0" references.
    "q/pal4rlecut.bmp": "pal4rlecut-0.png",
    "q/pal4rletrns.bmp": "pal4rletrns-0.png",
    "q/pal8offs.bmp": "pal8.png",
    "q/pal8os2-hs.bmp": "pal8.png",
    "q/pal8os2-sz.bmp": "pal8.png",
    "q/pal8os2sp.bmp": "pal8.png",
    "q/pal8os2v2-16.bmp": "pal8.png",
    "q/pal8os2v2-40sz.bmp": "pal8.png",
    "q/pal8os2v2-sz.bmp": "pal8.png",
    "q/pal8os2v2.bmp": "pal8.png",
    "q/pal8oversizepal.bmp": "pal8.png",
    "q/pal8rlecut.bmp": "pal8rlecut-0.png",
    "q/pal8rletrns.bmp": "pal8rletrns-0.png",
    "q/rgb16-231.bmp": "rgb16-231.png",
    "q/rgb16-3103.bmp": "rgb16-3103.png",
    "q/rgb16faketrns.bmp": "rgb16.png",
    "q/rgb24largepal.bmp": "rgb24.png",
    "q/rgb24lprof.bmp": "rgb24.png",
    "q/rgb24prof.bmp": "rgb24.png",
    # Colour profiles are not applied, so the stored red and green stay swapped.
    "q/rgb24prof2.bmp": "rgb24.png swap-red-green",
    "q/rgb32-111110.bmp": "rgb24.png bitfields",
    "q/rgb32-7187.bmp": "rgb32-7187.png bitfields",
    "q/rgb32-xbgr.bmp": "rgb24.png",
    "q/rgb32fakealpha.bmp": "rgb24.png",
    "q/rgb32h52.bmp": "rgb24.png",
    "q/rgba16-1924.bmp": "rgba16-1924.png bitfields",
    "q/rgba16-4444.bmp": "rgba16-4444.png bitfields",
    "q/rgba16-5551.bmp": "rgba16-5551.png bitfields",
    "q/rgba32-1.bmp": "rgba32.png bitfields",
    "q/rgba32-1010102.bmp": "rgba32-1010102.png bitfields",
    "q/rgba32-2.bmp": "rgba32.png bitfields",
    "q/rgba32-61754.bmp": "rgba32-61754.png bitfields",
    "q/rgba32-81284.bmp": "rgba32-81284.png bitfields",
    "q/rgba32abf.bmp": "rgba32.png bitfields",
    "q/rgba32h56.bmp": "rgba32.png bitfields",
    # Only a field no decoder needs is wrong (image size, densities, file size); the pixels
    # are those of g/pal1.bmp.
    "b/badbitssize.bmp": "pal1.png",
    "b/baddens1.bmp": "pal1.png",
    "b/baddens2.bmp": "pal1.png",
    "b/badfilesize.bmp": "pal1.png",
}


def read_png(path, with_alpha=False):
    """Returns (width, height, rows of (r, g, b) tuples) for a non-interlaced PNG, plus rows
    of 8-bit alpha (None when the PNG has no alpha) if with_alpha."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG")
    pos, idat, palette = 8, b"", []
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
    if interlace:
        raise ValueError(path + ": interlaced")
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[ctype]
    bits_pp = channels * depth
    stride = (width * bits_pp + 7) // 8
    bpp = max(1, bits_pp // 8)
    raw = zlib.decompress(idat)
    prev = bytearray(stride)
    rows, alphas = [], []
    for y in range(height):
        ftype = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if ftype == 1:
                line[i] = (line[i] + a) & 255
            elif ftype == 2:
                line[i] = (line[i] + b) & 255
            elif ftype == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif ftype == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line
        samples = []
        if depth < 8:
            for x in range(width * channels):
                byte = line[x * depth // 8]
                shift = 8 - depth - (x * depth) % 8
                samples.append((byte >> shift) & ((1 << depth) - 1))
        elif depth == 8:
            samples = list(line)
        else:
            samples = [line[i] << 8 | line[i + 1] for i in range(0, len(line), 2)]
        to8 = lambda v: v if depth == 8 else (v * 255 + ((1 << depth) - 1) // 2) // ((1 << depth) - 1)
        row = []
        for x in range(width):
            s = samples[x * channels:(x + 1) * channels]
            if ctype == 3:
                row.append(palette[s[0]])
            elif ctype in (0, 4):
                row.append((to8(s[0]),) * 3)
            else:
                row.append(tuple(to8(v) for v in s[:3]))
        rows.append(row)
        if ctype in (4, 6):
            alphas.append([to8(samples[x * channels + channels - 1]) for x in range(width)])
    if with_alpha:
        return width, height, rows, (alphas if ctype in (4, 6) else None)
    return width, height, rows


def decode_bitfields(path):
    """Decodes a 16- or 32-bit BI_BITFIELDS/BI_ALPHABITFIELDS BMP: (w, h, rows of (r, g, b, alpha or None), widths)."""
    d = open(path, "rb").read()
    off, hsize = struct.unpack("<I", d[10:14])[0], struct.unpack("<I", d[14:18])[0]
    width, height, _, bits, comp = struct.unpack("<iiHHI", d[18:34])
    if comp not in (3, 6) or bits not in (16, 32):
        raise ValueError(path + ": not a bit-field bitmap")
    at = 54 if hsize >= 52 else 14 + hsize
    count = 4 if (hsize >= 56 or comp == 6) else 3
    masks = list(struct.unpack("<%dI" % count, d[at:at + 4 * count])) + [0] * (4 - count)

    def field(v, m):
        if m == 0:
            return None, 0
        shift = (m & -m).bit_length() - 1
        n = bin(m).count("1")
        top = (1 << n) - 1
        return ((v & m) >> shift), top

    step = bits // 8
    stride = (width * bits + 31) // 32 * 4
    rows = []
    for y in range(abs(height)):
        stored = y if height < 0 else abs(height) - 1 - y
        row = []
        for x in range(width):
            p = off + stored * stride + x * step
            v = int.from_bytes(d[p:p + step], "little")
            out = []
            for m in masks[:3]:
                c, top = field(v, m)
                out.append((c * 255 + top // 2) // top)
            a, atop = field(v, masks[3])
            out.append(None if a is None else (a, atop))
            row.append(tuple(out))
        rows.append(row)
    widths = [bin(m).count("1") for m in masks[:3]]
    return width, abs(height), rows, widths


def checked_bitfields(bmp_path, ref_path):
    """Our own decode of a bit-field BMP, after checking it against the reference."""
    width, height, rows, widths = decode_bitfields(bmp_path)
    rw, rh, ref, ref_alpha = read_png(ref_path, with_alpha=True)
    if (rw, rh) != (width, height):
        raise SystemExit(bmp_path + ": size differs from " + ref_path)
    tolerance = [1 if n > 8 else 0 for n in widths]
    for y in range(height):
        for x in range(width):
            r, g, b, alpha = rows[y][x]
            if alpha is not None and alpha[0] == 0:
                continue  # transparent: the reference holds no colour here
            if ref_alpha is not None and ref_alpha[y][x] == 0:
                continue
            for ours, theirs, tol in zip((r, g, b), ref[y][x], tolerance):
                if abs(ours - theirs) > tol:
                    raise SystemExit(f"{bmp_path}: pixel {x},{y} is {(r, g, b)}, reference {ref[y][x]}")
    return width, height, [[px[:3] for px in row] for row in rows]


def fnv1a(data):
    h = 0xCBF29CE484222325
    for byte in data:
        h = ((h ^ byte) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return h


# Refused for the size their header declares, with the message every format gives for it.
TOO_LARGE = {"b/reallybig.bmp"}


def main():
    suite = sys.argv[1]
    files = []
    for folder in ("g", "q", "b", "x"):
        files += sorted(folder + "/" + name for name in os.listdir(os.path.join(suite, folder)) if name.endswith(".bmp"))
    missing = set(DECODE) - set(files)
    if missing:
        raise SystemExit("not in the suite: " + ", ".join(sorted(missing)))
    print("# file\toutcome\tsize\tfnv1a64 of 24-bit BGR rows, top first\treference")
    for name in files:
        if name in TOO_LARGE:
            print(f"{name}\tTOO_LARGE\t-\t-\t-")
            continue
        if name not in DECODE:
            print(f"{name}\tREJECT\t-\t-\t-")
            continue
        ref, *options = DECODE[name].split()
        if "bitfields" in options:
            width, height, rows = checked_bitfields(os.path.join(suite, name), os.path.join(suite, "ref", ref))
        else:
            width, height, rows = read_png(os.path.join(suite, "ref", ref))
        pixels = bytearray()
        for row in rows:
            for r, g, b in row:
                if "swap-red-green" in options:
                    r, g = g, r
                pixels += bytes((b, g, r))
        print(f"{name}\tDECODE\t{width}x{height}\t{fnv1a(pixels):016x}\t{DECODE[name]}")


if __name__ == "__main__":
    main()
