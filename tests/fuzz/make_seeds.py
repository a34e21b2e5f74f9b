#!/usr/bin/env python3
"""Writes the seed corpus of every fuzz target into tests/fuzz/corpus/<target>/.

Seeds are small: a few real files from the test fixtures and the built stand-in pack
(build/assets, so build first), and hand-made textures, saves and texts. Run it from the
repository's top folder when a reader learns a new layout; commit what it writes."""
import gzip
import os
import sqlite3
import struct
import sys
import zlib

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
FIX = os.path.join(TOP, "tests", "fixtures")
PACK = os.path.join(TOP, "build", "assets")
OUT = os.path.join(TOP, "tests", "fuzz", "corpus")
MARK = b"\n--8<--\n"  # kPartMarker of FuzzSupport.h


def read(*parts):
    with open(os.path.join(*parts), "rb") as f:
        return f.read()


def put(target, name, data):
    d = os.path.join(OUT, target)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)


def pixels(w, h, bpp):
    return bytes((x * 37 + y * 11 + i) & 0xFF for y in range(h) for x in range(w) for i in range(bpp))


def pvr3(w, h, fmt, bpp, meta=b""):
    head = struct.pack("<IIQIIIIIIIII", 0x03525650, 0, fmt, 0, 0, h, w, 1, 1, 1, 1, len(meta))
    return head + meta + pixels(w, h, bpp)


def pvr2(w, h, kind, bpp, flags=0):
    data = pixels(w, h, bpp)
    head = struct.pack("<IIIIIII", 52, h, w, 0, kind | flags, len(data), bpp * 8)
    head += struct.pack("<IIII", 0xFF000000, 0xFF0000, 0xFF00, 0xFF) + b"PVR!" + struct.pack("<I", 1)
    return head + data


def ccz(payload):
    return b"CCZ!" + struct.pack(">HHII", 0, 2, 0, len(payload)) + zlib.compress(payload)


def tiff_gray(w, h):
    """An uncompressed 8-bit grey TIFF, little-endian, one strip."""
    data = pixels(w, h, 1)
    tags = [(256, 3, 1, w), (257, 3, 1, h), (258, 3, 1, 8), (259, 3, 1, 1), (262, 3, 1, 1),
            (273, 4, 1, 8), (277, 3, 1, 1), (278, 3, 1, h), (279, 4, 1, len(data))]
    ifd = struct.pack("<H", len(tags)) + b"".join(
        struct.pack("<HHI", t, ty, n) + (struct.pack("<HH", v, 0) if ty == 3 else struct.pack("<I", v))
        for t, ty, n, v in tags) + struct.pack("<I", 0)
    return b"II*\0" + struct.pack("<I", 8 + len(data)) + data + ifd


def save(path, rows, schema="kv(key TEXT PRIMARY KEY, value TEXT, type TEXT)", wal=False):
    if os.path.exists(path):
        os.remove(path)
    db = sqlite3.connect(path)
    db.execute("PRAGMA page_size=512")
    db.execute("PRAGMA journal_mode=%s" % ("WAL" if wal else "DELETE"))
    db.execute("CREATE TABLE " + schema)
    cols = 3 if "type" in schema else 2
    for r in rows:
        db.execute("INSERT INTO kv VALUES(%s)" % ",".join("?" * cols), r[:cols])
    db.commit()
    db.close()
    data = read(path)
    os.remove(path)
    return data


