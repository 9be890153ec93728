#!/usr/bin/python3
"""Draws resources/Background.bmp (80 x 60, a tileable light paper texture) and
resources/VelquinLogo.bmp (160 x 72, the title logo), both 24-bit BMPs.

Needs Debian's python3-pil and fonts-dejavu. Run by hand:
  /usr/bin/python3 tools/art/make_art.py [PREVIEW_DIR]
With a PREVIEW_DIR it also writes PNG previews: the tile repeated 3 x 5 and the
logo on the background as the title screen shows it.
"""
import math
import os
import random
import sys

from PIL import Image, ImageDraw, ImageFilter, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.normpath(os.path.join(HERE, "..", "..", "resources"))
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"

TILE_W, TILE_H = 80, 60
LOGO_W, LOGO_H = 160, 72
# Where the logo lands on the 240 pixel wide play field: (240 - 160) / 2, 2.
LOGO_X, LOGO_Y = 40, 2

PAPER = (234, 225, 205)  # light warm paper
PIECE_COLOURS = {"large": (155, 0, 0), "medium": (0, 155, 0), "square": (0, 0, 155),
                 "para": (155, 155, 0), "small": (0, 155, 155)}


def periodic_noise(w, h, cells_x, cells_y, rng):
    """Smooth value noise that wraps at w and h: lattice values interpolated
    with a smooth step, the lattice itself wrapping."""
    lattice = [[rng.uniform(-1, 1) for _ in range(cells_x)] for _ in range(cells_y)]
    out = [[0.0] * w for _ in range(h)]
    for y in range(h):
        fy = y * cells_y / h
        y0 = int(fy)
        ty = fy - y0
        ty = ty * ty * (3 - 2 * ty)
        for x in range(w):
            fx = x * cells_x / w
            x0 = int(fx)
            tx = fx - x0
            tx = tx * tx * (3 - 2 * tx)
            a = lattice[y0 % cells_y][x0 % cells_x]
            b = lattice[y0 % cells_y][(x0 + 1) % cells_x]
            c = lattice[(y0 + 1) % cells_y][x0 % cells_x]
            d = lattice[(y0 + 1) % cells_y][(x0 + 1) % cells_x]
            top = a + (b - a) * tx
            bottom = c + (d - c) * tx
            out[y][x] = top + (bottom - top) * ty
    return out


def background():
    rng = random.Random(20261216)
    layers = [
        (periodic_noise(TILE_W, TILE_H, 4, 3, rng), 2.5),    # broad clouding, faint: it repeats
        (periodic_noise(TILE_W, TILE_H, 8, 6, rng), 2.5),
        (periodic_noise(TILE_W, TILE_H, 16, 12, rng), 1.5),
        (periodic_noise(TILE_W, TILE_H, 40, 30, rng), 1.2),  # fine tooth
    ]
    # A few faint fibres, drawn so they wrap around the tile's edges.
    fibres = [[0.0] * TILE_W for _ in range(TILE_H)]
    for _ in range(14):
        x, y = rng.uniform(0, TILE_W), rng.uniform(0, TILE_H)
        angle = rng.uniform(0, math.pi)
        length = rng.uniform(6, 16)
        strength = rng.choice((-1, 1)) * rng.uniform(2.0, 4.0)
        steps = int(length * 2)
        for s in range(steps):
            px = int(x + math.cos(angle) * s / 2) % TILE_W
            py = int(y + math.sin(angle) * s / 2) % TILE_H
            fibres[py][px] = strength
    img = Image.new("RGB", (TILE_W, TILE_H))
    px = img.load()
    for y in range(TILE_H):
        for x in range(TILE_W):
            v = sum(layer[y][x] * amp for layer, amp in layers) + fibres[y][x] + rng.uniform(-1.2, 1.2)
            # Warm: the red channel varies a little less than the blue, so
            # darker spots turn slightly golden instead of grey.
            px[x, y] = tuple(max(0, min(255, round(c + v * k))) for c, k in zip(PAPER, (0.9, 1.0, 1.2)))
    return img


def tangram_square(size):
    """The seven pieces put together into a square, corners in [0, size]."""
    q = size / 4.0
    pieces = [
        ("large", [(0, 0), (4, 0), (2, 2)]),
        ("large", [(0, 0), (2, 2), (0, 4)]),
        ("medium", [(4, 2), (4, 4), (2, 4)]),
        ("square", [(2, 2), (3, 1), (4, 2), (3, 3)]),
        ("small", [(4, 0), (4, 2), (3, 1)]),
        ("small", [(2, 2), (3, 3), (1, 3)]),
        ("para", [(0, 4), (1, 3), (3, 3), (2, 4)]),
    ]
    return [(kind, [(x * q, y * q) for x, y in pts]) for kind, pts in pieces]


