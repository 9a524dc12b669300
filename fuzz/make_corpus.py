#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets (fuzz/corpus/<target>/) and their dictionaries
(fuzz/dict/<target>.dict) from the shipped files, so the fuzzers start from real inputs.

Run it again after the shipped scenes, scenarios or config change; it replaces the seed-*
files and leaves the crash-* regressions that campaigns added alone. Standard library only.
"""
import hashlib
import json
import os
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CORPUS = os.path.join(ROOT, "fuzz", "corpus")
DICTS = os.path.join(ROOT, "fuzz", "dict")
MAX_SEED_BYTES = 6000  # big seeds make every mutation slow; pieces of big files instead


def write_seeds(target, blobs):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):
        if name.startswith("seed-"):
            os.remove(os.path.join(folder, name))
    seen = set()
    for blob in blobs:
        digest = hashlib.sha1(blob).hexdigest()[:16]
        if digest in seen:
            continue
        seen.add(digest)
        with open(os.path.join(folder, "seed-" + digest), "wb") as f:
            f.write(blob)
    return len(seen)


def json_tokens(value, out):
    if isinstance(value, dict):
        for k, v in value.items():
            out.add(k)
            json_tokens(v, out)
    elif isinstance(value, list):
        for v in value:
            json_tokens(v, out)
    elif isinstance(value, str) and len(value) <= 40:
        out.add(value)


def write_dict(target, docs, extra=()):
    tokens = set(extra)
    for d in docs:
        json_tokens(d, tokens)
    os.makedirs(DICTS, exist_ok=True)
    with open(os.path.join(DICTS, target + ".dict"), "w") as f:
        f.write("# JSON keys and short strings of the shipped files (fuzz/make_corpus.py)\n")
        for t in sorted(tokens):
            if t and all(32 <= ord(c) < 127 for c in t):
                escaped = t.replace("\\", "\\\\").replace('"', '\\"')
                f.write('"\\"%s\\""\n' % escaped)
        for t in ("{", "}", "[", "]", ":", ",", "true", "false", "null", "-1", "1e999",
                  "2147483648", "-2147483649", "18446744073709551616", "0.5", "\\u0000"):
            f.write('"%s"\n' % t.replace("\\", "\\\\").replace('"', '\\"'))


def dumps(doc):
    return json.dumps(doc, separators=(",", ":")).encode()


def pieces(obj, limit):
    """Subtrees of a scene object small enough to be seeds."""
    if len(dumps(obj)) <= limit:
        yield obj
        return
    for child in obj.get("children", []):
        yield from pieces(child, limit)
    shallow = {k: v for k, v in obj.items() if k != "children"}
    if len(dumps(shallow)) <= limit:
        yield shallow


def scene_seeds():
    scenes = os.path.join(ROOT, "scenes")
    blobs, docs = [], []
    for name in sorted(os.listdir(scenes)):
        if not name.endswith(".scene.json"):
            continue
        doc = json.load(open(os.path.join(scenes, name)))
        docs.append(doc)
        raw = open(os.path.join(scenes, name), "rb").read()
        if len(raw) <= MAX_SEED_BYTES:
            blobs.append(raw)
            continue
        # One seed per distinct set of component types, so every type the file uses is seeded.
        seen_types = set()
        for root in doc.get("objects", []):
            for piece in pieces(root, MAX_SEED_BYTES - 200):
                types = set()
                json_tokens({"t": [c.get("type") for c in piece.get("components", [])]}, types)
                key = frozenset(types)
                if key in seen_types:
                    continue
                seen_types.add(key)
                blobs.append(dumps({"scene": doc.get("scene", "Seed"), "objects": [piece]}))
        for section, value in doc.items():
            if section not in ("scene", "objects"):
                blobs.append(dumps({"scene": "Section", section: value, "objects": []}))
    return blobs, docs


def template_seeds():
    folder = os.path.join(ROOT, "scenes", "templates")
    blobs, docs = [], []
    for name in sorted(os.listdir(folder)):
        if name.endswith(".json"):
            raw = open(os.path.join(folder, name), "rb").read()
            blobs.append(raw)
            docs.append(json.loads(raw))
    return blobs, docs


def files_in(folder, suffix=".json"):
    blobs, docs = [], []
    for name in sorted(os.listdir(folder)):
        if name.endswith(suffix):
            raw = open(os.path.join(folder, name), "rb").read()
            blobs.append(raw)
            docs.append(json.loads(raw))
    return blobs, docs


def scenario_seeds():
    blobs, docs = files_in(os.path.join(ROOT, "scenarios"))
    # Every step kind of docs/scenarios.md once, so each has a seed even if no shipped file has it.
    every = {
        "settings": {"gameMode": 2, "coins": 100, "sound": 0.5, "unlockedItems": "0,2"},
        "config": {"network": "reachable", "remote": {"BannerView": False, "AdPriority0": 1},
                   "ads": {"C": {"rewarded": True, "watch_s": 2}}, "device_model": "Pixel 7"},
        "scene": "GamePlay", "dt": 0.0166667, "seed": 1,
        "steps": [
            {"frames": 3}, {"seconds": 1.5},
            {"call": "GameManager", "component": "MyGameManager", "op": "LevelPoint", "arg": 250},
            {"call_static": "Data.RewardedAdWatched"},
            {"press": "Canvas/PausePanel/Resume"},
            {"key": "E", "do": "press"}, {"button": "Fire1", "do": "hold"},
            {"axis": {"Horizontal": 1.0, "Vertical": 0.0}},
            {"ad": {"network": "C", "event": "finished"}},
            {"load": "GamePlay"},
            {"set": {"static": "MyGameManager.PlayerHealth", "value": 1}},
            {"set": {"field": "GameManager", "component": "MyGameManager", "name": "myTime",
                     "value": 0.5}},
            {"expect": {"static": "MyGameManager.PlayerHealth", "is": 1000}},
            {"expect": {"field": "GameManager", "component": "MyGameManager",
                        "name": "TimeForEachLevel[3]", "near": 120, "tol": 0.001}},
            {"expect": {"setting": "coins", "is": 100}},
            {"expect": {"active": "Canvas/LevelComplete", "is": True}},
            {"expect": {"text": "Canvas/GamePlayPanel/Time", "contains": "01"}},
            {"expect": {"log": "loaded", "is": False}},
            {"expect": {"sound": "click", "contains": True}},
            {"expect": {"url": "market://details?id=", "contains": True}},
            {"expect": {"scene": "MainMenu"}},
        ],
    }
    docs.append(every)
    blobs.append(dumps(every))
    for step in every["steps"]:
        blobs.append(dumps({"scene": "GamePlay", "steps": [step]}))
    return blobs, docs


def deployment_seeds():
    blobs, docs = files_in(os.path.join(ROOT, "config"))
    doc = docs[0]
    for key, value in doc.items():
        blobs.append(dumps({key: value}))
    return blobs, docs


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xffffffff)


def png(width, height, color_type, bit_depth, rows, extra=b"", interlace=0):
    ihdr = struct.pack(">IIBBBBB", width, height, bit_depth, color_type, 0, 0, interlace)
    raw = b"".join(b"\x00" + r for r in rows)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", ihdr) + extra +
            png_chunk(b"IDAT", zlib.compress(raw)) + png_chunk(b"IEND", b""))


def png_seeds():
    blobs = []
    # RGBA, RGB, grey, grey+alpha at 8 bits; 16-bit RGBA; palette with transparency; 1-bit grey.
    blobs.append(png(4, 3, 6, 8, [bytes(range(i, i + 16)) for i in range(3)]))
    blobs.append(png(3, 2, 2, 8, [bytes([10 * i] * 9) for i in range(2)],
                     extra=png_chunk(b"tRNS", b"\x00\x0a\x00\x0a\x00\x0a")))
    blobs.append(png(5, 2, 0, 8, [bytes([1, 2, 3, 4, 5])] * 2,
                     extra=png_chunk(b"gAMA", struct.pack(">I", 45455))))
    blobs.append(png(2, 2, 4, 8, [bytes([9, 200, 7, 100])] * 2))
    blobs.append(png(2, 2, 6, 16, [bytes(range(16))] * 2))
    blobs.append(png(2, 2, 3, 8, [bytes([0, 1])] * 2,
                     extra=png_chunk(b"PLTE", bytes([255, 0, 0, 0, 255, 0])) +
                     png_chunk(b"tRNS", bytes([128]))))
    blobs.append(png(8, 1, 0, 1, [bytes([0b10101010])]))
    blobs.append(png(3, 3, 2, 8, [bytes(range(9))] * 3, interlace=1,
                     extra=png_chunk(b"tEXt", b"Comment\x00fuzz seed")))
    return blobs


def promo_descriptor_seeds():
    """Descriptors as a promotion server sends them: several apps, the app's own id, bad ids."""
    def app(i, app_id=None):
        return {"AppTitle": "Game %d" % i, "IconUrl": "https://cdn.example.com/icon%d.png" % i,
                "Id": app_id or "com.example.game%d" % i}
    docs = [
        {"Version": 1, "AppsList-Android": [app(0), app(1), app(2)]},
        {"Version": 7, "AppsList-Android": [app(0, "com.mechashift.game"), app(1)],
         "AppsList-iOS": [app(2)]},
        {"Version": 2, "AppsList-Android": [app(0, "com.example.a&evil=1"), app(1, "")]},
        {"Version": 3, "AppsList-Android": []},
        {"Version": 2147483647, "AppsList-Android": [app(5)]},
    ]
    blobs = [dumps(d) for d in docs] + [b'{"Version": 1, "AppsList-Andr', b"[]", b"{}"]
    return blobs, docs


