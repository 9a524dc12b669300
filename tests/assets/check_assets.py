#!/usr/bin/env python3
"""Checks the shipped models, and the scenes' use of them and of the sounds.

Every assets/models/*.glb is read as glTF 2.0 binary (header, JSON, buffer bounds, indices in
range); each kind of model has the node names its rigs drive and the clips the window plays;
a conversion clip starts in its first form's pose and ends in its second's, passing through
neither on the way; every ModelView of every scene and template names a model and clip that
exist; every sound clip a scene names is a file. The committed models are what the generator
writes today. Run: python3 tests/assets/check_assets.py [SOURCE_DIR]
"""
import glob
import json
import math
import os
import struct
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else os.path.dirname(
    os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MODELS = os.path.join(ROOT, "assets", "models")

HUMANOID = ["torso", "head", "arm_upper_L", "arm_upper_R", "arm_lower_L", "arm_lower_R", "hand_L",
            "hand_R", "leg_upper_L", "leg_upper_R", "leg_lower_L", "leg_lower_R", "foot_L", "foot_R"]
CAR_WHEELS = ["wheel_FL", "wheel_FR", "wheel_RL", "wheel_RR"]
FORMS = ["robot", "car", "flying_car", "lion", "flying_lion", "ship"]
CONVERSIONS = [("robot", "car"), ("car", "robot"), ("robot", "lion"), ("lion", "robot"),
               ("robot", "ship"), ("ship", "robot"), ("robot", "flying_car"), ("flying_car", "robot"),
               ("car", "flying_car"), ("flying_car", "car"), ("lion", "flying_lion"),
               ("flying_lion", "lion")]
ROBOT_CLIPS = ["Idle", "Walk", "Run", "Shoot", "Punch", "Kick"]
# model: (nodes, clips)
KINDS = {
    "robot_": (HUMANOID + CAR_WHEELS + ["wing_L", "wing_R", "mane", "tail"],
               [f + "_pose" for f in FORMS] + [f"{a}_to_{b}" for a, b in CONVERSIONS] + ROBOT_CLIPS),
    "enemy_robot": (HUMANOID, ["Idle", "Walk", "Shoot"]),
    "pedestrian": (HUMANOID, ["Idle", "Walk"]),
    "gorilla": (HUMANOID, ["Idle", "Walk"]),
    "traffic_car": (["hull"] + CAR_WHEELS, []),
    "traffic_taxi": (["hull"] + CAR_WHEELS, []),
    "traffic_van": (["hull"] + CAR_WHEELS, []),
    "traffic_bike": (["hull", "wheel_1", "wheel_2", "torso", "head"], []),
    "tank": (["hull", "turret", "barrel"], ["Shoot"]),
    "flyer": (["hull"], []),
    "dragon": (["torso", "head", "tail", "wing_L", "wing_R"], ["Idle", "Walk"]),
    "dog": (["torso", "head", "tail", "leg_upper_L", "arm_upper_L"], ["Idle", "Walk"]),
    "lizard": (["torso", "head", "tail"], ["Idle", "Walk"]),
    "shark": (["torso", "head", "tail"], ["Idle", "Walk"]),
    "bunny": (["torso", "head", "tail"], ["Idle", "Walk"]),
}
REQUIRED = (["robot_%d" % k for k in range(1, 6)] +
            ["enemy_robot", "tank", "flyer", "traffic_car", "traffic_bike", "pedestrian", "dragon",
             "dog", "lizard", "shark", "bunny", "gorilla", "road", "coin", "health_pack",
             "gun_pickup", "menu_backdrop", "building_1"])


class Glb:
    """A .glb file read without any glTF library: its JSON and its binary chunk."""

    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        magic, version, length = struct.unpack_from("<III", data, 0)
        if magic != 0x46546C67 or version != 2 or length != len(data):
            raise ValueError(f"{path}: not a glTF 2.0 binary of its stated length")
        jlen, jtype = struct.unpack_from("<II", data, 12)
        if jtype != 0x4E4F534A:
            raise ValueError(f"{path}: the first chunk is not JSON")
        self.json = json.loads(data[20:20 + jlen])
        blen, btype = struct.unpack_from("<II", data, 20 + jlen)
        if btype != 0x004E4942:
            raise ValueError(f"{path}: the second chunk is not the buffer")
        self.bin = data[28 + jlen:28 + jlen + blen]
        if self.json["buffers"][0]["byteLength"] > len(self.bin):
            raise ValueError(f"{path}: the buffer is shorter than it says")
        self.nodes = {n.get("name"): i for i, n in enumerate(self.json["nodes"])}
        self.clips = {a["name"]: a for a in self.json.get("animations", [])}

    def accessor(self, i):
        a = self.json["accessors"][i]
        v = self.json["bufferViews"][a["bufferView"]]
        width = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4}[a["type"]]
        fmt, size = {5126: ("f", 4), 5123: ("H", 2), 5125: ("I", 4)}[a["componentType"]]
        off = v.get("byteOffset", 0) + a.get("byteOffset", 0)
        n = a["count"] * width
        if off + n * size > v.get("byteOffset", 0) + v["byteLength"] or off + n * size > len(self.bin):
            raise ValueError(f"accessor {i} reads past its buffer view")
        flat = struct.unpack_from("<%d%s" % (n, fmt), self.bin, off)
        return [flat[k] for k in range(n)] if width == 1 else [flat[k * width:(k + 1) * width]
                                                               for k in range(a["count"])]

    def duration(self, clip):
        a = self.clips[clip]
        return max(self.accessor(s["input"])[-1] for s in a["samplers"])

    def pose(self, clip, t):
        """Every node's (translation, rotation, scale) at time t of the clip (rest elsewhere)."""
        out = {}
        for i, n in enumerate(self.json["nodes"]):
            out[i] = [tuple(n.get("translation", (0, 0, 0))), tuple(n.get("rotation", (0, 0, 0, 1))),
                      tuple(n.get("scale", (1, 1, 1)))]
        a = self.clips[clip]
        for ch in a["channels"]:
            s = a["samplers"][ch["sampler"]]
            times, values = self.accessor(s["input"]), self.accessor(s["output"])
            k = {"translation": 0, "rotation": 1, "scale": 2}[ch["target"]["path"]]
            out[ch["target"]["node"]][k] = sample(times, values, t)
        return out


