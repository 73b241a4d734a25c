#!/usr/bin/env python3
"""Draws the button pictures, the About box logos and the program icon, the
icon also at the icon theme's sizes and as SVG for the installed program.

Run with Debian's python3 (python3-pil) from this folder; the PNGs it writes
are committed, so the build needs no Python. Every shape is drawn eight times
larger and scaled down, which gives clean anti-aliased edges at 16 pixels.
Each picture is made for every display scale the program draws for, from the
same drawing: NAME.png at 100 %, NAME@1.5x.png, NAME@2x.png and NAME@3x.png,
so that no screen shows a picture scaled up.
"""
from pathlib import Path

from PIL import Image, ImageDraw, ImageEnhance

SCALE = 8
INK = (38, 70, 83, 255)        # outlines
TEAL = (32, 160, 160, 255)     # main fill
AQUA = (120, 230, 225, 255)    # light fill
PAPER = (250, 252, 250, 255)
ACCENT = (232, 111, 81, 255)   # the one warm colour
GOLD = (244, 190, 70, 255)

OUT = Path(__file__).resolve().parent / "pictures"
ICONS = Path(__file__).resolve().parent / "icons"
ICON_SIZES = (16, 32, 48, 64, 128, 256)
# Display scales and the suffix of their files.
SCALES = {1: "", 1.5: "@1.5x", 2: "@2x", 3: "@3x"}


def canvas(size):
    image = Image.new("RGBA", (size * SCALE, size * SCALE), (0, 0, 0, 0))
    return image, ImageDraw.Draw(image)


def box(*coords):
    """Coordinates in final pixels, scaled to the drawing canvas."""
    return [round(c * SCALE) for c in coords]


def scaled(size, scale):
    """Device pixels of size logical ones, rounded half up as Qt rounds them."""
    return int(size * scale + 0.5)


def finish(image, size):
    """The drawing as it is shown at each scale, a picture of size x size
    at 100 %: one per scale, by scale."""
    return {scale: image.resize((scaled(size, scale),) * 2, Image.LANCZOS) for scale in SCALES}


