#!/usr/bin/env python3
"""Writes the 35 map chunks assets/static/mapN/mapN_K.tmx (maps 1..7, chunks 1..5).

The .tmx files are the authored data and are committed; this script is how they were
drawn, and is kept so that a chunk can be redrawn on purpose. The build never runs it.

    tools/mapgen/make_chunks.py [--out assets/static]

Every chunk is 20 tiles high (640 px) with 32 px tiles and starts and ends on at least
6 tiles of standard ground (top 96 px above the bottom), so that any chunk joins any
other. Gaps stay within what the hero's two jumps clear (3..6 tiles), steps up within
3 tiles, and every platform that ends in a gap or a drop carries an end marker that
touches no ground shape. The script checks those rules and stops on a broken chunk.
"""
import argparse
import os
import random

TILE = 32
ROWS = 20
MAP_H = ROWS * TILE
STD = 3  # standard ground height, in tiles (96 px)

# Tile ids of the chunk tilesets (8 x 2 tiles): 1 ground top, 2 ground fill, 3 stone,
# 4 platform; 5..8 decorations that stand on the ground.
TOP, FILL, STONE, PLANK = 1, 2, 3, 4
DECOR = [5, 6, 7, 8]


class Style:
    def __init__(self, width, gaps, max_step, highest, features, planks, spawns, decor, fill=FILL):
        self.width = width          # chunk width in tiles
        self.gaps = gaps            # (min, max) gap width in tiles
        self.max_step = max_step    # largest step up or down between neighbours, in tiles
        self.highest = highest      # highest ground top, in tiles
        self.features = features    # weighted list of "gap", "step", "dip"
        self.planks = planks        # chance that a long platform carries a floating plank
        self.spawns = spawns        # (min, max) spawn points per chunk
        self.decor = decor          # chance of a decoration on a ground-top tile
        self.fill = fill            # id below the top row of raised ground


# A character per map: 1 a gentle forest, 2 windy with planks in the air, 3 wet with
# pools sunk into the ground and moderate gaps for its ground boss, 4 stone stairs and
# moderate gaps for its ground boss, 5..7 wider gaps, higher steps and more monsters.
STYLES = {
    1: Style(60, (3, 4), 1, 4, ["gap", "step", "gap"], 0.0, (2, 3), 0.12),
    2: Style(60, (3, 5), 2, 5, ["gap", "step", "gap", "step"], 0.7, (2, 4), 0.20),
    3: Style(60, (3, 4), 1, 4, ["dip", "gap", "dip", "step"], 0.0, (2, 4), 0.15),
    4: Style(64, (3, 4), 2, 5, ["step", "gap", "step"], 0.2, (3, 4), 0.08, fill=STONE),
    5: Style(64, (4, 5), 3, 6, ["gap", "step", "gap"], 0.4, (3, 5), 0.10),
    6: Style(68, (4, 6), 3, 6, ["gap", "step", "gap", "dip"], 0.4, (3, 5), 0.08, fill=STONE),
    7: Style(72, (5, 6), 3, 6, ["gap", "gap", "step", "step"], 0.5, (4, 5), 0.06, fill=STONE),
}


def chunk_width(style, chunk):
    # Chunk 1 is longer: its first 1400 px are flat under the hero's drop, and its
    # spawn points must lie beyond them.
    return max(style.width, 70) if chunk == 1 else style.width