def sample(times, values, t):
    if t <= times[0]:
        return values[0]
    for i in range(len(times) - 1):
        if t <= times[i + 1]:
            u = (t - times[i]) / (times[i + 1] - times[i])
            return tuple(a + (b - a) * u for a, b in zip(values[i], values[i + 1]))
    return values[-1]


def same_pose(a, b, tol=1e-4):
    for i in a:
        for (x, y) in zip(a[i], b[i]):
            if len(x) == 4:  # q and -q are one rotation
                d = abs(sum(p * q for p, q in zip(x, y)))
                if d < 1 - tol:
                    return False
            elif any(abs(p - q) > tol for p, q in zip(x, y)):
                return False
    return True


def load_json(path):
    with open(path) as f:
        return json.load(f)


def all_models():
    return {os.path.basename(p)[:-4]: p for p in sorted(glob.glob(os.path.join(MODELS, "*.glb")))}


def kind_of(name):
    for prefix, kind in KINDS.items():
        if name == prefix or (prefix.endswith("_") and name.startswith(prefix)) or \
                (prefix == "pedestrian" and name.startswith("pedestrian")):
            return kind
    return None


def scene_files():
    return sorted(glob.glob(os.path.join(ROOT, "scenes", "*.scene.json")) +
                  glob.glob(os.path.join(ROOT, "scenes", "templates", "*.json")))


def walk(o, visit, animators=()):
    comps = o.get("components", [])
    anim = next((c for c in comps if c["type"] == "Animator"), None)
    chain = animators + ((anim,) if anim else ())
    visit(o, chain)
    for c in o.get("children", []):
        walk(c, visit, chain)


def states(animator):
    ctrl = animator.get("fields", {}).get("controller") or {}
    layer = (ctrl.get("layers") or [ctrl])[0]
    return layer.get("states", [])


