"""Low-poly modelling parts and a glTF 2.0 binary (.glb) writer, in plain Python.

Everything here is deterministic: the same calls give the same bytes. Meshes are flat shaded
(each face has its own vertices and normal), y up, +z forward, metres.
"""
import json
import math
import struct


# --- Vectors and quaternions (x, y, z, w) -----------------------------------------------------

def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def mul(a, k):
    return (a[0] * k, a[1] * k, a[2] * k)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def normalize(a):
    n = math.sqrt(dot(a, a))
    return (0.0, 1.0, 0.0) if n < 1e-12 else (a[0] / n, a[1] / n, a[2] / n)


QI = (0.0, 0.0, 0.0, 1.0)


def qaxis(axis, deg):
    h = math.radians(deg) / 2
    s = math.sin(h)
    ax = normalize(axis)
    return (ax[0] * s, ax[1] * s, ax[2] * s, math.cos(h))


def qmul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw,
            aw * bw - ax * bx - ay * by - az * bz)


def qconj(q):
    return (-q[0], -q[1], -q[2], q[3])


def qrot(q, v):
    p = qmul(qmul(q, (v[0], v[1], v[2], 0.0)), qconj(q))
    return (p[0], p[1], p[2])


def euler(x=0.0, y=0.0, z=0.0):
    """Degrees; applied roll (z) first, then pitch (x), then yaw (y)."""
    return qmul(qaxis((0, 1, 0), y), qmul(qaxis((1, 0, 0), x), qaxis((0, 0, 1), z)))


def qnorm(q):
    n = math.sqrt(sum(c * c for c in q))
    return tuple(c / n for c in q)


# --- Meshes -----------------------------------------------------------------------------------