def disabled(picture):
    grey = ImageEnhance.Color(picture).enhance(0.0)
    grey = ImageEnhance.Brightness(grey).enhance(1.6)
    alpha = grey.getchannel("A").point(lambda a: a * 6 // 10)
    grey.putalpha(alpha)
    return grey


def two_state(pictures):
    """Normal and disabled side by side, 32 x 16 at 100 %."""
    strips = {}
    for scale, picture in pictures.items():
        side = picture.width
        strip = Image.new("RGBA", (2 * side, side), (0, 0, 0, 0))
        strip.paste(picture, (0, 0))
        strip.paste(disabled(picture), (side, 0))
        strips[scale] = strip
    return strips


def generate():
    image, d = canvas(16)
    # A four-pointed spark: a new pattern.
    d.polygon(box(8, 0.5, 10.3, 5.7, 15.5, 8, 10.3, 10.3, 8, 15.5, 5.7, 10.3, 0.5, 8, 5.7, 5.7), fill=GOLD, outline=INK, width=SCALE)
    d.ellipse(box(6.6, 6.6, 9.4, 9.4), fill=PAPER)
    return finish(image, 16)


def save():
    image, d = canvas(16)
    d.rounded_rectangle(box(1.5, 1.5, 14.5, 14.5), radius=SCALE, fill=TEAL, outline=INK, width=SCALE)
    d.rectangle(box(4, 1.5, 12, 6.5), fill=PAPER, outline=INK, width=SCALE)
    d.rectangle(box(9.5, 2.5, 11, 5.5), fill=INK)
    d.rectangle(box(4, 9.5, 12, 14.5), fill=PAPER, outline=INK, width=SCALE)
    return finish(image, 16)


def size():
    image, d = canvas(16)
    d.rectangle(box(1.5, 1.5, 14.5, 14.5), fill=AQUA, outline=INK, width=SCALE)
    d.line(box(4.5, 11.5, 11.5, 4.5), fill=INK, width=round(1.4 * SCALE))
    d.polygon(box(12.5, 3.5, 12.5, 8.5, 7.5, 3.5), fill=INK)
    d.polygon(box(3.5, 12.5, 3.5, 7.5, 8.5, 12.5), fill=INK)
    return finish(image, 16)


def color():
    image, d = canvas(16)
    # Three overlapping drops of colour.
    d.ellipse(box(1, 1.5, 9.5, 10), fill=ACCENT, outline=INK, width=SCALE)
    d.ellipse(box(6.5, 1.5, 15, 10), fill=GOLD, outline=INK, width=SCALE)
    d.ellipse(box(3.75, 6, 12.25, 14.5), fill=TEAL, outline=INK, width=SCALE)
    return finish(image, 16)


def smooth():
    image, d = canvas(16)
    # A soft spot: rings fading outwards.
    for step, shade in enumerate([(190, 240, 236, 255), (140, 220, 215, 255), (80, 190, 190, 255), TEAL]):
        inset = 1.5 + step * 1.6
        d.ellipse(box(inset, inset, 16 - inset, 16 - inset), fill=shade)
    d.ellipse(box(1.5, 1.5, 14.5, 14.5), outline=INK, width=SCALE)
    return finish(image, 16)


def tile():
    image, d = canvas(16)
    for left, top, fill in [(1.5, 1.5, TEAL), (8.5, 1.5, AQUA), (1.5, 8.5, AQUA), (8.5, 8.5, TEAL)]:
        d.rectangle(box(left, top, left + 6, top + 6), fill=fill, outline=INK, width=SCALE)
    return finish(image, 16)


def about():
    image, d = canvas(16)
    d.ellipse(box(1, 1, 15, 15), fill=TEAL, outline=INK, width=SCALE)
    d.ellipse(box(7, 3.5, 9, 5.5), fill=PAPER)
    d.rounded_rectangle(box(7, 6.8, 9, 12.5), radius=SCALE // 2, fill=PAPER)
    return finish(image, 16)


def font_color():
    image, d = canvas(16)
    d.polygon(box(2.5, 11, 6.8, 1, 9.2, 1, 13.5, 11, 11, 11, 10, 8.5, 6, 8.5, 5, 11), fill=INK)
    d.polygon(box(6.8, 6.5, 9.2, 6.5, 8, 3.5), fill=(0, 0, 0, 0))
    d.rectangle(box(1, 12.5, 15, 15), fill=ACCENT, outline=INK, width=SCALE // 2)
    return finish(image, 16)


def open_html():
    image, d = canvas(16)
    d.polygon(box(2.5, 1, 10, 1, 13.5, 4.5, 13.5, 15, 2.5, 15), fill=PAPER, outline=INK, width=SCALE)
    d.polygon(box(10, 1, 10, 4.5, 13.5, 4.5), fill=AQUA, outline=INK, width=SCALE // 2)
    w = round(1.3 * SCALE)
    d.line(box(6.5, 7.5, 4.5, 10, 6.5, 12.5), fill=TEAL, width=w, joint="curve")
    d.line(box(9.5, 7.5, 11.5, 10, 9.5, 12.5), fill=TEAL, width=w, joint="curve")
    return finish(image, 16)


def select_background():
    image, d = canvas(16)
    d.rectangle(box(1, 2.5, 15, 13.5), fill=AQUA, outline=INK, width=SCALE)
    d.polygon(box(2, 12.5, 6.5, 7, 9.5, 10.5, 11, 9, 14, 12.5), fill=TEAL)
    d.ellipse(box(10, 4.5, 13, 7.5), fill=GOLD)
    return finish(image, 16)


def logo(lit):
    """55 x 55: a V of two waves in a ring; the lit variant glows."""
    image, d = canvas(55)
    ring = (60, 235, 225, 255) if lit else TEAL
    if lit:
        d.ellipse(box(0.5, 0.5, 54.5, 54.5), fill=(255, 250, 200, 150))
    d.ellipse(box(4, 4, 51, 51), fill=PAPER if lit else (235, 245, 242, 255), outline=INK, width=2 * SCALE)
    d.ellipse(box(8, 8, 47, 47), outline=ring, width=3 * SCALE)
    v = GOLD if lit else ACCENT
    d.line(box(16, 17, 27.5, 40, 39, 17), fill=INK, width=7 * SCALE, joint="curve")
    d.line(box(16, 17, 27.5, 40, 39, 17), fill=v, width=4 * SCALE, joint="curve")
    return finish(image, 55)


# The program icon on a 48-unit grid, shared by the PNGs and the SVG: a
# rounded tile, concentric rings of the texture and the V of the logo.
ICON_GRID = 48
ICON_TILE = (2, 2, 46, 46)
ICON_TILE_FILL = (200, 245, 240, 255)
ICON_TILE_RADIUS = 8
ICON_TILE_OUTLINE = 2
ICON_RINGS = [(17, TEAL), (13, AQUA), (9, TEAL), (5, AQUA)]
ICON_RING_WIDTH = 3
ICON_V = (15, 15, 24, 33, 33, 15)
ICON_V_WIDTHS = [(5, INK), (3, ACCENT)]


def icon(size):
    image, d = canvas(size)
    k = size / ICON_GRID

    def grid(*coords):
        return box(*(c * k for c in coords))

    def length(units):  # never under a pixel, so that 16 pixels keep their outline
        return max(SCALE, round(units * k * SCALE))

    d.rounded_rectangle(grid(*ICON_TILE), radius=length(ICON_TILE_RADIUS), fill=ICON_TILE_FILL, outline=INK,
                        width=length(ICON_TILE_OUTLINE))
    c = ICON_GRID / 2
    for radius, shade in ICON_RINGS:
        d.ellipse(grid(c - radius, c - radius, c + radius, c + radius), outline=shade, width=length(ICON_RING_WIDTH))
    for line_width, shade in ICON_V_WIDTHS:
        d.line(grid(*ICON_V), fill=shade, width=length(line_width), joint="curve")
    return image.resize((size, size), Image.LANCZOS)


def hex_colour(rgba):
    return "#%02x%02x%02x" % rgba[:3]


def icon_svg():
    """The same icon as a scalable SVG; strokes are centred on their path
    where Pillow draws outlines inside the shape, hence the half-width shifts."""
    x0, y0, x1, y1 = ICON_TILE
    inset = ICON_TILE_OUTLINE / 2
    c = ICON_GRID / 2
    points = " ".join(f"{x},{y}" for x, y in zip(ICON_V[::2], ICON_V[1::2]))
    shapes = [
        f'<rect x="{x0 + inset:g}" y="{y0 + inset:g}" width="{x1 - x0 - 2 * inset:g}" height="{y1 - y0 - 2 * inset:g}" '
        f'rx="{ICON_TILE_RADIUS - inset:g}" fill="{hex_colour(ICON_TILE_FILL)}" stroke="{hex_colour(INK)}" '
        f'stroke-width="{ICON_TILE_OUTLINE:g}"/>'
    ]
    shapes += [
        f'<circle cx="{c:g}" cy="{c:g}" r="{radius - ICON_RING_WIDTH / 2:g}" fill="none" stroke="{hex_colour(shade)}" '
        f'stroke-width="{ICON_RING_WIDTH:g}"/>'
        for radius, shade in ICON_RINGS
    ]
    shapes += [
        f'<polyline points="{points}" fill="none" stroke="{hex_colour(shade)}" stroke-width="{line_width:g}" '
        f'stroke-linejoin="round"/>'
        for line_width, shade in ICON_V_WIDTHS
    ]
    body = "".join(f"  {shape}\n" for shape in shapes)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{ICON_GRID}" height="{ICON_GRID}" '
            f'viewBox="0 0 {ICON_GRID} {ICON_GRID}">\n{body}</svg>\n')


def main():
    OUT.mkdir(exist_ok=True)
    pictures = {
        "generate.png": two_state(generate()),
        "save.png": save(),
        "size.png": size(),
        "color.png": color(),
        "smooth.png": smooth(),
        "tile.png": tile(),
        "about.png": two_state(about()),
        "fontcolor.png": font_color(),
        "openhtml.png": open_html(),
        "selectbg.png": select_background(),
        "logo_off.png": logo(lit=False),
        "logo_on.png": logo(lit=True),
        # The window icon is drawn anew for each size, from its grid.
        "velmora.png": {scale: icon(scaled(ICON_GRID, scale)) for scale in SCALES},
    }
    for name, variants in pictures.items():
        for scale, picture in variants.items():
            picture.save(OUT / name.replace(".png", SCALES[scale] + ".png"), optimize=True)

    # The icon theme's sizes for the installed desktop entry.
    ICONS.mkdir(exist_ok=True)
    for side in ICON_SIZES:
        icon(side).save(ICONS / f"velmora-{side}.png", optimize=True)
    (ICONS / "velmora.svg").write_text(icon_svg())


if __name__ == "__main__":
    main()
