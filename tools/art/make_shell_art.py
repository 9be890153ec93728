#!/usr/bin/python3
"""Draws the shell's resources:
  resources/Toolbar.bmp   bitmap 105: 112 x 16, seven 16 x 16 pictures on a light
                          grey ground (the ground is left out when drawn), 8-bit
                          palette: 0 flip, 1 left arrow, 2 right arrow, 3 key (hint),
                          4 list (select), 5 question mark (help), 6 turning arrows
  resources/Icon101.bmp   icon 101, 32 x 32, 16 colours: the tangram square
  resources/Icon101_16.bmp  the same at 16 x 16
  resources/Velquin.ico   both sizes, for desktops that want an icon file
  resources/Help.htm      the help page the Help command opens

Pictures are drawn pixel by pixel (no smoothing), so they stay crisp at every
integer scale. Needs Debian's python3-pil. Run by hand:
  /usr/bin/python3 tools/art/make_shell_art.py [PREVIEW_DIR]
With a PREVIEW_DIR it also writes the strip and the icon enlarged 8 times.
"""
import os
import sys

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.normpath(os.path.join(HERE, "..", "..", "resources"))

GROUND = (192, 192, 192)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
YELLOW = (255, 216, 0)
DARK_YELLOW = (150, 110, 0)
BLUE = (30, 90, 210)
DARK_BLUE = (0, 30, 110)
GOLD = (232, 176, 32)
DARK_GOLD = (120, 80, 0)
GREEN = (0, 150, 60)
DARK_GREEN = (0, 80, 30)
RED = (200, 30, 30)
GREY = (96, 96, 96)

# The game's piece colours.
LARGE = (155, 0, 0)
MEDIUM = (0, 155, 0)
SQUARE = (0, 0, 155)
PARA = (155, 155, 0)
SMALL = (0, 155, 155)


def pixels(d, colour, points):
    for x, y in points:
        d.point((x, y), fill=colour)


def flip(d):
    # Two mirrored yellow halves of a parallelogram, an arrow both ways above.
    d.line((2, 2, 13, 2), fill=BLACK)
    pixels(d, BLACK, [(3, 1), (3, 3), (4, 0), (4, 4), (12, 1), (12, 3), (11, 0), (11, 4)])
    d.polygon([(1, 14), (6, 6), (6, 14)], fill=YELLOW, outline=DARK_YELLOW)
    d.polygon([(9, 6), (14, 14), (9, 14)], fill=YELLOW, outline=DARK_YELLOW)
    for y in range(6, 15, 2):
        d.point((7, y), fill=GREY)
        d.point((8, y + 1 if y < 14 else y), fill=GREY)


def arrow(d, right):
    body = [(1, 8), (7, 2), (7, 5), (14, 5), (14, 10), (7, 10), (7, 13)]
    if right:
        body = [(15 - x, y) for x, y in body]
    d.polygon(body, fill=BLUE, outline=DARK_BLUE)


def key(d):
    # Ring on the left, shaft to the right, two teeth below it.
    d.ellipse((0, 3, 7, 10), fill=GOLD, outline=DARK_GOLD)
    d.ellipse((2, 5, 5, 8), fill=GROUND, outline=DARK_GOLD)
    d.rectangle((7, 6, 15, 8), fill=GOLD, outline=DARK_GOLD)
    d.rectangle((10, 8, 11, 11), fill=GOLD, outline=DARK_GOLD)
    d.rectangle((13, 8, 15, 12), fill=GOLD, outline=DARK_GOLD)
    d.line((8, 7, 14, 7), fill=GOLD)


def select_list(d):
    # A sheet with three rows: a small square and a dash each.
    d.rectangle((1, 1, 14, 14), fill=WHITE, outline=GREY)
    for row, colour in enumerate((LARGE, MEDIUM, SQUARE)):
        y = 3 + row * 4
        d.rectangle((3, y, 5, y + 2), fill=colour)
        d.line((7, y + 1, 12, y + 1), fill=BLACK)


def help_mark(d):
    d.ellipse((0, 0, 15, 15), fill=GREEN, outline=DARK_GREEN)
    # A white question mark, two pixels thick.
    mark = [
        "..xxxx..",
        ".xx..xx.",
        ".....xx.",
        "....xx..",
        "...xx...",
        "...xx...",
        "........",
        "...xx...",
        "...xx...",
    ]
    for row, line in enumerate(mark):
        for col, c in enumerate(line):
            if c == "x":
                d.point((4 + col, 3 + row), fill=WHITE)


def rotate(d):
    # Two arrows chasing each other round a circle.
    d.arc((1, 1, 14, 14), 200, 340, fill=RED, width=2)
    d.arc((1, 1, 14, 14), 20, 160, fill=RED, width=2)
    d.polygon([(11, 0), (15, 4), (10, 5)], fill=RED)
    d.polygon([(4, 15), (0, 11), (5, 10)], fill=RED)


def toolbar():
    strip = Image.new("RGB", (112, 16), GROUND)
    for index, draw in enumerate([flip, lambda d: arrow(d, False), lambda d: arrow(d, True), key, select_list,
                                  help_mark, rotate]):
        cell = Image.new("RGB", (16, 16), GROUND)
        draw(ImageDraw.Draw(cell))
        strip.paste(cell, (index * 16, 0))
    return strip


