#!/usr/bin/python3
"""Draws the wizard window's artwork: program icon, page pictures and skins; and writes the
application manifest and the resource script that binds them into setup.exe.

Everything is drawn here from shapes, gradients and the WenQuanYi Zen Hei font, so the
artwork can be changed by editing code and re-running, and the committed files are exactly
what this script writes (same Pillow and FreeType give the same bytes).

Usage: /usr/bin/python3 scripts/make_assets.py [output folder]
       (default: wizard/assets next to this script's repository root)
"""

import math
import os
import struct
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

FONT_PATH = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"

# Shapes are drawn this many times larger and scaled down, which gives smooth edges that
# ImageDraw alone does not.
SS = 4

# Palette: slate frame, white page, one purple accent shared with the progress bar.
SLATE_TOP = (61, 70, 89)
SLATE_BOTTOM = (44, 51, 66)
SLATE_TEXT = (45, 51, 66)
GREY_TEXT = (107, 114, 128)
BODY = (236, 239, 244)
PANEL_BORDER = (214, 219, 228)
OUTLINE = (44, 51, 64)
PURPLE = (110, 79, 214)
PURPLE_LIGHT = (155, 126, 240)
PURPLE_DARK = (86, 58, 190)
LAVENDER = (238, 233, 253)
GOLD = (242, 182, 64)

_fonts = {}


def font(size):
    if size not in _fonts:
        _fonts[size] = ImageFont.truetype(FONT_PATH, size, index=0)
    return _fonts[size]


# ---------------------------------------------------------------- drawing primitives