class Models(unittest.TestCase):
    def test_every_model_reads_and_its_meshes_are_sound(self):
        models = all_models()
        for name in REQUIRED:
            self.assertIn(name, models, f"assets/models/{name}.glb is missing")
        for name, path in models.items():
            with self.subTest(model=name):
                g = Glb(path)
                for mesh in g.json.get("meshes", []):
                    for p in mesh["primitives"]:
                        pos = g.accessor(p["attributes"]["POSITION"])
                        nrm = g.accessor(p["attributes"]["NORMAL"])
                        idx = g.accessor(p["indices"])
                        self.assertEqual(len(pos), len(nrm))
                        self.assertEqual(len(idx) % 3, 0)
                        self.assertLess(max(idx), len(pos), "an index past the vertices")
                        acc = g.json["accessors"][p["attributes"]["POSITION"]]
                        self.assertIn("min", acc)
                        for n in nrm[:50]:
                            self.assertAlmostEqual(math.sqrt(sum(c * c for c in n)), 1.0, 3)
                for a in g.json.get("animations", []):
                    for s in a["samplers"]:
                        self.assertIn(s.get("interpolation", "LINEAR"), ("LINEAR", "STEP"))
                        times = g.accessor(s["input"])
                        self.assertEqual(times, sorted(times))
                        self.assertEqual(len(g.accessor(s["output"])), len(times))

    def test_each_kind_has_the_nodes_its_rigs_drive_and_its_clips(self):
        for name, path in all_models().items():
            kind = kind_of(name)
            if kind is None:
                continue
            nodes, clips = kind
            g = Glb(path)
            with self.subTest(model=name):
                for n in nodes:
                    self.assertIn(n, g.nodes, f"{name} has no node {n}")
                for c in clips:
                    self.assertIn(c, g.clips, f"{name} has no clip {c}")

    def test_a_conversion_runs_from_one_form_to_the_other_without_a_cut(self):
        for k in range(1, 6):
            g = Glb(os.path.join(MODELS, f"robot_{k}.glb"))
            poses = {f: g.pose(f + "_pose", 0.0) for f in FORMS}
            for f in FORMS[1:]:
                self.assertFalse(same_pose(poses["robot"], poses[f]), f"robot_{k}: {f} looks like the robot")
            for a, b in CONVERSIONS:
                clip = f"{a}_to_{b}"
                with self.subTest(model=k, clip=clip):
                    d = g.duration(clip)
                    self.assertAlmostEqual(d, 2.0, 3)
                    self.assertTrue(same_pose(g.pose(clip, 0.0), poses[a]), "the start is not " + a)
                    self.assertTrue(same_pose(g.pose(clip, d), poses[b]), "the end is not " + b)
                    mid = g.pose(clip, d / 2)
                    self.assertFalse(same_pose(mid, poses[a]) or same_pose(mid, poses[b]))
                    # No part jumps: between two samples 1/20 s apart nothing moves more than
                    # a fast part would (about 10 m/s here).
                    prev = g.pose(clip, 0.0)
                    for i in range(1, 41):
                        cur = g.pose(clip, d * i / 40)
                        for node in cur:
                            step = math.dist(cur[node][0], prev[node][0])
                            self.assertLess(step, 0.5, f"node {node} jumps at {d * i / 40:.2f} s")
                        prev = cur

    def test_the_committed_models_are_what_the_generator_writes(self):
        with tempfile.TemporaryDirectory() as out:
            subprocess.run([sys.executable, os.path.join(ROOT, "tools", "make_models.py"), out],
                           check=True, stdout=subprocess.DEVNULL)
            fresh = sorted(os.listdir(out))
            self.assertEqual(fresh, sorted(os.listdir(MODELS)))
            for f in fresh:
                with open(os.path.join(out, f), "rb") as a, open(os.path.join(MODELS, f), "rb") as b:
                    self.assertEqual(a.read(), b.read(), f"{f} differs from the generator's; "
                                     "run python3 tools/make_models.py")


class Scenes(unittest.TestCase):
    def test_every_model_view_names_a_model_and_clip_that_exist(self):
        models = {name: Glb(path) for name, path in all_models().items()}
        seen = 0
        for path in scene_files():
            doc = load_json(path)
            roots = doc["objects"] if "objects" in doc else [doc]

            def visit(o, animators):
                nonlocal seen
                for c in o.get("components", []):
                    if c["type"] != "ModelView":
                        continue
                    seen += 1
                    f = c.get("fields", {})
                    where = f"{os.path.basename(path)}: {o['name']}"
                    self.assertIn(f.get("model"), models, f"{where} names no shipped model")
                    g = models[f["model"]]
                    if f.get("clip"):
                        self.assertIn(f["clip"], g.clips, f"{where}: no clip {f['clip']}")
                    elif animators and g.clips:
                        # The clip follows the animator's state: each state has one.
                        for s in states(animators[-1]):
                            self.assertIn(s["name"], g.clips, f"{where}: no clip for state {s['name']}")
            for r in roots:
                walk(r, visit)
        self.assertGreater(seen, 100)

    def test_every_sound_a_scene_names_is_a_file(self):
        keys = {"GPSound", "BtnClickClip", "SelectionSound", "mmSound", "buttonClicksound", "clip",
                "conversionsound", "RobotToBike", "GunPick"}
        names = set()

        def collect(o):
            if isinstance(o, dict) and o.get("type") == "ModelView":
                return
            if isinstance(o, dict):
                for k, v in o.items():
                    if k in keys and isinstance(v, (str, list)):
                        names.update([v] if isinstance(v, str) else [x for x in v if isinstance(x, str)])
                    collect(v)
            elif isinstance(o, list):
                for v in o:
                    collect(v)
        for path in scene_files():
            collect(load_json(path))
        names.discard("")
        self.assertIn("conversion", names)
        for n in sorted(names):
            self.assertTrue(os.path.isfile(os.path.join(ROOT, "assets", "sounds", n + ".wav")),
                            f"no assets/sounds/{n}.wav")


if __name__ == "__main__":
    unittest.main()