def icon(size):
    unit = 7 if size == 32 else 3
    offset = (size - 4 * unit) // 2
    img = Image.new("RGB", (size, size), WHITE)
    d = ImageDraw.Draw(img)
    pieces = [
        ([(0, 0), (4, 0), (2, 2)], LARGE),
        ([(0, 0), (2, 2), (0, 4)], LARGE),
        ([(2, 4), (4, 4), (4, 2)], MEDIUM),
        ([(4, 0), (4, 2), (3, 1)], SMALL),
        ([(2, 2), (3, 3), (1, 3)], SMALL),
        ([(2, 2), (3, 1), (4, 2), (3, 3)], SQUARE),
        ([(0, 4), (1, 3), (3, 3), (2, 4)], PARA),
    ]
    for points, colour in pieces:
        d.polygon([(offset + x * unit, offset + y * unit) for x, y in points], fill=colour, outline=BLACK)
    d.rectangle((offset, offset, offset + 4 * unit, offset + 4 * unit), outline=BLACK)
    return img.quantize(colors=16)


HELP = """<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Velquin help</title>
<style>
body { font-family: sans-serif; max-width: 40em; margin: 1em auto; padding: 0 1em; line-height: 1.45; color: #222; }
h1 { font-size: 1.5em; } h2 { font-size: 1.15em; margin-top: 1.5em; }
kbd { border: 1px solid #999; border-radius: 3px; padding: 0 .3em; background: #f4f4f4; }
td { padding: .15em .8em .15em 0; vertical-align: top; }
</style>
</head>
<body>
<h1>Velquin</h1>
<p>Velquin is a tangram game. Seven pieces &ndash; two large triangles, a medium
triangle, two small triangles, a square and a parallelogram &ndash; are to cover
the grey silhouette of a figure, without overlapping.</p>

<h2>Starting</h2>
<p>The pieces fly into a square on the title screen. Tap (or click) anywhere to
start with the first figure, &ldquo;Free 1&rdquo;. The figure&rsquo;s group and number are
shown at the top of the screen.</p>

<h2>Moving and turning pieces</h2>
<ul>
<li><b>Move</b> a piece by dragging it.</li>
<li><b>Turn</b> a piece by dragging from near one of its corners: it turns about
its centre. When you let go, it settles at the nearest eighth of a turn.</li>
<li><b>Flip</b> the parallelogram over by tapping it twice quickly.</li>
<li>A dropped piece snaps onto a nearby corner or edge of the silhouette or of
another piece.</li>
</ul>
<p>When the pieces cover the whole silhouette, the game congratulates you.</p>

<h2>The menu bar</h2>
<p>The bar along the bottom of the screen holds the <b>Tools</b> menu and the
toolbar. Hold the stylus on a toolbar button (or rest the mouse on it) to see
what it does.</p>
<table>
<tr><td>Tools &gt; Hint</td><td>shows where one piece goes, a different one each time</td></tr>
<tr><td>Tools &gt; Figures &gt; Previous, Next</td><td>the figure before or after this one, across the groups</td></tr>
<tr><td>Tools &gt; Figures &gt; Select ...</td><td>a sheet of all figures of a group: pick a group
with the list or the arrows, scroll the sheet, tap a figure to play it; <b>ok</b> at the top
goes back to the figure you had</td></tr>
<tr><td>Tools &gt; How to</td><td>how to rotate a piece and how to flip the parallelogram</td></tr>
<tr><td>Tools &gt; Help</td><td>this page</td></tr>
<tr><td>Tools &gt; About</td><td>the version; <b>ok</b> at the top closes it</td></tr>
<tr><td>Tools &gt; Exit</td><td>ends the game</td></tr>
</table>
<p>The toolbar buttons, from the left: how to flip, how to rotate, hint,
previous figure, next figure, select figure, help. Previous and Next are greyed
at the first and at the last figure.</p>

<h2>Keys</h2>
<table>
<tr><td><kbd>Ctrl</kbd>+<kbd>A</kbd></td><td>About</td></tr>
<tr><td><kbd>Ctrl</kbd>+<kbd>Q</kbd></td><td>quit</td></tr>
<tr><td><kbd>Page Down</kbd>, <kbd>Page Up</kbd></td><td>next and previous figure</td></tr>
<tr><td><kbd>F1</kbd></td><td>this help</td></tr>
<tr><td>arrows, <kbd>Return</kbd>, <kbd>Escape</kbd></td><td>move through an open menu, choose, close it</td></tr>
<tr><td><kbd>Escape</kbd></td><td>closes a dialog as its <b>ok</b> does</td></tr>
<tr><td><kbd>&larr;</kbd> <kbd>&rarr;</kbd>, <kbd>&uarr;</kbd> <kbd>&darr;</kbd>, <kbd>Page Up</kbd>/<kbd>Down</kbd></td><td>in Select: the group, and scrolling the sheet</td></tr>
</table>
<p>The menus and keys work once a figure is on the screen; on the title screen
they do nothing.</p>
</body>
</html>
"""


def main():
    strip = toolbar()
    strip.quantize(colors=256).save(os.path.join(RESOURCES, "Toolbar.bmp"))
    big, small = icon(32), icon(16)
    big.save(os.path.join(RESOURCES, "Icon101.bmp"))
    small.save(os.path.join(RESOURCES, "Icon101_16.bmp"))
    big.convert("RGBA").save(os.path.join(RESOURCES, "Velquin.ico"), sizes=[(32, 32), (16, 16)],
                              append_images=[small.convert("RGBA")])
    with open(os.path.join(RESOURCES, "Help.htm"), "w", encoding="utf-8") as f:
        f.write(HELP)
    if len(sys.argv) > 1:
        out = sys.argv[1]
        os.makedirs(out, exist_ok=True)
        strip.resize((112 * 8, 16 * 8), Image.NEAREST).save(os.path.join(out, "toolbar_x8.png"))
        big.convert("RGB").resize((256, 256), Image.NEAREST).save(os.path.join(out, "icon_x8.png"))
        small.convert("RGB").resize((128, 128), Image.NEAREST).save(os.path.join(out, "icon16_x8.png"))


if __name__ == "__main__":
    main()
