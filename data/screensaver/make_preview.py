#!/usr/bin/env python3
"""Draws the screensaver's preview picture: a small aquarium, 152 x 112, written as a 24-bit BMP."""
import math
import struct
import sys

W, H = 152, 112


def clamp(v):
    return max(0, min(255, int(round(v))))


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def picture():
    px = [[(0, 0, 0)] * W for _ in range(H)]
    for y in range(H):
        water = mix((40, 170, 210), (8, 40, 96), y / (H - 1))
        for x in range(W):
            ray = 0.5 + 0.5 * math.sin(x * 0.09 - y * 0.05)
            light = max(0.0, 1.0 - y / 70.0) * ray * 28
            px[y][x] = tuple(c + light for c in water)
    # sand with a gentle wave
    for x in range(W):
        top = 92 + 4 * math.sin(x * 0.07) + 2 * math.sin(x * 0.23)
        for y in range(int(top), H):
            grain = ((x * 7 + y * 13) % 5) * 3
            px[y][x] = (196 - grain - (y - top) * 1.5, 170 - grain - (y - top) * 1.5, 112 - grain)
    # weed
    for stem, (bx, height) in enumerate([(18, 40), (26, 30), (128, 46), (137, 34)]):
        for i in range(height):
            y = 95 - i
            x = bx + 3 * math.sin(i * 0.18 + stem)
            for dx in range(-1, 2):
                xx = int(x) + dx
                if 0 <= xx < W and 0 <= y < H:
                    px[y][xx] = (30, 120 + stem * 10, 50)
    # a fish: ellipse body, triangular tail, one eye
    cx, cy, rx, ry = 74, 52, 22, 12
    for y in range(H):
        for x in range(W):
            dx, dy = (x - cx) / rx, (y - cy) / ry
            if dx * dx + dy * dy <= 1.0:
                shade = 0.75 + 0.25 * (1 - (dy + 1) / 2)
                stripe = 1.0 if int((x - cx + 40) / 6) % 2 else 0.85
                px[y][x] = (250 * shade * stripe, 140 * shade * stripe, 30 * shade)
            tx = x - (cx + rx - 2)
            if 0 <= tx <= 14 and abs(y - cy) <= tx * 0.8:
                px[y][x] = (230, 110, 25)
    for y in range(H):
        for x in range(W):
            d = math.hypot(x - (cx - 13), y - (cy - 3))
            if d <= 3.2:
                px[y][x] = (255, 255, 255) if d > 1.5 else (10, 10, 20)
    # bubbles
    for bx, by, r in [(40, 30, 3.5), (44, 18, 2.5), (38, 8, 2.0), (110, 40, 3.0), (114, 26, 2.2)]:
        for y in range(H):
            for x in range(W):
                d = math.hypot(x - bx, y - by)
                if r - 1.0 <= d <= r:
                    px[y][x] = mix(px[y][x], (235, 250, 255), 0.8)
    return px


def bmp(px):
    rows = []
    for y in range(H - 1, -1, -1):  # bottom-up
        line = b"".join(bytes((clamp(c[2]), clamp(c[1]), clamp(c[0]))) for c in px[y])
        line += b"\0" * ((4 - len(line) % 4) % 4)
        rows.append(line)
    data = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header + info + data


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "preview.bmp"
    with open(out, "wb") as f:
        f.write(bmp(picture()))
