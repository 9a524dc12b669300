#!/usr/bin/env python3
"""Writes the game's procedural textures as PNG into assets/textures/ (and gives them to the model
generator, which embeds the ones its models use).

Every texture tiles. The noise is a fixed integer hash, so each run writes the same bytes.
Run: python3 tools/make_textures.py
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(os.path.dirname(HERE), "assets", "textures")


def png(width, height, rgb):
    """RGB bytes, row by row, to a PNG file's bytes."""
    raw = b"".join(b"\x00" + bytes(rgb[y * width * 3:(y + 1) * width * 3]) for y in range(height))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def hash01(x, y, seed=0):
    h = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0


def value_noise(x, y, cell, size, seed):
    """Smooth noise that tiles over `size` pixels."""
    n = size // cell
    gx, gy = x / cell, y / cell
    x0, y0 = int(gx), int(gy)
    fx, fy = gx - x0, gy - y0
    fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)

    def at(i, j):
        return hash01(i % n, j % n, seed)
    top = at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx
    bot = at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx
    return top * (1 - fy) + bot * fy


def image(size, shade):
    out = bytearray()
    for y in range(size):
        for x in range(size):
            r, g, b = shade(x, y)
            out += bytes((max(0, min(255, int(r * 255))), max(0, min(255, int(g * 255))),
                          max(0, min(255, int(b * 255)))))
    return size, size, out


def tint(c, k):
    return (c[0] * k, c[1] * k, c[2] * k)


def speckled(base, size=64, amount=0.18, seed=1, cell=8):
    def shade(x, y):
        k = 1 - amount / 2 + amount * (0.6 * value_noise(x, y, cell, size, seed)
                                       + 0.4 * hash01(x, y, seed + 7))
        return tint(base, k)
    return image(size, shade)


def ground():
    """Concrete slabs with joints every 32 px (4 m at the ground's scale)."""
    def shade(x, y):
        k = 0.9 + 0.15 * value_noise(x, y, 16, 128, 3) + 0.06 * hash01(x, y, 4)
        if x % 32 == 0 or y % 32 == 0:
            k *= 0.7
        return tint((0.48, 0.5, 0.46), k)
    return image(128, shade)


def road():
    """Asphalt; the lane lines run along v (the model lays v along the road): dashes in the
    middle, solid edges."""
    def shade(x, y):
        k = 0.85 + 0.2 * hash01(x, y, 9) + 0.1 * value_noise(x, y, 8, 64, 5)
        c = tint((0.22, 0.22, 0.24), k)
        if 31 <= x <= 32 and (y // 8) % 2 == 0:
            c = (0.92, 0.85, 0.35)
        if x in (2, 3, 60, 61):
            c = (0.9, 0.9, 0.88)
        return c
    return image(64, shade)


def building_windows():
    """A facade cell of 4 windows across and 4 floors: some windows lit."""
    def shade(x, y):
        cx, cy = x % 32, y % 32
        wall = tint((0.62, 0.6, 0.56), 0.92 + 0.1 * hash01(x, y, 11))
        if 6 <= cx < 26 and 8 <= cy < 26:
            lit = hash01(x // 32, y // 32, 12) > 0.62
            glass = (0.95, 0.85, 0.5) if lit else (0.18, 0.28, 0.4)
            if cx == 16 or cy == 17:
                return tint(wall, 0.7)
            return tint(glass, 0.9 + 0.15 * (cy - 8) / 18)
        if cy >= 28:
            return tint(wall, 0.8)
        return wall
    return image(128, shade)


def metal_panels():
    """Steel plates with seams and rivets, for the robots, vehicles and props."""
    def shade(x, y):
        k = 0.88 + 0.12 * value_noise(x, y, 16, 64, 21)
        cx, cy = x % 32, y % 32
        if cx == 0 or cy == 0:
            k *= 0.6
        elif cx == 1 or cy == 1:
            k *= 1.15
        if cx in (4, 28) and cy in (4, 28):
            k *= 1.3
        return tint((0.8, 0.8, 0.82), k)
    return image(64, shade)


def plaza_tiles():
    def shade(x, y):
        alt = ((x // 16) + (y // 16)) % 2
        k = (0.95 if alt else 0.82) + 0.08 * hash01(x, y, 31)
        if x % 16 == 0 or y % 16 == 0:
            k *= 0.75
        return tint((0.74, 0.7, 0.62), k)
    return image(64, shade)


def camo(colours, seed):
    def shade(x, y):
        v = value_noise(x, y, 16, 64, seed) * 0.7 + value_noise(x, y, 8, 64, seed + 1) * 0.3
        c = colours[min(len(colours) - 1, int(v * len(colours)))]
        return tint(c, 0.95 + 0.1 * hash01(x, y, seed))
    return image(64, shade)


def carbon():
    def shade(x, y):
        weave = ((x // 4) + (y // 4)) % 2
        k = 0.5 + 0.5 * ((x % 4) / 3 if weave else (y % 4) / 3)
        return tint((0.2, 0.2, 0.22), 0.7 + 0.5 * k)
    return image(64, shade)


def glow(colour):
    """A bright core fading out: the bullets' look."""
    def shade(x, y):
        d = ((x - 15.5) ** 2 + (y - 15.5) ** 2) ** 0.5 / 16
        k = max(0.0, 1 - d)
        return tuple(min(1.0, c * (0.4 + k) + k * k * 0.6) for c in colour)
    return image(32, shade)


TEXTURES = {
    "ground": ground,
    "road": road,
    "building_windows": building_windows,
    "metal_panels": metal_panels,
    "plaza_tiles": plaza_tiles,
    "tank_camo": lambda: camo([(0.3, 0.34, 0.22), (0.42, 0.44, 0.3), (0.24, 0.22, 0.16)], 41),
    "gun_metal": lambda: speckled((0.55, 0.57, 0.6), seed=51),
    "gun_gold": lambda: speckled((0.9, 0.72, 0.25), seed=52, amount=0.25),
    "gun_camo": lambda: camo([(0.28, 0.35, 0.2), (0.45, 0.42, 0.28), (0.2, 0.2, 0.16)], 53),
    "gun_carbon": carbon,
    "bullet_red": lambda: glow((1.0, 0.3, 0.2)),
    "bullet_green": lambda: glow((0.3, 1.0, 0.3)),
    "bullet_blue": lambda: glow((0.3, 0.5, 1.0)),
    "bullet_yellow": lambda: glow((1.0, 0.9, 0.2)),
}

_cache = {}


def texture_png(name):
    if name not in _cache:
        w, h, rgb = TEXTURES[name]()
        _cache[name] = png(w, h, rgb)
    return _cache[name]


def main():
    os.makedirs(OUT, exist_ok=True)
    for name in TEXTURES:
        with open(os.path.join(OUT, name + ".png"), "wb") as f:
            f.write(texture_png(name))
    print("wrote", len(TEXTURES), "textures to", OUT)


if __name__ == "__main__":
    main()