def fnv1a(data):
    h = 14695981039346656037
    for b in data:
        h = ((h ^ b) * 1099511628211) & 0xFFFFFFFFFFFFFFFF
    return h


NAVMESH_HEADER = 120  # magic .. tile count (src/platform/nav/NavMeshFile.h)


def navmesh_seeds():
    """The shipped baked navmesh, and a copy cut down to its first tile (small seeds mutate
    fast), its counts and checksum fixed so it still reads."""
    blobs = []
    for name in sorted(os.listdir(os.path.join(ROOT, "scenes"))):
        if not name.endswith(".navmesh"):
            continue
        with open(os.path.join(ROOT, "scenes", name), "rb") as f:
            full = f.read()
        blobs.append(full)
        tiles = struct.unpack_from("<I", full, NAVMESH_HEADER - 4)[0]
        if tiles == 0:
            continue
        size = struct.unpack_from("<I", full, NAVMESH_HEADER + 12)[0]
        polygons = struct.unpack_from("<i", full, NAVMESH_HEADER + 8)[0]
        head = bytearray(full[:NAVMESH_HEADER])
        struct.pack_into("<i", head, NAVMESH_HEADER - 8, polygons)
        struct.pack_into("<I", head, NAVMESH_HEADER - 4, 1)
        one = bytes(head) + full[NAVMESH_HEADER:NAVMESH_HEADER + 16 + size]
        blobs.append(one + struct.pack("<Q", fnv1a(one)))
        blobs.append(one[:len(one) // 2])
    return blobs


NETWORK_B_EVENTS = ["LOADEDINTER", "LOADEDREWARDED", "LOADFAILED", "DISPLAYEDINTER", "HIDDENINTER",
                    "DISPLAYEDREWARDED", "HIDDENREWARDED", "VIDEOBEGAN", "VIDEOSTOPPED",
                    "REWARDAPPROVEDINFO", "USERCLOSEDEARLY", "DISPLAYFAILED"]


def network_b_event_seeds():
    """Event strings of ad network B, one a line: each alone, the watched and skipped rewarded
    sequences, and enough failed loads to reach the reload cap."""
    blobs = [e.encode() for e in NETWORK_B_EVENTS]
    blobs += [b"REWARDAPPROVEDINFO|10", b"REWARDAPPROVEDINFO|", b"REWARDAPPROVEDINFO|-1|x",
              b"xREWARDAPPROVEDINFOx", b"", b"\n\n"]
    blobs.append(b"\n".join([b"DISPLAYEDREWARDED", b"VIDEOBEGAN", b"VIDEOSTOPPED",
                              b"REWARDAPPROVEDINFO|10", b"HIDDENREWARDED"]))
    blobs.append(b"\n".join([b"DISPLAYEDREWARDED", b"VIDEOBEGAN", b"USERCLOSEDEARLY",
                              b"HIDDENREWARDED"]))
    blobs.append(b"\n".join([b"LOADFAILED"] * 64))
    return blobs


def unlocked_items_seeds():
    """Lists as the progress record keeps them, and damaged ones."""
    return [s.encode() for s in ("0", "0,3,1", "0,1,2,3,4", "", ",", "0,,3", "03", " 3", "-1",
                                 "4,4,4", "2147483648", "0,1,2,3,4,0,1,2,3,4,5", "\u00003")]


def write_plain_dict(target, tokens):
    """A dictionary of raw tokens (not JSON strings)."""
    os.makedirs(DICTS, exist_ok=True)
    with open(os.path.join(DICTS, target + ".dict"), "w") as f:
        f.write("# tokens of the %s input (fuzz/make_corpus.py)\n" % target)
        for t in tokens:
            escaped = "".join(c if 32 <= ord(c) < 127 and c not in '"\\' else "\\x%02x" % ord(c)
                              for c in t)
            f.write('"%s"\n' % escaped)


def main():
    counts = {}
    for target, make, extra in (
        ("scene", scene_seeds, ()),
        ("template", template_seeds, ()),
        ("scenario", scenario_seeds, ()),
        ("deployment_config", deployment_seeds, ()),
        ("promo_descriptor", promo_descriptor_seeds, ()),
    ):
        blobs, docs = make()
        counts[target] = write_seeds(target, blobs)
        write_dict(target, docs, extra)
    counts["png"] = write_seeds("png", png_seeds())
    counts["navmesh"] = write_seeds("navmesh", navmesh_seeds())
    counts["network_b_event"] = write_seeds("network_b_event", network_b_event_seeds())
    write_plain_dict("network_b_event", NETWORK_B_EVENTS + ["|", "\n", "|10", "-1"])
    counts["unlocked_items"] = write_seeds("unlocked_items", unlocked_items_seeds())
    write_plain_dict("unlocked_items", [",", "0", "1", "2", "3", "4", "5", "-1", " ", "00",
                                        "2147483648", "\x00"])
    for target, n in counts.items():
        print("%s: %d seeds" % (target, n))
    return 0


if __name__ == "__main__":
    sys.exit(main())
