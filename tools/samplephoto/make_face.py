#!/usr/bin/env python3
"""Draws the sample photograph: a front-facing face with skin tones and dark hair, softly
shaded, written as a 24-bit BMP. Standard library only.

    make_face.py OUT.bmp [WIDTH HEIGHT]
"""
import math
import struct
import sys


def ellipse(x, y, cx, cy, rx, ry):
    """Distance measure: < 1 inside the ellipse."""
    return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


SKIN = (226, 176, 142)
SKIN_SHADE = (176, 118, 88)
HAIR = (38, 26, 20)
HAIR_SHINE = (82, 60, 44)
LIP = (182, 82, 84)
SHIRT = (52, 84, 132)
EYE_WHITE = (236, 234, 228)
IRIS = (70, 46, 30)


def shade(x, y, w, h):
    """Colour of the point (x, y) in a picture of w x h, as floats (r, g, b)."""
    u, v = x / w, y / h  # 0..1
    # Background: a soft grey-blue wall, lighter towards the top left.
    colour = mix((196, 206, 218), (140, 152, 170), 0.6 * u + 0.4 * v)

    cx, cy = 0.5, 0.46
    # Neck, darker under the chin.
    if abs(u - 0.5) < 0.11 and 0.62 < v < 0.88:
        colour = mix(SKIN, SKIN_SHADE, 0.35 + 0.5 * max(0.0, 0.72 - v) / 0.1 + 0.4 * abs(u - 0.5) / 0.11)
    # Shoulders and shirt, over the foot of the neck.
    if v > 0.80 and ellipse(u, v, 0.5, 1.08, 0.48, 0.30) < 1:
        colour = mix(SHIRT, (30, 50, 86), (abs(u - 0.5) * 2) ** 2)
    # Hair behind the head.
    if ellipse(u, v, cx, cy - 0.06, 0.30, 0.30) < 1 and v < 0.62:
        colour = HAIR
    # Ears.
    for ex in (cx - 0.225, cx + 0.225):
        if ellipse(u, v, ex, cy + 0.02, 0.04, 0.07) < 1:
            colour = mix(SKIN, SKIN_SHADE, 0.45)
    # Face: an egg shape, shaded towards its rim and lit from the upper left.
    ry = 0.26 if v < cy else 0.23
    face = ellipse(u, v, cx, cy, 0.21, ry)
    if face < 1:
        light = 0.55 * face ** 1.5 + 0.25 * max(0.0, (u - cx) + (v - cy)) / 0.3
        colour = mix(SKIN, SKIN_SHADE, light)
        # Cheeks a little warmer.
        for chx in (cx - 0.11, cx + 0.11):
            d = ellipse(u, v, chx, cy + 0.08, 0.06, 0.04)
            if d < 1:
                colour = mix(colour, (220, 140, 120), 0.25 * (1 - d))
        # Eyebrows.
        for bx in (cx - 0.085, cx + 0.085):
            if ellipse(u, v, bx, cy - 0.075, 0.055, 0.012) < 1:
                colour = HAIR
        # Eyes: white, iris, pupil, a highlight.
        for ex in (cx - 0.085, cx + 0.085):
            if ellipse(u, v, ex, cy - 0.025, 0.045, 0.018) < 1:
                colour = EYE_WHITE
                if ellipse(u, v, ex, cy - 0.025, 0.017, 0.017) < 1:
                    colour = IRIS
                    if ellipse(u, v, ex, cy - 0.025, 0.007, 0.007) < 1:
                        colour = (12, 8, 8)
                    if ellipse(u, v, ex - 0.006, cy - 0.031, 0.004, 0.004) < 1:
                        colour = (250, 250, 250)
        # Nose: a shadow along its side and under its tip.
        if abs(u - (cx + 0.02)) < 0.008 and cy - 0.01 < v < cy + 0.07:
            colour = mix(colour, SKIN_SHADE, 0.5)
        if ellipse(u, v, cx, cy + 0.08, 0.035, 0.012) < 1:
            colour = mix(colour, SKIN_SHADE, 0.6)
        # Mouth: two lips with a dark line between them.
        if ellipse(u, v, cx, cy + 0.145, 0.07, 0.022) < 1:
            colour = mix(LIP, (120, 44, 48), 0.4 if v > cy + 0.145 else 0.0)
            if abs(v - (cy + 0.145)) < 0.003:
                colour = (90, 30, 34)
    # Fringe over the forehead.
    if ellipse(u, v, cx, cy - 0.20, 0.25, 0.12) < 1 and v < cy - 0.12:
        shine = math.exp(-(((u - 0.42) / 0.05) ** 2 + ((v - (cy - 0.22)) / 0.03) ** 2))
        colour = mix(HAIR, HAIR_SHINE, shine)
    return colour


def render(w, h):
    rows = []
    pad = (4 - (w * 3) % 4) % 4
    for y in range(h - 1, -1, -1):  # BMP rows run bottom-up
        row = bytearray()
        for x in range(w):
            acc = [0.0, 0.0, 0.0]
            for sy in (0.25, 0.75):  # 2 x 2 samples smooth the edges
                for sx in (0.25, 0.75):
                    c = shade(x + sx, y + sy, w, h)
                    for i in range(3):
                        acc[i] += c[i]
            r, g, b = (int(round(a / 4)) for a in acc)
            row += bytes((b, g, r))
        rows.append(bytes(row) + b"\0" * pad)
    return b"".join(rows)


def write_bmp(path, w, h, pixels):
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(pixels), 3780, 3780, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + pixels)


def main():
    if len(sys.argv) not in (2, 4):
        sys.exit(__doc__)
    w, h = (int(sys.argv[2]), int(sys.argv[3])) if len(sys.argv) == 4 else (400, 480)
    write_bmp(sys.argv[1], w, h, render(w, h))


if __name__ == "__main__":
    main()