def layout(style, chunk, rng):
    """Platforms as [x0, x1, height] in tiles, left to right."""
    w = chunk_width(style, chunk)
    first = 50 if chunk == 1 else rng.randint(6, 9)
    plats = [[0, first, STD]]
    x, h = first, STD
    while w - x >= 6 + style.gaps[1] + 14:
        feature = rng.choice(style.features)
        if feature == "gap":
            g = rng.randint(*style.gaps)
            limit = 2 if g >= 5 else style.max_step
            nh = max(STD, min(style.highest, h + rng.randint(-limit, limit)))
            length = rng.randint(7, 12)
            plats.append([x + g, x + g + length, nh])
            x, h = x + g + length, nh
        elif feature == "step":
            choices = [d for d in range(-style.max_step, style.max_step + 1)
                       if d != 0 and STD <= h + d <= style.highest]
            nh = h + rng.choice(choices)
            length = rng.randint(6, 10)
            plats.append([x, x + length, nh])
            x, h = x + length, nh
        else:  # dip: a pool sunk one tile into the ground, then back up
            length = rng.randint(4, 6)
            plats.append([x, x + length, h - 1])
            back = rng.randint(6, 9)
            plats.append([x + length, x + length + back, h])
            x += length + back
    # Back to standard ground for the last 6 tiles or more.
    if w - x >= style.gaps[0] + 8 and rng.random() < 0.5:
        x += style.gaps[0]
    plats.append([x, w, STD])
    return plats


def planks_for(style, plats, rng):
    """Floating planks as [x0, x1, height of their top] over long platforms."""
    planks = []
    for (x0, x1, h) in plats:
        if x1 - x0 >= 10 and rng.random() < style.planks and x0 > 0:
            length = rng.randint(3, 5)
            start = rng.randint(x0 + 2, x1 - 3 - length)
            planks.append([start, start + length, h + 6])  # bottom 5 tiles above the ground
    return planks


def ends_in_gap_or_drop(plats, i):
    if i + 1 == len(plats):
        return False
    x0, x1, h = plats[i]
    nx0, _, nh = plats[i + 1]
    return nx0 > x1 or nh < h


def markers_for(plats, planks):
    """Rectangles (x, y up, w, h) in px: 32 x 160, 64 px before the end, 8 px above the top."""
    out = []
    tops = [(i, p) for i, p in enumerate(plats) if ends_in_gap_or_drop(plats, i)]
    for _, (x0, x1, h) in tops:
        out.append((x1 * TILE - 64, h * TILE + 8, 32, 160))
    for (x0, x1, h) in planks:
        out.append((x1 * TILE - 64, h * TILE + 8, 32, 160))
    return out


def ground_rects(plats, planks):
    rects = [(x0 * TILE, 0, (x1 - x0) * TILE, h * TILE) for (x0, x1, h) in plats]
    rects += [(x0 * TILE, (h - 1) * TILE, (x1 - x0) * TILE, TILE) for (x0, x1, h) in planks]
    return rects


def spawn_points(style, chunk, plats, planks, rng):
    """Points (x, y up) with x and x + 100 over one platform, 200 px apart or more."""
    slots = []
    for (x0, x1, h) in plats:
        lo, hi = x0 * TILE + 48, x1 * TILE - 48 - 100
        if chunk == 1:
            lo = max(lo, 1400)
        for x in range(lo, hi + 1, 16):
            clear = all(x + 100 < p0 * TILE - 32 or x > p1 * TILE + 32 for (p0, p1, _) in planks)
            if clear:
                slots.append((x, h * TILE + 100))
    want = rng.randint(*style.spawns)
    rng.shuffle(slots)
    chosen = []
    for s in slots:
        if all(abs(s[0] - c[0]) >= 200 for c in chosen):
            chosen.append(s)
        if len(chosen) == want:
            break
    return sorted(chosen)


