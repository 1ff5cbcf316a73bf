# Writes the shop's skins and knives from the designs in models.py: each skin's look
# (prefabs/shop/SefGorunumN), its chef template (prefabs/SefN), each knife (prefabs/BicakN) and
# the pictures of their shop buttons. Run it after changing a design: python3 scripts/shop/write_models.py
import json, os, sys
sys.path.insert(0, os.path.dirname(__file__))
from models import SKINS, KNIVES, FLOOR, TOP

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
def write(path, comment, data, compact=False):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write("// " + comment + "\n")
        f.write(json.dumps(data, ensure_ascii=False, indent=None if compact else 2))
        f.write("\n")

def r(v): return [round(x, 4) for x in v]
def box(b, layer):
    name, pos, size, col = b[:4]
    c = {"type": "BoxRenderer", "size": r(size), "color": r(col)}
    if len(b) > 4: c["emissive"] = b[4]
    return {"name": name, "layer": layer, "position": r(pos), "components": [c]}

# ---- skins
for n, (title, text, kadin, boxes) in SKINS.items():
    lo = min(p[1] - s[1] / 2 for _, p, s, *_ in boxes)
    hi = max(p[1] + s[1] / 2 for _, p, s, *_ in boxes)
    assert abs(lo - FLOOR) < 1e-6 and abs(hi - TOP) < 1e-6, (n, lo, hi)
    write(f"prefabs/shop/SefGorunum{n}.json", f"The look of skin {n}, {text}: boxes only, shared by the chef and the shop's display.",
          {"name": f"SefGorunum{n}", "layer": 8, "children": [box(b, 8) for b in boxes]})
    write(f"prefabs/Sef{n}.json",
          f"Chef skin {n}: {text}. Origin at his centre; the ground test casts from there. Every skin stands\n// as tall as the others and plays the same; only the look differs.",
          {"name": f"Sef{n}", "layer": 8, "components": [
              {"type": "Oyuncu", "kuvvetMiktari": [400, 0, 0], "oyuncuID": n, "kadinOyuncu": kadin},
              {"type": "Rigidbody", "mass": 1, "freezeRotation": [1, 1, 0], "freezePosition": [0, 0, 1], "angularDrag": 0.05},
              {"type": "BoxCollider", "size": [1.4, 4.6, 1.0]}],
           "children": [{"template": f"shop/SefGorunum{n}", "name": "Gorunum"}]})

# ---- knives
# In play a knife is seen side on at phone size, so its look is wider than its design and lit:
# a dark spine, a bright cutting edge standing proud of the faces, a highlight along the front
# face, and its handle on the newest piece under the chef's feet. Heights stay those of the
# design: the growth step is a piece's drawn height, and the tip's sets where growth starts.
PLAY_WIDTH = (0.62, 0.95)
def mix(c, d, f): return tuple(a + (b - a) * f for a, b in zip(c[:3], d[:3])) + (1,)
def scaled(b, f):
    name, pos, size, col = b[:4]
    return (name, (pos[0] * f, pos[1], pos[2]), (size[0] * f, size[1], size[2]), col) + tuple(b[4:])
def play_look(k):
    psize, pcol = k["piece"]
    w = min(max(psize[0] * 2.0, PLAY_WIDTH[0]), PLAY_WIDTH[1])
    f = w / psize[0]
    d = psize[2]
    decos = [scaled(b, f) for b in k["decos"]]
    right = max([w / 2] + [p[0] + s[0] / 2 for _, p, s, *_ in decos])
    left = min([-w / 2] + [p[0] - s[0] / 2 for _, p, s, *_ in decos])
    lit = [("Sirt", (left + 0.07, 0, 0), (0.14, 0.8, d + 0.02), mix(pcol, (0, 0, 0), 0.45)),
           ("Agiz", (right - 0.05, 0, 0), (0.1, 0.8, d + 0.06), mix(pcol, (1, 1, 1), 0.75), 0.55),
           ("Parilti", (w * 0.12, 0, -d / 2 - 0.012), (w * 0.22, 0.8, 0.02), mix(pcol, (1, 1, 1), 0.4), 0.2)]
    tsize, tcol = k["tip"]
    tip = ((max(tsize[0] * f * 0.8, 0.4), tsize[1], tsize[2]), tcol)
    handle = [("Sap", (0, 0.1, 0), (w * 0.78, 0.6, d + 0.1), k["handle"]),
              ("Sap Perci", (0, 0.1, -d / 2 - 0.07), (0.14, 0.14, 0.02), k["guard"], 0.3),
              ("Koruma", (0, -0.3, 0), (w + 0.3, 0.18, d + 0.14), k["guard"], 0.1)]
    return (w, 0.8, d), pcol, decos + lit, tip, handle