class Mesh:
    """Triangles grouped by material name; every face flat."""

    def __init__(self):
        self.prims = {}  # material -> [positions, normals, uvs, indices]
        self.rot = QI
        self.at = (0.0, 0.0, 0.0)

    def placed(self, at=(0, 0, 0), rot=QI):
        """Following parts are rotated by `rot` then moved to `at` (the previous placement is
        returned so that a caller can put it back)."""
        old = (self.at, self.rot)
        self.at, self.rot = tuple(float(c) for c in at), rot
        return old

    def restore(self, old):
        self.at, self.rot = old

    def poly(self, mat, pts, uv_scale=1.0):
        pts = [add(qrot(self.rot, p), self.at) for p in pts]
        n = normalize(cross(sub(pts[1], pts[0]), sub(pts[2], pts[0])))
        pos, nrm, uv, idx = self.prims.setdefault(mat, ([], [], [], []))
        # Planar UVs on the two axes across the face's main direction, in metres × uv_scale.
        ax = max(range(3), key=lambda i: abs(n[i]))
        u_axis, v_axis = [(2, 1), (0, 2), (0, 1)][ax]
        sign = 1.0 if n[ax] >= 0 else -1.0
        base = len(pos)
        for p in pts:
            pos.append(p)
            nrm.append(n)
            u = p[u_axis] * uv_scale
            if ax == 0:
                u = -u * sign
            elif ax == 2:
                u = u * sign
            uv.append((u, -p[v_axis] * uv_scale))
        for i in range(1, len(pts) - 1):
            idx += [base, base + i, base + i + 1]

    def merge(self, other):
        for mat, (p, n, u, i) in other.prims.items():
            pos, nrm, uv, idx = self.prims.setdefault(mat, ([], [], [], []))
            base = len(pos)
            pos += p
            nrm += n
            uv += u
            idx += [base + k for k in i]

    def triangles(self):
        return sum(len(v[3]) // 3 for v in self.prims.values())


def _local(rot, at):
    return lambda p: add(qrot(rot, p), at)


def box(m, mat, size, center=(0, 0, 0), rot=QI, uv=1.0):
    sx, sy, sz = size[0] / 2, size[1] / 2, size[2] / 2
    f = _local(rot, center)
    c = [f((x, y, z)) for x in (-sx, sx) for y in (-sy, sy) for z in (-sz, sz)]
    # corner index = 4*ix + 2*iy + iz
    for q in ((1, 5, 7, 3), (0, 2, 6, 4), (2, 3, 7, 6), (0, 4, 5, 1), (4, 6, 7, 5), (0, 1, 3, 2)):
        m.poly(mat, [c[i] for i in q], uv)


def prism(m, mat, profile, length, center=(0, 0, 0), rot=QI, axis="z", uv=1.0, caps=True):
    """Extrudes a convex counter-clockwise profile (u, v) along the axis, centred."""
    turn = {"z": QI, "x": qaxis((0, 1, 0), 90), "y": qaxis((1, 0, 0), -90)}[axis]
    f = _local(qmul(rot, turn), center)
    h = length / 2
    lo = [f((u, v, -h)) for u, v in profile]
    hi = [f((u, v, h)) for u, v in profile]
    n = len(profile)
    for i in range(n):
        j = (i + 1) % n
        m.poly(mat, [lo[i], lo[j], hi[j], hi[i]], uv)
    if caps:
        m.poly(mat, hi, uv)
        m.poly(mat, lo[::-1], uv)


def circle(r, segments, phase=0.0):
    return [(r * math.cos(2 * math.pi * (i + phase) / segments),
             r * math.sin(2 * math.pi * (i + phase) / segments)) for i in range(segments)]


def cylinder(m, mat, radius, length, center=(0, 0, 0), axis="y", segments=10, rot=QI, uv=1.0):
    prism(m, mat, circle(radius, segments, 0.5), length, center, rot, axis, uv)


def bevel_box(m, mat, size, bevel=0.05, center=(0, 0, 0), rot=QI, uv=1.0):
    """A box whose four edges along z are chamfered."""
    sx, sy, b = size[0] / 2, size[1] / 2, min(bevel, size[0] / 2.5, size[1] / 2.5)
    profile = [(-sx + b, -sy), (sx - b, -sy), (sx, -sy + b), (sx, sy - b), (sx - b, sy),
               (-sx + b, sy), (-sx, sy - b), (-sx, -sy + b)]
    prism(m, mat, profile, size[2], center, rot, "z", uv)


def wedge(m, mat, size, center=(0, 0, 0), rot=QI, top=0.4):
    """A box whose top slopes down to the front: the top is `top` of the depth long."""
    sx, sy, sz = size[0] / 2, size[1] / 2, size[2] / 2
    # Profile in (z, y) extruded along x.
    zt = -sz + size[2] * top
    profile = [(-sz, -sy), (sz, -sy), (sz, -sy + size[1] * 0.25), (zt, sy), (-sz, sy)]
    # Extruding along x turns profile u (here z) into -z; mirror by a 180 turn.
    prism(m, mat, [(-u, v) for u, v in profile][::-1], size[0], center, rot, "x")


def frustum(m, mat, r0, r1, length, center=(0, 0, 0), axis="y", segments=8, rot=QI):
    """A cone cut short: radius r0 at the low end, r1 at the high end."""
    turn = {"z": QI, "x": qaxis((0, 1, 0), 90), "y": qaxis((1, 0, 0), -90)}[axis]
    f = _local(qmul(rot, turn), center)
    h = length / 2
    lo = [f((u, v, -h)) for u, v in circle(r0, segments, 0.5)]
    hi = [f((u, v, h)) for u, v in circle(max(r1, 1e-4), segments, 0.5)]
    for i in range(segments):
        j = (i + 1) % segments
        if r1 > 1e-4:
            m.poly(mat, [lo[i], lo[j], hi[j], hi[i]])
        else:
            m.poly(mat, [lo[i], lo[j], hi[j]])
    if r1 > 1e-4:
        m.poly(mat, hi)
    m.poly(mat, lo[::-1])


def sphere(m, mat, radius, center=(0, 0, 0), segments=8, rings=5, rot=QI, stretch=(1, 1, 1)):
    f = _local(rot, center)
    r = radius if isinstance(radius, tuple) else (radius, radius, radius)

    def p(i, j):
        th = math.pi * j / rings
        ph = 2 * math.pi * i / segments
        return f((r[0] * stretch[0] * math.sin(th) * math.cos(ph), r[1] * stretch[1] * math.cos(th),
                  -r[2] * stretch[2] * math.sin(th) * math.sin(ph)))
    for j in range(rings):
        for i in range(segments):
            a, b, c, d = p(i, j), p(i, j + 1), p(i + 1, j + 1), p(i + 1, j)
            if j == 0:
                m.poly(mat, [a, b, c])
            elif j == rings - 1:
                m.poly(mat, [a, b, d])
            else:
                m.poly(mat, [a, b, c, d])


# --- Models -----------------------------------------------------------------------------------

class Node:
    def __init__(self, name, parent, t=(0, 0, 0), r=QI, s=1.0, mesh=None):
        self.name, self.parent = name, parent
        self.t, self.r, self.s = tuple(float(c) for c in t), r, float(s)
        self.mesh = mesh if mesh is not None else Mesh()


class Model:
    def __init__(self, name):
        self.name = name
        self.nodes = []
        self.by_name = {}
        self.materials = {}  # name -> dict(color, emissive, texture, metallic, roughness)
        self.textures = {}  # name -> png bytes
        self.animations = []  # (name, [(node, path, times, values, interpolation)])
        self.root = self.node(name, None)

    def node(self, name, parent, t=(0, 0, 0), r=QI, s=1.0):
        if name in self.by_name:
            raise ValueError(f"{self.name}: two nodes named {name}")
        n = Node(name, parent, t, r, s)
        self.nodes.append(n)
        self.by_name[name] = n
        return n.mesh

    def material(self, name, color, emissive=(0, 0, 0), texture=None, metallic=0.1, roughness=0.7):
        self.materials[name] = dict(color=color, emissive=emissive, texture=texture,
                                    metallic=metallic, roughness=roughness)
        return name

    # Poses: {node: (t, r, s)} in the parent's space; nodes absent keep their rest transform.
    def rest(self):
        return {n.name: (n.t, n.r, n.s) for n in self.nodes}

    def world(self, pose):
        out = {}
        for n in self.nodes:
            t, r, s = pose.get(n.name, (n.t, n.r, n.s))
            if n.parent is None:
                out[n.name] = (t, r, s)
            else:
                pt, pr, ps = out[n.parent]
                out[n.name] = (add(pt, qrot(pr, mul(t, ps))), qmul(pr, r), ps * s)
        return out

    def local_from_world(self, world_parts, base=None):
        """A pose from model-space transforms of some nodes; the rest follow their parents
        with their transform in `base` (the rest pose by default)."""
        base = dict(base or self.rest())
        w = {}
        pose = {}
        for n in self.nodes:
            lt, lr, ls = base.get(n.name, (n.t, n.r, n.s))
            if n.parent is None:
                wt = world_parts.get(n.name, (lt, lr, ls))
                pose[n.name] = wt
                w[n.name] = wt
                continue
            pt, pr, ps = w[n.parent]
            if n.name in world_parts and ps > 1e-9:
                t, r, s = world_parts[n.name]
                inv = qconj(pr)
                lt = mul(qrot(inv, sub(t, pt)), 1.0 / ps)
                lr = qnorm(qmul(inv, r))
                ls = s / ps
            elif n.name in world_parts:
                ls = 0.0
            pose[n.name] = (lt, lr, ls)
            w[n.name] = (add(pt, qrot(pr, mul(lt, ps))), qmul(pr, lr), ps * ls)
        return pose

    def add_clip(self, name, keys, interpolation="LINEAR", nodes=None):
        """keys: [(time, pose)]; a channel for every node whose transform changes, or for every
        node in `nodes` (all the model's parts for a static pose)."""
        rest = self.rest()
        channels = []
        for n in self.nodes[1:]:
            vals = [k[1].get(n.name, rest[n.name]) for k in keys]
            times = [k[0] for k in keys]
            for path, i in (("translation", 0), ("rotation", 1), ("scale", 2)):
                seq = [v[i] for v in vals]
                if path == "rotation":
                    fixed = [seq[0]]
                    for q in seq[1:]:
                        if sum(a * b for a, b in zip(q, fixed[-1])) < 0:
                            q = tuple(-c for c in q)
                        fixed.append(q)
                    seq = fixed
                if path == "scale":
                    seq = [(s, s, s) for s in seq]
                same = all(_close(x, seq[0]) for x in seq) and _close(seq[0], _rest_value(rest[n.name], path))
                if nodes is None and same:
                    continue
                if nodes is not None and n.name not in nodes and same:
                    continue
                channels.append((n.name, path, times, seq, interpolation))
        self.animations.append((name, channels))


def _rest_value(trs, path):
    t, r, s = trs
    return {"translation": t, "rotation": r, "scale": (s, s, s)}[path]


def _close(a, b):
    return all(abs(x - y) < 1e-6 for x, y in zip(a, b))


# --- Writing .glb ------------------------------------------------------------------------------

def _r(x):
    """Rounds floats so that the JSON is short and stable."""
    return float(f"{x:.6g}")


def write_glb(model, path):
    data = glb_bytes(model)
    with open(path, "wb") as f:
        f.write(data)
    return len(data)


def glb_bytes(model):
    buf = bytearray()
    views, accessors = [], []

    def view(blob, target=None):
        while len(buf) % 4:
            buf.append(0)
        v = {"buffer": 0, "byteOffset": len(buf), "byteLength": len(blob)}
        if target:
            v["target"] = target
        buf.extend(blob)
        views.append(v)
        return len(views) - 1

    def accessor(values, kind, comp=5126, target=34962, minmax=False):
        width = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4}[kind]
        flat = values if width == 1 else [c for v in values for c in v]
        fmt = {5126: "f", 5123: "H", 5125: "I"}[comp]
        blob = struct.pack("<%d%s" % (len(flat), fmt), *flat)
        a = {"bufferView": view(blob, target), "componentType": comp, "count": len(values),
             "type": kind}
        if minmax:
            cols = [[v] if width == 1 else list(v) for v in values]
            a["min"] = [_r(min(c[i] for c in cols)) for i in range(width)]
            a["max"] = [_r(max(c[i] for c in cols)) for i in range(width)]
        accessors.append(a)
        return len(accessors) - 1

    gl = {"asset": {"version": "2.0", "generator": "mechashift tools/make_models.py"},
          "scene": 0, "scenes": [{"nodes": [0]}]}
    mat_index = {}
    materials, textures, images = [], [], []
    tex_index = {}
    for name, m in model.materials.items():
        pbr = {"baseColorFactor": [_r(c) for c in (list(m["color"]) + [1.0])[:4]],
               "metallicFactor": _r(m["metallic"]), "roughnessFactor": _r(m["roughness"])}
        if m["texture"]:
            tname = m["texture"]
            if tname not in tex_index:
                images.append({"name": tname, "mimeType": "image/png",
                               "bufferView": view(model.textures[tname])})
                textures.append({"sampler": 0, "source": len(images) - 1})
                tex_index[tname] = len(textures) - 1
            pbr["baseColorTexture"] = {"index": tex_index[tname]}
        mat = {"name": name, "pbrMetallicRoughness": pbr}
        if any(m["emissive"]):
            mat["emissiveFactor"] = [_r(c) for c in m["emissive"]]
        mat_index[name] = len(materials)
        materials.append(mat)
    meshes, nodes = [], []
    children = {}
    for i, n in enumerate(model.nodes):
        if n.parent is not None:
            children.setdefault(n.parent, []).append(i)
    for n in model.nodes:
        node = {"name": n.name}
        if not _close(n.t, (0, 0, 0)):
            node["translation"] = [_r(c) for c in n.t]
        if not _close(n.r, QI):
            node["rotation"] = [_r(c) for c in n.r]
        if abs(n.s - 1.0) > 1e-9:
            node["scale"] = [_r(n.s)] * 3
        if n.name in children:
            node["children"] = children[n.name]
        if n.mesh.prims:
            prims = []
            for mat, (pos, nrm, uv, idx) in n.mesh.prims.items():
                attrs = {"POSITION": accessor(pos, "VEC3", minmax=True),
                         "NORMAL": accessor(nrm, "VEC3")}
                if model.materials[mat]["texture"]:
                    attrs["TEXCOORD_0"] = accessor(uv, "VEC2")
                comp = 5123 if len(pos) < 65536 else 5125
                prims.append({"attributes": attrs, "material": mat_index[mat], "mode": 4,
                              "indices": accessor(idx, "SCALAR", comp, 34963)})
            meshes.append({"name": n.name, "primitives": prims})
            node["mesh"] = len(meshes) - 1
        nodes.append(node)
    node_index = {n.name: i for i, n in enumerate(model.nodes)}
    anims = []
    for name, channels in model.animations:
        # One buffer view per clip; key times shared by every channel that uses them, and a
        # channel that holds one value all clip long stored as two keys.
        blob = bytearray()
        pending = []  # (accessor dict, offset)
        inputs = {}
        samplers, chans = [], []

        def clip_accessor(values, kind, minmax=False):
            width = {"SCALAR": 1, "VEC3": 3, "VEC4": 4}[kind]
            flat = values if width == 1 else [c for v in values for c in v]
            a = {"bufferView": None, "byteOffset": len(blob), "componentType": 5126,
                 "count": len(values), "type": kind}
            blob.extend(struct.pack("<%df" % len(flat), *flat))
            if minmax:
                a["min"] = [_r(min(values))]
                a["max"] = [_r(max(values))]
            accessors.append(a)
            pending.append(a)
            return len(accessors) - 1

        for node, path, times, values, interp in channels:
            kind = "VEC4" if path == "rotation" else "VEC3"
            values = [tuple(float(c) for c in v) for v in values]
            if len(values) > 2 and all(_close(v, values[0]) for v in values):
                # Its first and last key keep the clip's length.
                times, values = [times[0], times[-1]], [values[0], values[0]]
            key = tuple(float(t) for t in times)
            if key not in inputs:
                inputs[key] = clip_accessor(list(key), "SCALAR", minmax=True)
            out = clip_accessor(values, kind)
            samplers.append({"input": inputs[key], "output": out, "interpolation": interp})
            chans.append({"sampler": len(samplers) - 1,
                          "target": {"node": node_index[node], "path": path}})
        if chans:
            v = view(bytes(blob))
            for a in pending:
                a["bufferView"] = v
                if not a["byteOffset"]:
                    del a["byteOffset"]
            anims.append({"name": name, "samplers": samplers, "channels": chans})
    gl["nodes"] = nodes
    if meshes:
        gl["meshes"] = meshes
    if materials:
        gl["materials"] = materials
    if textures:
        gl["textures"] = textures
        gl["images"] = images
        gl["samplers"] = [{"magFilter": 9729, "minFilter": 9987, "wrapS": 10497, "wrapT": 10497}]
    if anims:
        gl["animations"] = anims
    gl["accessors"] = accessors
    gl["bufferViews"] = views
    while len(buf) % 4:
        buf.append(0)
    gl["buffers"] = [{"byteLength": len(buf)}]
    js = json.dumps(gl, separators=(",", ":")).encode()
    js += b" " * (-len(js) % 4)
    total = 12 + 8 + len(js) + 8 + len(buf)
    return (struct.pack("<III", 0x46546C67, 2, total) + struct.pack("<II", len(js), 0x4E4F534A) + js
            + struct.pack("<II", len(buf), 0x004E4942) + bytes(buf))
