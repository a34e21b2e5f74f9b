#!/usr/bin/env python3
"""Writes the 35 map chunks assets/static/mapN/mapN_K.tmx (maps 1..7, chunks 1..5).

The .tmx files are the authored data and are committed; this script is how they were
drawn, and is kept so that a chunk can be redrawn on purpose. The build never runs it.

    tools/mapgen/make_chunks.py [--out assets/static]

Every chunk is 20 tiles high (640 px) with 32 px tiles and starts and ends on at least
6 tiles of standard ground (top 96 px above the bottom), so that any chunk joins any
other. Every platform that ends in a gap or a drop carries an end marker that touches
no ground shape.

The chunks are played, not only drawn: the script runs the hero over each chunk the way
the game's physics moves him (see "The hero's run and jump" below) and stops on a chunk
where a player running at the ground's speed could not get through with one jump per
gap or step. Every gap and every step up must leave a take-off window of at least
WINDOW px of ground in which one jump lands on the far side without touching anything
on the way; after each landing the next window must still be reachable; a running hero
keeps HEAD_ROOM px under every floating plank; and a hero who runs off a drop lands on
the ground below it. Steps up are never climbed by running: a step face shoves the hero
back off the screen, so every one of them needs its jump.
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

# The hero's run and jump, as the game's physics makes them at 60 steps a second: the
# ground scrolls left at 12 m/s under a hero held in place, a jump sets his speed to
# 30 m/s upwards, gravity on him is 100 m/s² (the world's 10 with his gravity scale of
# 10), and his body is a circle of radius 50 px; 32 px to the metre. A jump so rises
# 136 px and, back at its own height, has carried him over 224 px of ground.
FPS = 60
SCROLL = 12.0 * TILE / FPS        # px of ground per step
JUMP = 30.0 * TILE                # take-off speed, px/s
GRAVITY = 100.0 * TILE            # px/s²
RADIUS = 50.0
WINDOW = 64                       # px of ground (1/6 s) in which a take-off must work
SETTLE = 16                       # px a landed hero runs before his next take-off
HEAD_ROOM = 16                    # px between a running hero's head and a plank above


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
    6: Style(68, (4, 5), 3, 6, ["gap", "step", "gap", "dip"], 0.4, (3, 5), 0.08, fill=STONE),
    7: Style(72, (4, 5), 3, 6, ["gap", "gap", "step", "step"], 0.5, (4, 5), 0.06, fill=STONE),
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
        # A platform that is to carry a plank is long, so that the plank floats well
        # away from the jumps at either end.
        long_one = rng.random() < style.planks
        if feature == "gap":
            # A gap alone must leave a little more than the window: the ground around it
            # (a landing just before it, a plank) can only narrow it.
            for _ in range(20):
                g = rng.randint(*style.gaps)
                nh = max(STD, min(style.highest, h + rng.randint(-style.max_step, style.max_step)))
                if lone_window(g, nh - h) >= WINDOW + SETTLE:
                    break
            else:
                g, nh = 3, h
            length = rng.randint(14, 16) if long_one else rng.randint(7, 12)
            length = min(length, w - 6 - x - g)
            plats.append([x + g, x + g + length, nh])
            x, h = x + g + length, nh
        elif feature == "step":
            choices = [d for d in range(-style.max_step, style.max_step + 1)
                       if d != 0 and STD <= h + d <= style.highest]
            nh = h + rng.choice(choices)
            length = rng.randint(14, 16) if long_one else rng.randint(7, 10)
            length = min(length, w - 6 - x)
            plats.append([x, x + length, nh])
            x, h = x + length, nh
        else:  # dip: a pool sunk one tile into the ground, then back up
            length = rng.randint(5, 7)
            plats.append([x, x + length, h - 1])
            back = rng.randint(7, 9)
            plats.append([x + length, x + length + back, h])
            x += length + back
    # Back to standard ground for the last 6 tiles or more.
    if w - x >= style.gaps[0] + 8 and rng.random() < 0.5:
        x += style.gaps[0]
    plats.append([x, w, STD])
    return plats


def planks_for(style, plats, rng):
    """Floating planks as [x0, x1, height of their top] over the long platforms."""
    planks = []
    for (x0, x1, h) in plats:
        if style.planks and x1 - x0 >= 14 and x0 > 0 and rng.random() < 0.9:
            length = rng.randint(3, min(5, x1 - x0 - 10))
            start = rng.randint(x0 + 5, x1 - 5 - length)
            planks.append([start, start + length, h + 6])  # bottom 5 tiles above the ground
    return planks


# --- the hero over a chunk; rectangles here are (x0, x1, bottom, top) in px, y up ---

def touches(cx, cy, rect, grow=0.0):
    x0, x1, y0, y1 = rect
    dx = max(x0 - cx, 0.0, cx - x1)
    dy = max(y0 - cy, 0.0, cy - y1)
    return dx * dx + dy * dy < (RADIUS + grow - 0.5) ** 2


def fly(rects, x, feet, vy):
    """The hero's flight from centre x, feet at height feet, vertical speed vy (px/s),
    stepped as the physics steps it. Returns (how, index, x): "top" when he comes down
    on top of rects[index] with his centre over it, "hit" when he strikes it anywhere
    else, "fell" when he drops out of the picture."""
    cy = feet + RADIUS
    for _ in range(4 * FPS):
        vy -= GRAVITY / FPS
        cy += vy / FPS
        x += SCROLL
        for i, r in enumerate(rects):
            if touches(x, cy, r):
                if r[0] <= x <= r[1] and cy >= r[3]:
                    return "top", i, x
                return "hit", i, x
        if cy < -RADIUS:
            break
    return "fell", None, x


def take_off_window(rects, near, far, start):
    """The longest run [lo, hi] of take-off points (hero's centre, px) from start to the
    near platform's end from which one jump comes down on the far platform."""
    best, run = (0, -1), None
    x = start
    while x <= rects[near][1]:
        how, i, _ = fly(rects, x, rects[near][3], JUMP)
        if how == "top" and i == far:
            run = (run[0], x) if run else (x, x)
            if run[1] - run[0] > best[1] - best[0]:
                best = run
        else:
            run = None
        x += 2
    return best


LONE_WINDOWS = {}


def lone_window(gap, dh):
    """The take-off window over a lone gap of gap tiles to ground dh tiles higher."""
    if (gap, dh) not in LONE_WINDOWS:
        rects = [(0, 20 * TILE, 0, 10 * TILE), ((20 + gap) * TILE, (40 + gap) * TILE, 0, (10 + dh) * TILE)]
        lo, hi = take_off_window(rects, 0, 1, 0)
        LONE_WINDOWS[(gap, dh)] = hi - lo
    return LONE_WINDOWS[(gap, dh)]


def play_through(plats, planks, name):
    """Runs the hero over the chunk, one jump per gap or step, taking off in the middle of
    each window; fails on the first place where that does not work."""
    rects = [(x0 * TILE, x1 * TILE, 0, h * TILE) for (x0, x1, h) in plats]
    floating = [(x0 * TILE, x1 * TILE, (h - 1) * TILE, h * TILE) for (x0, x1, h) in planks]
    rects += floating
    arrive = 0.0
    for i in range(len(plats)):
        x0, x1, top = rects[i][0], rects[i][1], rects[i][3]
        assert arrive <= x1, (name, "no room to land on", plats[i])
        for x in range(int(x0), int(x1) + 1, 4):
            for f in floating:
                assert not touches(x, top + RADIUS, f, HEAD_ROOM), (name, "plank too low over", plats[i])
        if i + 1 == len(plats):
            break
        nx0, ntop = rects[i + 1][0], rects[i + 1][3]
        if nx0 == x1 and ntop < top:
            # A drop: he runs off the edge and comes down on the lower ground. The edge he
            # leaves cannot catch him, so it takes no part.
            others = rects[:i] + [(-1e9, -1e9, -1e9, -1e9)] + rects[i + 1:]
            how, j, land = fly(others, x1, top, 0.0)
            assert how == "top" and j == i + 1, (name, "no landing below", plats[i], how, j)
            arrive = land + SETTLE + TILE  # rolling off an edge is slower than falling
            continue
        lo, hi = take_off_window(rects, i, i + 1, max(arrive, x0))
        assert hi - lo >= WINDOW, (name, "take-off window", hi - lo, plats[i], plats[i + 1])
        how, _, land = fly(rects, (lo + hi) / 2, top, JUMP)
        arrive = land + SETTLE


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
        assert gap == 0 or gap >= 3, (name, a, b)
        assert b[2] - a[2] <= 3, (name, a, b)
        assert a[1] > a[0], name
    play_through(plats, planks, name)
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


def draw(m, k, style, tries=40):
    """The first drawing of chunk k of map m that passes every check. Each try has its
    own seed, so a chunk comes out the same on every run."""
    name = "map%d/map%d_%d.tmx" % (m, m, k)
    refusals = []
    for attempt in range(tries):
        rng = random.Random(m * 100 + k + 1000 * attempt)
        plats = layout(style, k, rng)
        planks = planks_for(style, plats, rng)
        ground = ground_rects(plats, planks)
        markers = markers_for(plats, planks)
        spawns = spawn_points(style, k, plats, planks, rng)
        try:
            check(style, k, plats, planks, ground, markers, spawns, name)
        except AssertionError as refusal:
            refusals.append(refusal)
            continue
        return name, plats, planks, ground, markers, spawns, rng
    raise SystemExit("%s: no drawing passes; the last refusals: %s" % (name, refusals[-3:]))


def write_chunk(out_dir, m, k, style):
    name, plats, planks, ground, markers, spawns, rng = draw(m, k, style)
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
            write_chunk(args.out, m, k, STYLES[m])


if __name__ == "__main__":
    main()