for n, k in KNIVES.items():
    psize, pcol, decos, (tsize, tcol), handle = play_look(k)
    parts = [f"Parca {i}" for i in range(12)]
    data = {"name": f"Bicak{n}", "layer": 9,
        "components": [{"type": "Bicak", "bicakID": n, "uzayanBolum": "Uzayan", "ucBolum": "Uc", "kuyruk": "Kuyruk", "kirilmaSuresi": 2},
                       {"type": "BicakSapi", "uzayan": "Uzayan", "sap": "Uzayan/Sap"}],
        "children": [
            {"name": "Uc", "layer": 9, "components": [
                {"type": "BoxRenderer", "size": r(tsize), "color": r(tcol), "gloss": 0.8},
                {"type": "Rigidbody", "isKinematic": True, "useGravity": False, "mass": 0.2}, {"type": "BicakParca"}]},
            {"name": "Uzayan", "layer": 9, "position": [0, 0.6, 0], "components": [
                {"type": "Rigidbody", "isKinematic": True, "useGravity": False, "mass": 0.5},
                {"type": "BoxCollider", "size": [0.1, 0.1, 0.8], "center": [0, 0.05, 0]},
                {"type": "BicakParca"}, {"type": "BicakUzayanBolum", "parcalar": parts}],
             "children": [{"name": "Parca {i}", "layer": 9, "repeat": [1, 12, 1], "step": [0, 0.8, 0], "position": [0, 0.3, 0],
                           "components": [{"type": "BoxRenderer", "size": r(psize), "color": r(pcol), "gloss": 0.8}],
                           "children": [box(b, 9) for b in decos]},
                          {"name": "Sap", "layer": 9, "active": False, "position": [0, 0.3, 0],
                           "children": [box(b, 9) for b in handle]}]},
            {"name": "Kuyruk", "layer": 9, "components": [{"type": "Trail", "startWidth": 1, "time": 0.25,
                "headColor": [1, 1, 1, 0.7], "tailColor": r(list(tcol[:3]) + [0])}]}]}
    write(f"prefabs/Bicak{n}.json", f"Knife {n}: {k['text']}. Twelve pieces of 0.8 and a tip of 1.0, as every knife: knives\n// differ in look only.", data)
    psize, pcol = k["piece"]
    tsize, tcol = k["tip"]
    # display: handle, guard, six pieces, the tip on top
    disp = [("Sap", (0, -0.9, 0), (0.32, 1.0, 0.4), k["handle"]), ("Sap Ucu", (0, -1.45, 0), (0.42, 0.14, 0.48), k["guard"]),
            ("Koruma", (0, -0.3, 0), (max(psize[0] + 0.4, 0.8), 0.2, 0.6), k["guard"])]
    for i in range(6):
        y = 0.2 + 0.8 * i
        disp.append((f"Parca {i}", (0, y, 0), psize, pcol))
        for d in k["decos"]:
            dn, dp, ds, dc = d[:4]
            disp.append((f"Parca {i} {dn}", (dp[0], y + dp[1], dp[2]), ds, dc) + tuple(d[4:]))
    disp.append(("Uc", (0, 0.2 + 0.8 * 5 + 0.4 + tsize[1] / 2, 0), tsize, tcol))
    KNIVES[n]["display"] = disp
    write(f"prefabs/shop/BicakGorunum{n}.json", f"The shop's display of knife {n}, {k['text']}, with a handle, point up.",
          {"name": f"BicakGorunum{n}", "layer": 9, "children": [box(b, 9) for b in disp]})

# ---- pictures projected from the models, front on
def hexc(c, f=1.0):
    return "#" + "".join(f"{max(0, min(255, round(x * f * 255))):02x}" for x in c[:3])
def picture(boxes, rotate=0, scale=1.0, widen=1.0):
    boxes = [(b[0], (b[1][0] * widen,) + tuple(b[1][1:]), (b[2][0] * widen,) + tuple(b[2][1:])) + tuple(b[3:]) for b in boxes]
    xs = [p[0] - s[0] / 2 for _, p, s, *_ in boxes] + [p[0] + s[0] / 2 for _, p, s, *_ in boxes]
    ys = [p[1] - s[1] / 2 for _, p, s, *_ in boxes] + [p[1] + s[1] / 2 for _, p, s, *_ in boxes]
    w, h = max(xs) - min(xs), max(ys) - min(ys)
    k = 84.0 / max(w, h) * scale
    cx, cy = (max(xs) + min(xs)) / 2, (max(ys) + min(ys)) / 2
    def place(p, s):
        return {"center": [round(50 + (p[0] - cx) * k, 2), round(50 - (p[1] - cy) * k, 2)], "size": [round(s[0] * k, 2), round(s[1] * k, 2)]}
    # far boxes first; the front faces sit at negative z
    order = sorted(boxes, key=lambda b: -(b[1][2] - b[2][2] / 2))
    sil = {"shape": "union", "outline": True, "shadow": True, "fill": "#2b2233",
           "parts": [dict(shape="rect", **place(p, s)) for _, p, s, *_ in boxes]}
    layers = [sil]
    for b in order:
        _, p, s, c = b[:4]
        em = b[4] if len(b) > 4 else 0
        f = 1.0 + 0.25 * em
        layers.append(dict(shape="rect", **place(p, s), fill={"linear": {"from": [0, place(p, s)["center"][1] - place(p, s)["size"][1] / 2],
            "to": [0, place(p, s)["center"][1] + place(p, s)["size"][1] / 2], "colors": [hexc(c, 1.12 * f), hexc(c, 0.86 * f)]}}))
    top = {"group": layers}
    if rotate: top["rotate"] = rotate
    return {"size": 128, "layers": [top]}

for n, (title, text, kadin, boxes) in SKINS.items():
    write(f"pictures/skin_{n}.json", f"Skin {n}'s button picture, drawn from its boxes (prefabs/shop/SefGorunum{n}) seen from the front.",
          picture(boxes), compact=True)
for n, k in KNIVES.items():
    write(f"pictures/knife_{n}.json", f"Knife {n}'s button picture, drawn from its display model (prefabs/shop/BicakGorunum{n}),\n// widened to read at button size.",
          picture(k["display"], rotate=40, scale=1.12, widen=3.0), compact=True)
print("ok")
