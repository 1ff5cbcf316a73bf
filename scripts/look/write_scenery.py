# Writes the distant scenery behind the course, one backdrop per sky (prefabs/world/ManzaraX):
# hills, trees, towns or crags far behind the play plane, drawn only, never touched by physics.
# The layout is drawn here from a fixed seed, so the game itself draws nothing for it.
# Run it after changing a backdrop: python3 scripts/look/write_scenery.py
import json, os, random

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
X_FROM, X_TO = -200, 380  # the courses and the boss arena, with the camera's reach on both sides

def r(v): return [round(x, 3) for x in v]

def box(name, pos, size, col, emissive=0):
    c = {"type": "BoxRenderer", "size": r(size), "color": r(list(col) + [1]), "castShadow": False,
         "receiveShadow": False, "gloss": 0}
    if emissive: c["emissive"] = emissive
    return {"name": name, "position": r(pos), "components": [c]}

def shade(col, f):
    return tuple(min(1, max(0, x * f)) for x in col)

def hills(rng, name, z, base, height, width, col, count_step, dark=0.85, tops=None):
    # stepped voxel hills: a wide foot and narrower tiers above it
    out = []
    x = X_FROM
    i = 0
    while x < X_TO:
        w = rng.uniform(*width)
        h = rng.uniform(*height)
        tiers = 3
        for t in range(tiers):
            tw = w * (1 - 0.28 * t)
            th = h / tiers
            y = base + th * t + th / 2
            c = shade(col, 1 - 0.05 * t) if t else shade(col, dark)
            zz = z + rng.uniform(-6, 6)
            out.append(box(f"{name} {i} {t}", (x, y, zz), (tw, th, tw * 0.6), c))
        if tops is not None: tops.append((x, base + h, zz, w * (1 - 0.28 * (tiers - 1))))
        x += rng.uniform(*count_step)
        i += 1
    return out

# A trunk standing at `foot` and a crown `h` tall on it, its shade drawn from `rng`.
def tree(rng, name, foot, h, trunk_width, crown_ratio, col, trunk):
    x, y, z = foot
    return [box(f"{name} Govde", (x, y + 1.5, z), (trunk_width, 3, trunk_width), trunk),
            box(f"{name} Tac", (x, y + 3 + h / 2, z), (h * crown_ratio, h, h * crown_ratio), shade(col, rng.uniform(0.85, 1.1)))]

def trees_on(rng, name, tops, col, trunk):
    # a few trees on each hill top
    out = []
    for i, (x, y, z, w) in enumerate(tops):
        for j in range(rng.randint(1, 3)):
            h = rng.uniform(5, 9)
            tx = x + rng.uniform(-w / 2 + 3, w / 2 - 3)
            tz = z - rng.uniform(0, 4)
            out += tree(rng, f"{name} {i} {j}", (tx, y, tz), h, 1.4, 0.75, col, trunk)
    return out

def trees(rng, name, z, ground, col, trunk, step):
    out = []
    x = X_FROM
    i = 0
    while x < X_TO:
        h = rng.uniform(5, 9)
        zz = z + rng.uniform(-8, 8)
        out += tree(rng, f"{name} {i}", (x, ground, zz), h, 1.2, 0.7, col, trunk)
        x += rng.uniform(*step)
        i += 1
    return out

def town(rng, name, z, ground, cols, window, step):
    out = []
    x = X_FROM
    i = 0
    while x < X_TO:
        w = rng.uniform(6, 12)
        h = rng.uniform(10, 34)
        col = rng.choice(cols)
        zz = z + rng.uniform(-6, 6)
        out.append(box(f"{name} {i}", (x, ground + h / 2, zz), (w, h, w), col))
        if rng.random() < 0.7:
            # a lit band of windows on the side that faces the course
            wy = ground + h * rng.uniform(0.45, 0.8)
            out.append(box(f"{name} {i} Pencere", (x, wy, zz - w / 2 - 0.1), (w * 0.7, 1.2, 0.2), window, 0.8))
        x += w + rng.uniform(*step)
        i += 1
    return out