def overlaps(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah


def check(style, chunk, plats, planks, ground, markers, spawns, name):
    w = chunk_width(style, chunk)
    assert plats[0][0] == 0 and plats[0][2] == STD and plats[0][1] >= 6, name
    assert plats[-1][1] == w and plats[-1][2] == STD and plats[-1][1] - plats[-1][0] >= 6, name
    if chunk == 1:
        assert plats[0][1] * TILE >= 1400, name
    for a, b in zip(plats, plats[1:]):
        gap = b[0] - a[1]
        assert gap == 0 or 3 <= gap <= 6, (name, a, b)
        assert b[2] - a[2] <= 3, (name, a, b)
        assert a[1] > a[0], name
    for m in markers:
        for g in ground:
            # A marker must not even touch ground: markers and ground push each other.
            grown = (g[0] - 1, g[1] - 1, g[2] + 2, g[3] + 2)
            assert not overlaps(m, grown), (name, m, g)
    assert 2 <= len(spawns) <= 5, (name, spawns)
    for (x, y) in spawns:
        under = [p for p in plats if p[0] * TILE <= x and x + 100 <= p[1] * TILE]
        assert under and y == under[0][2] * TILE + 100, (name, x, y)
        if chunk == 1:
            assert x >= 1400, name


def tile_layers(style, w, plats, planks, rng):
    ground = [[0] * w for _ in range(ROWS)]
    decor = [[0] * w for _ in range(ROWS)]
    for (x0, x1, h) in plats:
        for x in range(x0, x1):
            for r in range(ROWS - h, ROWS):
                if r == ROWS - h:
                    ground[r][x] = TOP
                elif h > STD and r < ROWS - STD + 1:
                    ground[r][x] = style.fill  # raised ground shows its own stone
                else:
                    ground[r][x] = FILL
            if rng.random() < style.decor and x0 + 1 <= x < x1 - 1:
                decor[ROWS - h - 1][x] = rng.choice(DECOR)
    for (x0, x1, h) in planks:
        for x in range(x0, x1):
            ground[ROWS - h][x] = PLANK
    return ground, decor


def csv(rows):
    return ",\n".join(",".join(str(v) for v in row) for row in rows)


def write_chunk(out_dir, m, k, style, rng):
    name = "map%d/map%d_%d.tmx" % (m, m, k)
    plats = layout(style, k, rng)
    planks = planks_for(style, plats, rng)
    ground = ground_rects(plats, planks)
    markers = markers_for(plats, planks)
    spawns = spawn_points(style, k, plats, planks, rng)
    check(style, k, plats, planks, ground, markers, spawns, name)
    w = chunk_width(style, k)
    layer, decor = tile_layers(style, w, plats, planks, rng)

    oid = 1
    lines = []
    lines.append('<?xml version="1.0" encoding="UTF-8"?>')
    lines.append('<map version="1.10" tiledversion="1.10.2" orientation="orthogonal" renderorder="right-down" '
                 'width="%d" height="%d" tilewidth="%d" tileheight="%d" infinite="0" nextlayerid="6" '
                 'nextobjectid="%d">' % (w, ROWS, TILE, TILE, 1 + len(ground) + len(markers) + len(spawns)))
    lines.append(' <tileset firstgid="1" name="map%d_tiles" tilewidth="32" tileheight="32" tilecount="16" '
                 'columns="8">' % m)
    lines.append('  <image source="map%d_tiles.png" width="256" height="64"/>' % m)
    lines.append(' </tileset>')
    for lid, (lname, rows) in enumerate([("ground", layer), ("decor", decor)], start=1):
        lines.append(' <layer id="%d" name="%s" width="%d" height="%d">' % (lid, lname, w, ROWS))
        lines.append('  <data encoding="csv">')
        lines.append(csv(rows))
        lines.append('</data>')
        lines.append(' </layer>')

    def rect_objects(rects):
        nonlocal oid
        for (x, y, rw, rh) in rects:
            lines.append('  <object id="%d" x="%d" y="%d" width="%d" height="%d"/>'
                         % (oid, x, MAP_H - y - rh, rw, rh))
            oid += 1

    lines.append(' <objectgroup id="3" name="ground">')
    rect_objects(ground)
    lines.append(' </objectgroup>')
    lines.append(' <objectgroup id="4" name="endmap">')
    rect_objects(markers)
    lines.append(' </objectgroup>')
    lines.append(' <objectgroup id="5" name="monster">')
    for (x, y) in spawns:
        lines.append('  <object id="%d" x="%d" y="%d">' % (oid, x, MAP_H - y))
        lines.append('   <point/>')
        lines.append('  </object>')
        oid += 1
    lines.append(' </objectgroup>')
    lines.append('</map>')

    path = os.path.join(out_dir, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "..", "assets", "static"))
    args = ap.parse_args()
    for m in range(1, 8):
        for k in range(1, 6):
            write_chunk(args.out, m, k, STYLES[m], random.Random(m * 100 + k))


if __name__ == "__main__":
    main()