def main():
    if not os.path.isdir(PACK):
        sys.exit("build the stand-in pack first (cmake --build build)")

    put("tmx", "external_tileset.tmx", read(FIX, "tilemap", "encodings.tmx") + MARK +
        read(FIX, "tilemap", "sets", "outside.tsx"))
    put("tmx", "inline_tileset.tmx", read(FIX, "tilemap", "conventions.tmx"))
    put("tmx", "level_chunk.tmx", read(PACK, "map1", "map1_4.tmx"))

    put("plist", "frame_list.plist", read(PACK, "Loading.plist"))
    put("plist", "particles_embedded.plist", read(FIX, "particles", "embedded.plist"))
    put("plist", "particles_file.plist", read(FIX, "particles", "burst.plist"))
    put("plist", "frame_list_format3.plist", b"""<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict>
<key>a.png</key><dict><key>textureRect</key><string>{{1,2},{3,4}}</string>
<key>spriteOffset</key><string>{0.5,-1}</string><key>spriteSourceSize</key><string>{5,6}</string>
<key>textureRotated</key><true/><key>aliases</key><array><string>b.png</string></array></dict>
<key>c.png</key><dict><key>x</key><integer>0</integer><key>y</key><integer>0</integer>
<key>width</key><integer>2</integer><key>height</key><integer>2</integer>
<key>offsetX</key><real>0</real><key>offsetY</key><real>0</real></dict></dict>
<key>metadata</key><dict><key>format</key><integer>3</integer>
<key>textureFileName</key><string>t.pvr.ccz</string><key>size</key><string>{8,8}</string></dict>
</dict></plist>
""")

    # The first byte of an image input picks the name: 0 .png, 1 .pvr, 2 .pvr.ccz.
    put("image", "png_rgba", b"\x00" + read(FIX, "io", "rgba3x2.png"))
    put("image", "png_rgb", b"\x00" + read(FIX, "io", "rgb2x1.png"))
    put("image", "png_palette", b"\x00" + read(PACK, "Resources", "particle_leaf.png"))
    put("image", "pvr3_rgba8888", b"\x01" + pvr3(3, 2, 0x0808080861626772, 4, b"META"))
    put("image", "pvr2_rgba4444_flipped", b"\x01" + pvr2(2, 3, 0x10, 2, 0x10000))
    put("image", "ccz_pvr3_rgb565", b"\x02" + ccz(pvr3(4, 2, 0x0005060500626772, 2)))
    put("image", "ccz_pvr2_rgba8888", b"\x02" + ccz(pvr2(2, 2, 0x12, 4)))

    # The first byte of an embedded picture picks its packing: 0 raw, 1 gzip, 2 zlib.
    put("embedded_image", "gzip_png", b"\x01" + read(FIX, "particles", "drop.png"))
    put("embedded_image", "raw_png", b"\x00" + read(FIX, "io", "rgba3x2.png"))
    put("embedded_image", "zlib_png", b"\x02" + read(FIX, "io", "rgb2x1.png"))
    put("embedded_image", "gzip_tiff", b"\x01" + tiff_gray(3, 2))

    tmp = os.path.join(OUT, "seed.db")
    rows = [("userNameKey", "Tuan", "s"), ("Gold", "1200", "i"), ("isHelp", "true", "b")]
    put("store", "empty", b"")
    put("store", "save", save(tmp, rows))
    put("store", "save_many_rows", save(tmp, [("key%03d" % i, "v" * (i % 40), "s") for i in range(60)]))
    put("store", "save_untyped", save(tmp, rows, "kv(key TEXT PRIMARY KEY, value TEXT)"))
    put("store", "save_wal", save(tmp, rows, wal=True))

    # Text: byte 0 is the edit box's limit, then ops split by the marker (first byte the op).
    put("text", "name_entry", b"\x0c" + MARK.join([b"\x00Tu\xe1\xba\xa5n", b"\x00 Ninja", b"\x01", b"\x00!!"]))
    put("text", "set_and_delete", b"\x05" + MARK.join([b"\x02\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x83\x86\xe3\x82\xad",
                                                       b"\x01", b"\x01", b"\x00\xf0\x9f\x94\xa5", b"\x03", b"\x04"]))
    put("text", "url_escapes", b"\x00a b+c%41%zz%4&tk=123&name=T%C3%A2m~._-")
    put("text", "broken_bytes", b"\x03\xff\xfe\xc3" + MARK + b"\x00\xc3\x28\xed\xa0\x80")


if __name__ == "__main__":
    main()
