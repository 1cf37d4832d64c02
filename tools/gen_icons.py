#!/usr/bin/env python3
"""The desktop icon of Deepcave, in the sizes desktops look for.

The icon is the hero of content/sprites/player.png, drawn by the same code as
the game's own sheet (tools/gen_art.py), standing in the light of a
checkpoint on a cave-wall tile.  It is designed at 16x16 and enlarged by
whole pixels, so every size stays sharp.  Deterministic, standard library
only; the output is committed.

    python3 tools/gen_icons.py            # write packaging/icons/
    python3 tools/gen_icons.py OUT_DIR    # write to OUT_DIR instead
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_art  # noqa: E402  (the game's palette, canvas and hero)

SIZES = (16, 32, 48, 64, 128, 256)
BASE = 16


def rounded_tile():
    """A cave-wall square with cut corners, lit from the top left."""
    c = gen_art.Canvas(BASE, BASE)
    for y in range(BASE):
        for x in range(BASE):
            corner = min(x, BASE - 1 - x) + min(y, BASE - 1 - y)
            if corner < 2:
                continue
            t = 1.0 - (x + y) / (2.0 * (BASE - 1))
            c.set(x, y, gen_art.ramp_pick(["C1", "C2", "C3"], t, x, y, dither=False))
    return c


def light_behind(c):
    """The checkpoint's gold light: a soft disc around the hero's middle."""
    cx, cy, r = 8.0, 8.5, 8.0
    for y in range(BASE):
        for x in range(BASE):
            if c.get(x, y) is None:
                continue
            d = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5
            if d < r:
                c.blend(x, y, "G1", int(230 * (1 - d / r)))


def icon():
    c = rounded_tile()
    light_behind(c)
    c.blit(gen_art.outline(gen_art.hero_body()), 0, 0)
    return c


def main(argv):
    out = argv[0] if argv else os.path.join(gen_art.ROOT, "packaging", "icons")
    base = icon()
    for size in SIZES:
        path = os.path.join(out, "%dx%d" % (size, size), "apps", "deepcave.png")
        gen_art.save_png(gen_art.scaled(base, size // BASE), path)
    print("wrote %d icons to %s" % (len(SIZES), out))


if __name__ == "__main__":
    main(sys.argv[1:])