def clouds_below(rng, name, y, z, col, step):
    # a bank of flat voxel clouds under the course, so the floor never hangs over empty sky
    out = []
    x = X_FROM
    i = 0
    while x < X_TO:
        w = rng.uniform(14, 30)
        zz = z + rng.uniform(-10, 25)
        yy = y + rng.uniform(-3, 3)
        out.append(box(f"{name} {i}", (x, yy, zz), (w, 3, w * 0.5), col))
        out.append(box(f"{name} {i} Ust", (x + rng.uniform(-3, 3), yy + 2.4, zz), (w * 0.55, 2.2, w * 0.35), shade(col, 1.04)))
        x += rng.uniform(*step)
        i += 1
    return out

def write(name, text, children):
    path = os.path.join(ROOT, "prefabs", "world", f"{name}.json")
    with open(path, "w") as f:
        f.write(f"// {text} Written by scripts/look/write_scenery.py; drawn only.\n")
        f.write(json.dumps({"name": name, "children": children}, ensure_ascii=False, indent=None))
        f.write("\n")
    print(path, len(children), "boxes")

# Day: green hills with trees on their tops, far blue ridges, white clouds below the course.
rng = random.Random(1)
tops = []
gunduz = (hills(rng, "Uzak Tepe", 270, -90, (90, 120), (60, 100), (0.5, 0.66, 0.78), (40, 70)) +
          hills(rng, "Tepe", 185, -100, (78, 92), (40, 70), (0.4, 0.68, 0.36), (32, 56), tops=tops))
write("ManzaraGunduz", "Behind a day course: far blue ridges, green hills with trees on top, clouds below.",
      gunduz + trees_on(rng, "Agac", tops, (0.22, 0.56, 0.26), (0.42, 0.28, 0.16)) +
      clouds_below(rng, "Bulut", -34, 45, (0.98, 0.98, 1.0), (20, 34)))
# Evening: a town of warm-lit towers against purple hills.
rng = random.Random(2)
write("ManzaraAksam", "Behind an evening course: purple far hills and a town with lit windows.",
      hills(rng, "Uzak Tepe", 270, -90, (85, 115), (50, 90), (0.5, 0.36, 0.55), (35, 60)) +
      town(rng, "Bina", 150, -60, [(0.36, 0.25, 0.42), (0.3, 0.22, 0.36), (0.42, 0.28, 0.4)], (1.0, 0.82, 0.45), (2, 10)) +
      clouds_below(rng, "Bulut", -34, 45, (1.0, 0.8, 0.72), (22, 36)))
# Morning: snowy mountains and dark pines.
rng = random.Random(3)
def snowy(rng):
    out = hills(rng, "Dag", 260, -90, (100, 150), (50, 80), (0.5, 0.56, 0.7), (35, 55))
    # snow caps on the top tier of each mountain
    caps = []
    for b in out:
        if b["name"].endswith(" 2"):
            p, s = b["position"], b["components"][0]["size"]
            caps.append(box(b["name"] + " Kar", (p[0], p[1] + s[1] / 2 - 4, p[2] - 0.5), (s[0] * 1.02, 8, s[2] * 1.02), (0.96, 0.97, 1.0)))
    return out + caps
sirt = []
write("ManzaraSabah", "Behind a morning course: snow-capped mountains and dark pines on the ridges below them.",
      snowy(rng) +
      hills(rng, "Sirt", 150, -100, (72, 80), (40, 70), (0.3, 0.46, 0.44), (30, 50), tops=sirt) +
      trees_on(rng, "Cam", sirt, (0.12, 0.36, 0.3), (0.3, 0.2, 0.14)) +
      clouds_below(rng, "Bulut", -36, 45, (0.96, 0.98, 1.0), (22, 36)))
# Boss: black crags over glowing lava.
rng = random.Random(4)
write("ManzaraBoss", "Behind the boss arena: black crags over a glowing lava sea.",
      hills(rng, "Kaya", 220, -60, (60, 120), (25, 50), (0.2, 0.12, 0.18), (20, 38), dark=1.0) +
      hills(rng, "Yakin Kaya", 130, -50, (35, 60), (18, 35), (0.14, 0.08, 0.12), (18, 32), dark=1.0) +
      [box(f"Lav {i}", (X_FROM + 40 + 80 * i, -34, 90), (80, 2, 120), (1.0, 0.35, 0.1), 0.9) for i in range(8)])