def logo(tile):
    S = 4  # drawn four times larger, then reduced: smooth edges
    W, H = LOGO_W * S, LOGO_H * S
    layer = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    # Soft shadow under the card.
    shadow = Image.new("L", (W, H), 0)
    ImageDraw.Draw(shadow).rounded_rectangle((4 * S, 5 * S, W - 2 * S, H - 1 * S), radius=9 * S, fill=110)
    shadow = shadow.filter(ImageFilter.GaussianBlur(2 * S))
    layer.paste((70, 45, 20, 255), (0, 0), shadow)
    # The card: dark walnut frame, thin gold line, cream ground.
    card = (2 * S, 2 * S, W - 4 * S, H - 4 * S)
    d.rounded_rectangle(card, radius=9 * S, fill=(92, 52, 30, 255))
    inner = (card[0] + 3 * S, card[1] + 3 * S, card[2] - 3 * S, card[3] - 3 * S)
    d.rounded_rectangle(inner, radius=6 * S, fill=(214, 178, 96, 255))
    ground = (inner[0] + S, inner[1] + S, inner[2] - S, inner[3] - S)
    d.rounded_rectangle(ground, radius=5 * S, fill=(250, 242, 222, 255))
    # The motif: a small tangram square, tilted as a diamond.
    motif_size = 27 * S
    cx, cy = 30 * S, (card[1] + card[3]) / 2
    turn = math.radians(45)
    for kind, pts in tangram_square(motif_size):
        out = []
        for x, y in pts:
            x -= motif_size / 2
            y -= motif_size / 2
            out.append((cx + x * math.cos(turn) - y * math.sin(turn), cy + x * math.sin(turn) + y * math.cos(turn)))
        d.polygon(out, fill=PIECE_COLOURS[kind] + (255,))
        d.line(out + [out[0]], fill=(250, 242, 222, 255), width=int(0.8 * S))
    # The word.
    font = ImageFont.truetype(FONT, 22 * S)
    text = "Velquin"
    box = d.textbbox((0, 0), text, font=font)
    tw, th = box[2] - box[0], box[3] - box[1]
    left = 52 * S + ((ground[2] - 52 * S) - tw) / 2 - box[0]
    top = cy - th / 2 - box[1] - 3 * S
    d.text((left + 1.2 * S, top + 1.2 * S), text, font=font, fill=(214, 178, 96, 255))
    d.text((left, top), text, font=font, fill=(120, 20, 16, 255))
    small = ImageFont.truetype(FONT, 8 * S)
    sub = "T A N G R A M"
    sbox = d.textbbox((0, 0), sub, font=small)
    sw = sbox[2] - sbox[0]
    d.text((52 * S + ((ground[2] - 52 * S) - sw) / 2 - sbox[0], top + th + 6 * S), sub, font=small,
           fill=(92, 52, 30, 255))
    layer = layer.resize((LOGO_W, LOGO_H), Image.LANCZOS)
    # Outside the card the logo shows the background exactly where the title
    # screen puts it, so the rounded corners and the shadow blend in.
    base = Image.new("RGB", (LOGO_W, LOGO_H))
    for y in range(LOGO_H):
        for x in range(LOGO_W):
            base.putpixel((x, y), tile.getpixel(((x + LOGO_X) % TILE_W, (y + LOGO_Y) % TILE_H)))
    base.paste(layer, (0, 0), layer)
    return base


def main():
    tile = background()
    tile.save(os.path.join(RESOURCES, "Background.bmp"))
    mark = logo(tile)
    mark.save(os.path.join(RESOURCES, "VelquinLogo.bmp"))
    if len(sys.argv) > 1:
        out = sys.argv[1]
        os.makedirs(out, exist_ok=True)
        field = Image.new("RGB", (TILE_W * 3, TILE_H * 5))
        for i in range(3):
            for j in range(5):
                field.paste(tile, (i * TILE_W, j * TILE_H))
        field.save(os.path.join(out, "background_3x5.png"))
        title = field.crop((0, 0, 240, 268))
        title.paste(mark, (LOGO_X, LOGO_Y))
        d = ImageDraw.Draw(title)
        d.polygon([(80, 120), (160, 120), (120, 200)], fill=(150, 150, 150))
        d.polygon([(60, 210), (100, 210), (60, 250)], fill=(155, 0, 0))
        d.polygon([(170, 210), (200, 210), (200, 240)], fill=(0, 155, 155))
        d.text((40, 190), "Tap screen to start playing . . .", fill=(0, 0, 0))
        title.save(os.path.join(out, "title_preview.png"))


if __name__ == "__main__":
    main()