def lerp(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def rgba(color, alpha=255):
    return tuple(color[:3]) + (alpha,)


def gradient(size, start, end, horizontal=False):
    """An opaque RGBA image holding a linear gradient from `start` to `end`, top to bottom
    (or left to right)."""
    w, h = size
    steps = w if horizontal else h
    strip = Image.new("RGBA", (steps, 1) if horizontal else (1, steps))
    for i in range(steps):
        color = rgba(lerp(start, end, i / max(steps - 1, 1)))
        strip.putpixel((i, 0) if horizontal else (0, i), color)
    return strip.resize((w, h), Image.NEAREST)


def mask(size, draw_fn):
    """An anti-aliased L mask: draw_fn(draw, s) paints white at SS times the size, where
    s(x) scales a coordinate."""
    w, h = size
    big = Image.new("L", (w * SS, h * SS), 0)
    draw_fn(ImageDraw.Draw(big), lambda v: v * SS)
    return big.resize((w, h), Image.LANCZOS)


def rounded(size, box, radius):
    x0, y0, x1, y1 = box
    return mask(size, lambda d, s: d.rounded_rectangle(
        (s(x0), s(y0), s(x1) - 1, s(y1) - 1), radius=s(radius), fill=255))


def ellipse(size, box):
    x0, y0, x1, y1 = box
    return mask(size, lambda d, s: d.ellipse((s(x0), s(y0), s(x1) - 1, s(y1) - 1), fill=255))


def polygon(size, points):
    return mask(size, lambda d, s: d.polygon([(s(x), s(y)) for x, y in points], fill=255))


def line_mask(size, points, width):
    def paint(d, s):
        pts = [(s(x), s(y)) for x, y in points]
        d.line(pts, fill=255, width=round(s(width)), joint="curve")
        r = s(width) / 2
        for x, y in (pts[0], pts[-1]):
            d.ellipse((x - r, y - r, x + r, y + r), fill=255)
    return mask(size, paint)


def ring(size, box, radius, width):
    """The outline of a rounded rectangle, `width` pixels wide, inside `box`."""
    x0, y0, x1, y1 = box
    outer = rounded(size, box, radius)
    inner = rounded(size, (x0 + width, y0 + width, x1 - width, y1 - width),
                    max(radius - width, 0))
    return ImageChops.subtract(outer, inner)


def fill(img, m, paint, alpha=255):
    """Composites `paint` (a colour or an RGBA image of img's size) through mask m."""
    if isinstance(paint, tuple):
        layer = Image.new("RGBA", img.size, rgba(paint))
    else:
        layer = paint.copy()
    a = ImageChops.multiply(layer.getchannel("A"), m)
    if alpha != 255:
        a = a.point(lambda v: v * alpha // 255)
    layer.putalpha(a)
    img.alpha_composite(layer)


def text(img, xy, s, size, color, anchor="la", bold=False, alpha=255):
    layer = Image.new("RGBA", img.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    stroke = 1 if bold else 0
    d.text(xy, s, font=font(size), fill=rgba(color, alpha), anchor=anchor,
           stroke_width=stroke, stroke_fill=rgba(color, alpha))
    img.alpha_composite(layer)


def text_width(s, size, bold=False):
    return font(size).getlength(s) + (2 if bold else 0)


def shadow(img, m, offset=(0, 2), blur=4, color=(30, 36, 48), alpha=60):
    """A soft shadow of mask m, drawn beneath what follows."""
    moved = ImageChops.offset(m, *offset).filter(ImageFilter.GaussianBlur(blur))
    fill(img, moved, color, alpha)


# ---------------------------------------------------------------- motifs


def book(img, cx, top, width, height, cover, pages=(255, 255, 255), lines=(214, 208, 236)):
    """An open book seen from the front: cover behind, two slightly curved pages."""
    size = img.size
    half = width / 2
    shadow(img, rounded(size, (cx - half - 4, top + 6, cx + half + 4, top + height + 8), 6),
           offset=(0, 3), blur=5, alpha=50)
    fill(img, rounded(size, (cx - half - 4, top + 6, cx + half + 4, top + height + 6), 6), cover)
    sag = height * 0.08
    for side in (-1, 1):
        outer = cx + side * (half - 2)
        pts = [(cx, top + sag)]
        steps = 12
        for i in range(steps + 1):  # top edge curves up towards the outer corner
            t = i / steps
            pts.append((cx + side * (half - 2) * t, top + sag - sag * (2 * t - t * t)))
        pts += [(outer, top + height - 2), (cx, top + height + sag - 2)]
        fill(img, polygon(size, pts), pages)
        for k in range(1, 5):  # text lines on each page
            y = top + height * (0.18 + 0.16 * k)
            x_in, x_out = cx + side * width * 0.08, cx + side * (half - width * 0.1)
            if k == 4:
                x_out = cx + side * (half * 0.55)
            fill(img, line_mask(size, [(min(x_in, x_out), y), (max(x_in, x_out), y)],
                                max(width / 90, 1.5)), lines)
    fill(img, line_mask(size, [(cx, top + sag), (cx, top + height + sag - 2)], 1.5),
         lerp(lines, cover, 0.4))


def bubble(img, box, color, tail_left=True, label=None, label_size=18, label_color=(255,) * 3):
    size = img.size
    x0, y0, x1, y1 = box
    shadow(img, rounded(size, box, (y1 - y0) / 2), offset=(0, 3), blur=4, alpha=40)
    fill(img, rounded(size, box, (y1 - y0) / 2), color)
    if tail_left:
        tail = [(x0 + 14, y1 - 6), (x0 + 6, y1 + 10), (x0 + 28, y1 - 3)]
    else:
        tail = [(x1 - 14, y1 - 6), (x1 - 6, y1 + 10), (x1 - 28, y1 - 3)]
    fill(img, polygon(size, tail), color)
    if label:
        # Not emboldened: the stroke would swallow the dot of an "i".
        text(img, ((x0 + x1) / 2, (y0 + y1) / 2), label, label_size, label_color, anchor="mm")


def letter_tile(img, cx, cy, side, letter, color, text_color=(255, 255, 255), tilt=0):
    """A rounded letter block, optionally tilted by `tilt` degrees."""
    pad = side
    tile = Image.new("RGBA", (side + 2 * pad, side + 2 * pad), (0, 0, 0, 0))
    box = (pad, pad, pad + side, pad + side)
    shadow(tile, rounded(tile.size, box, side * 0.22), offset=(0, 3), blur=3, alpha=55)
    fill(tile, rounded(tile.size, box, side * 0.22), color)
    fill(tile, rounded(tile.size, (pad, pad, pad + side, pad + side * 0.5), side * 0.22),
         (255, 255, 255), alpha=34)
    text(tile, (pad + side / 2, pad + side / 2 + 1), letter, round(side * 0.62), text_color,
         anchor="mm", bold=True)
    if tilt:
        tile = tile.rotate(tilt, resample=Image.BICUBIC)
    img.alpha_composite(tile, (round(cx - tile.width / 2), round(cy - tile.height / 2)))


def sparkle(img, cx, cy, r, color, alpha=255):
    k = r * 0.28
    pts = [(cx, cy - r), (cx + k, cy - k), (cx + r, cy), (cx + k, cy + k),
           (cx, cy + r), (cx - k, cy + k), (cx - r, cy), (cx - k, cy - k)]
    fill(img, polygon(img.size, pts), color, alpha)


def blossom(img, cx, cy, r, petal=(244, 143, 160), heart=GOLD):
    """A five-petal plum blossom, the season's flower for the New Year edition."""
    for i in range(5):
        a = math.radians(-90 + 72 * i)
        px, py = cx + math.cos(a) * r * 0.55, cy + math.sin(a) * r * 0.55
        pr = r * 0.5
        fill(img, ellipse(img.size, (px - pr, py - pr, px + pr, py + pr)), petal)
    hr = r * 0.22
    fill(img, ellipse(img.size, (cx - hr, cy - hr, cx + hr, cy + hr)), heart)


def logo_tile(img, x, y, side):
    """The product mark: a purple tile holding a white open book under a "T"."""
    size = img.size
    box = (x, y, x + side, y + side)
    fill(img, rounded(size, box, side * 0.23),
         _offset_gradient(size, box, PURPLE_LIGHT, PURPLE_DARK))
    u = side / 64  # the mark is designed on a 64-pixel grid
    # "T": crossbar and stem
    fill(img, rounded(size, (x + 17 * u, y + 11 * u, x + 47 * u, y + 19 * u), 2.5 * u),
         (255, 255, 255))
    fill(img, rounded(size, (x + 28 * u, y + 11 * u, x + 36 * u, y + 36 * u), 2.5 * u),
         (255, 255, 255))
    # open book: two pages whose upper edges rise towards the outer corners
    for side_sign in (-1, 1):
        cx = x + 32 * u
        pts = [(cx, y + 41 * u)]
        for i in range(9):
            t = i / 8
            pts.append((cx + side_sign * 20 * u * t, y + (41 - 5 * (2 * t - t * t)) * u))
        pts += [(cx + side_sign * 20 * u, y + 50 * u), (cx, y + 54 * u)]
        fill(img, polygon(size, pts), (255, 255, 255))
    fill(img, line_mask(size, [(x + 32 * u, y + 42 * u), (x + 32 * u, y + 53 * u)], 1.6 * u),
         PURPLE)


def _offset_gradient(size, box, top, bottom):
    """A full-size RGBA gradient whose ramp spans only `box` vertically."""
    x0, y0, x1, y1 = box
    img = Image.new("RGBA", size, rgba(bottom))
    band = gradient((size[0], max(round(y1 - y0), 1)), top, bottom)
    top_part = Image.new("RGBA", (size[0], max(round(y0), 0)), rgba(top))
    img.paste(top_part, (0, 0))
    img.paste(band, (0, max(round(y0), 0)))
    return img


# ---------------------------------------------------------------- assets


def make_icon():
    img = Image.new("RGBA", (64, 64), (0, 0, 0, 0))
    logo_tile(img, 2, 2, 60)
    return img


def make_frame():
    w, h = 600, 460
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    outer = rounded((w, h), (0, 0, w, h), 8)

    face = Image.new("RGBA", (w, h), rgba(BODY))
    face.alpha_composite(gradient((w, 40), SLATE_TOP, SLATE_BOTTOM), (0, 0))
    face.alpha_composite(gradient((w, 84), (250, 251, 253), BODY), (0, 40))
    fill(face, rounded((w, h), (0, 0, w, 1), 0), (255, 255, 255), alpha=30)  # top sheen
    fill(face, rounded((w, h), (0, 39, w, 40), 0), (30, 35, 46))
    fill(face, rounded((w, h), (0, 40, w, 41), 0), (255, 255, 255), alpha=200)

    # A calm pattern of soft circles on the header's right, behind the product mark; kept
    # out of the title bar and the page panel.
    header = rounded((w, h), (0, 41, w, 124), 0)
    for cx, cy, r, a in ((560, 52, 70, 22), (492, 120, 46, 16), (600, 118, 38, 18)):
        circle = ImageChops.multiply(ellipse((w, h), (cx - r, cy - r, cx + r, cy + r)), header)
        fill(face, circle, PURPLE_LIGHT, alpha=a)

    # Product mark and name, right-aligned in the header.
    name_w = max(text_width("Tesmira", 22, bold=True), text_width("轻松学英语 · 新春特别版", 12))
    tile_x = round(578 - name_w - 10 - 40)
    logo_tile(face, tile_x, 62, 40)
    text(face, (tile_x + 50, 62), "Tesmira", 22, SLATE_TEXT, bold=True)
    text(face, (tile_x + 50, 89), "轻松学英语 · 新春特别版", 12, GREY_TEXT)

    # Heading above the step labels; the labels themselves are drawn by the window.
    text(face, (56, 52), "安装向导", 20, SLATE_TEXT, bold=True)
    text(face, (56, 78), "Setup Wizard", 11, GREY_TEXT)

    # Step track under the four labels.
    fill(face, line_mask((w, h), [(60, 123), (260, 123)], 2), (205, 210, 220))
    for cx in (76, 132, 188, 244):
        fill(face, ellipse((w, h), (cx - 3, 120, cx + 3, 126)), (180, 168, 232))

    # The page panel, lifted slightly from the body.
    panel = (22, 128, 582, 440)
    shadow(face, rounded((w, h), panel, 5), offset=(0, 1), blur=3, alpha=40)
    fill(face, rounded((w, h), panel, 5), PANEL_BORDER)
    fill(face, rounded((w, h), (23, 129, 581, 439), 4), (255, 255, 255))

    fill(img, outer, face)
    fill(img, ring((w, h), (0, 0, w, h), 8, 1), OUTLINE)
    return img


# The page pictures are drawn at 600x375 and stored at the size of the picture box that shows
# each (wizard/window_definition.cpp), scaled to cover it and centred as the box would scale
# them, so that decoding one takes no more memory than the box shows.
WELCOME_BOX = (562, 264)
INSTALL_BOX = (480, 208)


def cover(img, size):
    """`img` scaled uniformly to cover `size`, centred and cropped."""
    w, h = img.size
    bw, bh = size
    scale = max(bw / w, bh / h)
    shown_w, shown_h = bw / scale, bh / scale
    left, top = (w - shown_w) / 2, (h - shown_h) / 2
    return img.resize(size, Image.BICUBIC, box=(left, top, left + shown_w, top + shown_h))


def make_welcome():
    w, h = 600, 375
    img = gradient((w, h), (255, 255, 255), (241, 236, 253), horizontal=True)
    # Big soft shapes give depth without drawing attention.
    fill(img, ellipse((w, h), (330, -40, 700, 330)), LAVENDER, alpha=220)
    fill(img, ellipse((w, h), (380, 20, 640, 280)), (228, 220, 252), alpha=200)
    fill(img, ellipse((w, h), (-80, 250, 260, 470)), LAVENDER, alpha=160)
    wave = [(x, 312 + 10 * (x / 600) ** 2 - 22 * (x / 600)) for x in range(0, 601, 20)]
    wave += [(600, 375), (0, 375)]
    fill(img, polygon((w, h), wave), (225, 216, 250), alpha=170)

    # Illustration on the right: open book, speech bubbles, letter blocks, blossoms.
    book(img, 468, 178, 170, 96, PURPLE)
    bubble(img, (372, 84, 462, 122), PURPLE_LIGHT, tail_left=False, label="Hello!",
           label_size=19)
    bubble(img, (486, 66, 562, 102), (255, 255, 255), tail_left=True, label="你好",
           label_size=19, label_color=PURPLE_DARK)
    letter_tile(img, 382, 258, 36, "A", (240, 137, 93), tilt=8)
    letter_tile(img, 554, 258, 34, "B", (74, 176, 160), tilt=-7)
    letter_tile(img, 528, 146, 28, "C", GOLD, tilt=10)
    blossom(img, 548, 294, 13)
    blossom(img, 572, 304, 9)
    blossom(img, 404, 150, 9)
    sparkle(img, 352, 140, 8, GOLD)
    sparkle(img, 578, 130, 6, PURPLE_LIGHT)
    sparkle(img, 452, 298, 5, GOLD, alpha=200)

    # Welcome text on the left, inside the band the page always shows.
    text(img, (44, 104), "欢迎安装", 36, SLATE_TEXT, bold=True)
    text(img, (44 + text_width("欢迎安装 ", 36, bold=True), 104), "Tesmira", 36, PURPLE, bold=True)
    fill(img, rounded((w, h), (46, 158, 94, 163), 2.5), PURPLE)
    fill(img, rounded((w, h), (98, 158, 108, 163), 2.5), GOLD)
    text(img, (44, 180), "轻松学英语 · 1.2 新春特别版", 19, PURPLE_DARK)
    text(img, (44, 220), "本向导将引导您完成安装。", 14, GREY_TEXT)
    text(img, (44, 246), "点击“下一步”继续。", 14, GREY_TEXT)
    return img.convert("RGB")


def make_install():
    w, h = 600, 375
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    # A soft rounded card behind the motifs; its edges fade into the white page.
    card = rounded((w, h), (70, 72, 530, 308), 24).filter(ImageFilter.GaussianBlur(6))
    fill(img, card, (246, 243, 254))
    fill(img, ellipse((w, h), (220, 92, 380, 252)), LAVENDER)

    book(img, 300, 150, 150, 80, PURPLE)
    bubble(img, (372, 96, 444, 130), PURPLE_LIGHT, tail_left=True, label="Hi!", label_size=19)
    letter_tile(img, 172, 150, 40, "A", (240, 137, 93), tilt=6)
    letter_tile(img, 206, 212, 34, "B", (74, 176, 160), tilt=-6)
    letter_tile(img, 430, 204, 36, "C", GOLD, tilt=7)
    sparkle(img, 150, 228, 6, PURPLE_LIGHT)
    sparkle(img, 470, 140, 7, GOLD)
    sparkle(img, 250, 104, 5, PURPLE_LIGHT)
    blossom(img, 482, 258, 10)

    text(img, (300, 284), "正在为您安装 Tesmira，请稍候……", 20, SLATE_TEXT, anchor="mm")
    return img


def make_button(state):
    w, h = 96, 32
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    top, bottom, border = {
        "normal": ((250, 251, 252), (226, 229, 234), (170, 177, 189)),
        "hover": ((255, 255, 255), (228, 235, 250), (128, 150, 200)),
        "pressed": ((208, 212, 219), (226, 229, 234), (138, 145, 158)),
    }[state]
    body = (0, 0, w, h)
    fill(img, rounded((w, h), body, 4), border)
    fill(img, rounded((w, h), (1, 1, w - 1, h - 1), 3), gradient((w, h), top, bottom))
    if state == "pressed":  # inset: a shadow along the top edge
        fill(img, ring((w, h), (1, 1, w - 1, h + 6), 3, 1), (0, 0, 0), alpha=40)
    else:  # raised: a light line along the top edge
        fill(img, ring((w, h), (1, 1, w - 1, h + 6), 3, 1), (255, 255, 255), alpha=200)
    return img


BAR = (0, 6, 480, 20)  # the visible bar inside the 26-pixel control


def make_progress_track():
    w, h = 480, 26
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    fill(img, rounded((w, h), BAR, 7), (200, 205, 214))
    fill(img, rounded((w, h), (1, 7, w - 1, 19), 6), gradient((w, h), (218, 222, 229),
                                                             (238, 240, 244)))
    return img


def make_progress_fill():
    w, h = 480, 26
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    fill(img, rounded((w, h), BAR, 7), PURPLE_DARK)
    face = Image.new("RGBA", (w, h), rgba(PURPLE))
    face.alpha_composite(gradient((w, 12), PURPLE_LIGHT, PURPLE), (0, 7))
    # Gentle diagonal stripes, the usual sign of a bar that is moving.
    stripes = mask((w, h), lambda d, s: [
        d.polygon([(s(x), s(26)), (s(x + 10), s(0)), (s(x + 20), s(0)), (s(x + 10), s(26))],
                  fill=255) for x in range(-20, w + 20, 24)])
    fill(face, stripes, (255, 255, 255), alpha=28)
    fill(img, rounded((w, h), (1, 7, w - 1, 19), 6), face)
    fill(img, rounded((w, h), (5, 8, w - 5, 12), 2), (255, 255, 255), alpha=60)  # gloss
    return img


CAPTION_STYLE = {
    # state: (background colour, background alpha, glyph colour)
    "normal": ((0, 0, 0), 0, (214, 220, 230)),
    "hover": ((255, 255, 255), 42, (255, 255, 255)),
    "pressed": ((0, 0, 0), 70, (196, 204, 216)),
}
CLOSE_STYLE = {
    "normal": ((0, 0, 0), 0, (214, 220, 230)),
    "hover": ((224, 67, 67), 255, (255, 255, 255)),
    "pressed": ((178, 46, 46), 255, (240, 220, 220)),
}


def caption_button(glyph, state):
    # The sizes the frame gives its caption buttons, written a second time in its own table
    # (kButtons in platform/win32/window_ex_win.cpp): a change goes into both. The Wine scripts
    # take them from these pictures to click the buttons (wizard-lib.sh).
    w = 39 if glyph == "close" else 28
    h = 20
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    bg, bg_alpha, ink = (CLOSE_STYLE if glyph == "close" else CAPTION_STYLE)[state]
    if bg_alpha:
        # The buttons hang from the window's top edge: square top, rounded bottom.
        back = ImageChops.add(rounded((w, h), (0, 0, w, h), 4), rounded((w, h), (0, 0, w, 8), 0))
        fill(img, back, bg, bg_alpha)
    size = (w, h)
    cx = w / 2
    if glyph == "min":
        g = line_mask(size, [(cx - 5, 13), (cx + 5, 13)], 1.6)
    elif glyph == "max":
        g = ring(size, (cx - 5.5, 4.5, cx + 5.5, 14.5), 1, 1.5)
        g = ImageChops.add(g, rounded(size, (cx - 5.5, 4.5, cx + 5.5, 7), 1))
    elif glyph == "restore":
        back = ring(size, (cx - 2.5, 3.5, cx + 6.5, 11.5), 1, 1.4)
        front_box = (cx - 6.5, 7.5, cx + 2.5, 15.5)
        back = ImageChops.subtract(back, rounded(size, front_box, 1))
        front = ring(size, front_box, 1, 1.4)
        g = ImageChops.add(back, front)
    else:
        g = ImageChops.add(line_mask(size, [(cx - 4.5, 5.5), (cx + 4.5, 14.5)], 1.6),
                           line_mask(size, [(cx + 4.5, 5.5), (cx - 4.5, 14.5)], 1.6))
    fill(img, g, ink)
    return img


# ---------------------------------------------------------------- file formats


def write_ico(img, path):
    """A one-image icon holding an uncompressed 32-bpp DIB and its AND mask, which every
    loader (Wine's LoadImage included) reads, unlike a PNG entry."""
    w, h = img.size
    xor = bytearray()
    and_rows = bytearray()
    row_bytes = ((w + 31) // 32) * 4
    for y in range(h - 1, -1, -1):  # DIB rows go bottom-up
        bits = bytearray(row_bytes)
        for x in range(w):
            r, g, b, a = img.getpixel((x, y))
            if a == 0:
                r = g = b = 0
                bits[x // 8] |= 0x80 >> (x % 8)
            xor += bytes((b, g, r, a))
        and_rows += bits
    header = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 32, 0, len(xor) + len(and_rows),
                         0, 0, 0, 0)
    image = header + bytes(xor) + bytes(and_rows)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(image), 6 + 16)
    with open(path, "wb") as f:
        f.write(directory + entry + image)


def save_png(img, path):
    img.save(path, "PNG", optimize=True)


CAPTION_GLYPHS = ("min", "max", "restore", "close")
STATES = ("normal", "hover", "pressed")


def assets():
    """(file name, resource name, image) for every RCDATA picture, in resource order."""
    out = [
        ("welcome.png", "PICTURE_WELCOME", cover(make_welcome(), WELCOME_BOX)),
        ("install.png", "PICTURE_INSTALL", cover(make_install(), INSTALL_BOX)),
        ("frame.png", "SKIN_FRAME", make_frame()),
    ]
    out += [(f"button_{s}.png", f"SKIN_BUTTON_{s.upper()}", make_button(s)) for s in STATES]
    out += [("progress_track.png", "SKIN_PROGRESS_TRACK", make_progress_track()),
            ("progress_fill.png", "SKIN_PROGRESS_FILL", make_progress_fill())]
    out += [(f"caption_{g}_{s}.png", f"SKIN_CAPTION_{g.upper()}_{s.upper()}",
             caption_button(g, s)) for g in CAPTION_GLYPHS for s in STATES]
    return out


# Windows takes a 32-bit program named like an installer that carries no manifest for one, and
# asks for elevation: a standard user would then install as the administrator, and the
# shortcuts would land in the administrator's profile. This manifest says how setup.exe runs
# and nothing else.
MANIFEST = """\
<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<assembly xmlns="urn:schemas-microsoft-com:asm.v1" manifestVersion="1.0">
  <trustInfo xmlns="urn:schemas-microsoft-com:asm.v3">
    <security>
      <requestedPrivileges>
        <requestedExecutionLevel level="highestAvailable" uiAccess="false"/>
      </requestedPrivileges>
    </security>
  </trustInfo>
</assembly>
"""


def write_manifest(path):
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write(MANIFEST)


def write_rc(entries, path):
    lines = ["// Written by scripts/make_assets.py; edit the script, not this file.",
             "",
             "// The application manifest: resource type 24 (RT_MANIFEST), id 1.",
             '1 24 "setup.manifest"',
             "",
             'DEFAULT_ICON ICON "tesmira.ico"',
             ""]
    width = max(len(name) for _, name, _ in entries)
    lines += [f'{name:<{width}} RCDATA "{file}"' for file, name, _ in entries]
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "wizard", "assets")
    os.makedirs(out_dir, exist_ok=True)
    entries = assets()
    for file, _, img in entries:
        save_png(img, os.path.join(out_dir, file))
    write_ico(make_icon(), os.path.join(out_dir, "tesmira.ico"))
    write_manifest(os.path.join(out_dir, "setup.manifest"))
    write_rc(entries, os.path.join(out_dir, "assets.rc"))


if __name__ == "__main__":
    main()
