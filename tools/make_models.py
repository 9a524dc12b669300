#!/usr/bin/env python3
"""Writes the game's models as glTF 2.0 binaries into assets/models/.

Each model is assembled from parametric low-poly parts (tools/gltf_lib.py), every rigid part its
own named node, so the window's rigs and clips can move it. A player robot is one model holding
all of its forms' parts (robot, car, flying car, lion, flying lion, ship); the pose clips put the
parts where a form has them (hidden parts at scale 0) and the conversion clips move them from one
form's pose to another's over the rig's two seconds. Deterministic: every run writes the same
bytes. Run: python3 tools/make_models.py [OUT_DIR]
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from gltf_lib import (QI, Model, bevel_box, box, cylinder, euler, frustum, prism, qaxis,  # noqa: E402
                      qmul, qnorm, qrot, sphere, wedge, write_glb)
import make_textures  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The rigs play a conversion over this long (Rigs/<conversion><k>, state "Convert").
CONVERT_S = 2.0


def use_texture(model, name):
    model.textures[name] = make_textures.texture_png(name)
    return name


def standard_materials(m, primary, secondary, accent, glow):
    m.material("primary", primary, metallic=0.3, roughness=0.5)
    m.material("secondary", secondary, metallic=0.4, roughness=0.45)
    m.material("accent", accent, metallic=0.2, roughness=0.6)
    m.material("glow", glow, emissive=glow)
    m.material("glass", (0.12, 0.18, 0.26), metallic=0.6, roughness=0.15)
    m.material("tyre", (0.08, 0.08, 0.09), roughness=0.9)
    m.material("rim", (0.7, 0.72, 0.75), metallic=0.8, roughness=0.3)


def wheel(mesh, radius, width, segments=10):
    cylinder(mesh, "tyre", radius, width, axis="x", segments=segments)
    cylinder(mesh, "rim", radius * 0.55, width * 1.08, axis="x", segments=segments)


# --- The five player robots -------------------------------------------------------------------
# Each differs in colour, build and head, so the five read apart at a glance, in every form.
ROBOTS = [
    dict(primary=(0.85, 0.1, 0.08), secondary=(0.92, 0.92, 0.95), accent=(0.14, 0.14, 0.17),
         glow=(0.2, 0.85, 1.0), shoulder=0.52, chest=(0.92, 0.72, 0.52), limb=0.24, head="crest",
         extra="fins", cabin=0.32),
    dict(primary=(0.12, 0.32, 0.85), secondary=(0.8, 0.82, 0.86), accent=(0.9, 0.75, 0.1),
         glow=(1.0, 0.3, 0.2), shoulder=0.62, chest=(1.1, 0.78, 0.6), limb=0.3, head="block",
         extra="fists", cabin=0.42),
    dict(primary=(0.95, 0.78, 0.1), secondary=(0.16, 0.16, 0.18), accent=(0.95, 0.95, 0.95),
         glow=(0.3, 1.0, 0.4), shoulder=0.5, chest=(0.84, 0.8, 0.5), limb=0.22, head="dome",
         extra="antennae", cabin=0.3),
    dict(primary=(0.2, 0.62, 0.25), secondary=(0.35, 0.3, 0.24), accent=(0.85, 0.45, 0.1),
         glow=(1.0, 0.8, 0.2), shoulder=0.6, chest=(1.04, 0.7, 0.64), limb=0.28, head="visor",
         extra="cannon", cabin=0.4),
    dict(primary=(0.45, 0.15, 0.7), secondary=(0.12, 0.12, 0.14), accent=(0.75, 0.75, 0.8),
         glow=(1.0, 0.2, 0.8), shoulder=0.56, chest=(0.96, 0.76, 0.54), limb=0.25, head="horns",
         extra="spikes", cabin=0.34),
]


def humanoid(m, p, mats=("primary", "secondary", "accent", "glow"), kit=True):
    """The rigid-part body shared by robots, enemies and people: torso (pivot at the waist),
    head, arms and legs as chains, feet on y = 0. Returns the body's key dimensions."""
    prim, sec, acc, glow = mats
    cw, ch, cd = p["chest"]
    limb = p["limb"]
    sh = p["shoulder"]
    thigh, shin = p.get("legs", (0.45, 0.42))
    waist = thigh + shin + 0.13  # the ankle 0.08 up, the hip 0.05 under the waist
    t = m.node("torso", m.name, (0, waist, 0))
    bevel_box(t, prim, (cw, ch, cd), 0.12, (0, ch / 2 + 0.02, 0))
    box(t, sec, (cw * 0.62, 0.22, cd * 0.8), (0, -0.04, 0))  # pelvis
    box(t, acc, (cw * 0.5, 0.1, cd * 0.9), (0, 0.1, 0))  # belt
    h = m.node("head", "torso", (0, ch + 0.04, 0))
    head = p["head"]
    if head == "dome":
        sphere(h, sec, 0.2, (0, 0.2, 0), 8, 5)
        box(h, glow, (0.3, 0.07, 0.08), (0, 0.22, 0.16))
    elif head == "block":
        bevel_box(h, sec, (0.38, 0.32, 0.36), 0.06, (0, 0.18, 0))
        box(h, glow, (0.3, 0.07, 0.05), (0, 0.22, 0.19))
        box(h, acc, (0.42, 0.08, 0.2), (0, 0.36, -0.02))
    elif head == "visor":
        box(h, sec, (0.34, 0.3, 0.34), (0, 0.16, 0))
        wedge(h, glow, (0.36, 0.14, 0.12), (0, 0.22, 0.17))
    elif head == "horns":
        bevel_box(h, sec, (0.32, 0.32, 0.32), 0.08, (0, 0.17, 0))
        box(h, glow, (0.24, 0.06, 0.05), (0, 0.2, 0.165))
        for sx in (-1, 1):
            frustum(h, acc, 0.05, 0.0, 0.3, (sx * 0.18, 0.4, 0), "y", 5, rot=euler(z=-sx * 30))
    else:  # crest
        bevel_box(h, sec, (0.32, 0.3, 0.32), 0.07, (0, 0.16, 0))
        box(h, glow, (0.26, 0.06, 0.05), (0, 0.19, 0.165))
        wedge(h, prim, (0.08, 0.18, 0.36), (0, 0.36, 0))
    upper, lower = 0.42, 0.4
    for side, sx in (("L", 1), ("R", -1)):
        a = m.node(f"arm_upper_{side}", "torso", (sx * sh, ch - 0.1, 0))
        bevel_box(a, sec, (limb, upper, limb), 0.05, (sx * 0.04, -upper / 2, 0))
        sphere(a, acc, limb * 0.6, (sx * 0.04, 0, 0), 8, 4)
        al = m.node(f"arm_lower_{side}", f"arm_upper_{side}", (sx * 0.04, -upper, 0))
        bevel_box(al, prim, (limb * 1.1, lower, limb * 1.1), 0.05, (0, -lower / 2, 0))
        fist = 0.2 * (1.35 if p.get("extra") == "fists" else 1.0)
        hd = m.node(f"hand_{side}", f"arm_lower_{side}", (0, -lower, 0))
        box(hd, acc, (fist, fist, fist), (0, -fist / 2, 0.02))
        hip = cw * 0.24
        lu = m.node(f"leg_upper_{side}", m.name, (sx * hip, waist - 0.05, 0))
        bevel_box(lu, sec, (limb * 1.15, thigh, limb * 1.2), 0.05, (0, -thigh / 2, 0))
        ll = m.node(f"leg_lower_{side}", f"leg_upper_{side}", (0, -thigh, 0))
        bevel_box(ll, prim, (limb * 1.3, shin, limb * 1.4), 0.06, (0, -shin / 2, 0))
        box(ll, acc, (limb * 0.9, 0.14, 0.06), (0, -0.05, limb * 0.72))  # knee plate
        f = m.node(f"foot_{side}", f"leg_lower_{side}", (0, -shin, 0))
        wedge(f, acc, (limb * 1.3, 0.1, 0.42), (0, -0.03, 0.06))
    return dict(waist=waist, chest=(cw, ch, cd), shoulder=sh, limb=limb, legs=(thigh, shin))


# The player robots stand taller on their legs than the enemies and people.
ROBOT_LEGS = (0.52, 0.5)


def robot_model(k):
    p = dict(ROBOTS[k - 1], legs=ROBOT_LEGS)
    m = Model(f"robot_{k}")
    standard_materials(m, p["primary"], p["secondary"], p["accent"], p["glow"])
    use_texture(m, "metal_panels")
    m.material("panel", p["primary"], metallic=0.35, roughness=0.45, texture="metal_panels")
    d = humanoid(m, p, mats=("primary", "secondary", "accent", "glow"))
    cw, ch, cd = d["chest"]
    # Car kit carried by the robot: the chest plate is the bonnet, the back pack the cabin, the
    # shoulder pads the front wings, front wheels on the shoulders, rear wheels on the calves.
    c = m.node("panel_chest", "torso", (0, ch * 0.55, cd / 2 + 0.04))
    box(c, "panel", (cw * 1.15, ch * 0.7, 0.08), uv=2.0)
    box(c, "glow", (0.3, 0.05, 0.09), (0, -ch * 0.2, 0.01))
    bp = m.node("panel_back", "torso", (0, ch * 0.55, -cd / 2 - 0.1))
    box(bp, "panel", (cw * 0.8, 0.7, 0.2), (0, 0, 0), uv=2.0)
    box(bp, "glass", (cw * 0.82, 0.5, p["cabin"] * 0.7), (0, 0.02, -0.05 - p["cabin"] * 0.35))
    for side, sx in (("L", 1), ("R", -1)):
        s = m.node(f"panel_shoulder_{side}", f"arm_upper_{side}", (sx * 0.06, 0.1, 0))
        wedge(s, "panel", (d["limb"] * 1.6, 0.2, 0.62), (0, 0, 0))
        wr = m.node(f"wheel_F{side}", f"panel_shoulder_{side}", (sx * 0.02, -0.08, -0.26), euler(y=0))
        wheel(wr, 0.28, 0.2)
        wrl = m.node(f"wheel_R{side}", f"leg_lower_{side}", (sx * (d["limb"] * 0.65 + 0.1), -0.2, -0.05))
        wheel(wrl, 0.28, 0.2)
        w = m.node(f"wing_{side}", "panel_back", (sx * 0.15, 0.1, -0.1), s=0.0)
        prism(w, "secondary", [(0, -0.05), (1.3 * sx, -0.02), (1.3 * sx, 0.02), (0, 0.05)][::sx],
              0.8, (0, 0, 0), axis="z")
        box(w, "glow", (0.1, 0.05, 0.12), (1.25 * sx, 0, -0.3))
    # Lion kit: a mane round the head and a tail, hidden on the robot.
    mane = m.node("mane", "head", (0, 0.16, -0.02), s=0.0)
    frustum(mane, "accent", 0.34, 0.2, 0.3, (0, 0, -0.05), "z", 8)
    tail = m.node("tail", "torso", (0, 0.05, -cd / 2), s=0.0)
    frustum(tail, "secondary", 0.07, 0.03, 0.8, (0, 0, -0.4), "z", 6)
    # The ship's engines: glowing nozzles at the feet, lit only when flying.
    for side, sx in (("L", 1), ("R", -1)):
        th = m.node(f"panel_thruster_{side}", f"foot_{side}", (0, 0.05, -0.18), s=0.0)
        frustum(th, "glow", 0.12, 0.07, 0.16, (0, 0, 0), "z", 8)
    extra = p["extra"]
    if extra == "cannon":
        g = m.node("panel_cannon", "torso", (-d["shoulder"] * 0.6, ch + 0.12, -0.05))
        cylinder(g, "accent", 0.08, 0.6, (0, 0, 0.15), "z", 8)
        box(g, "secondary", (0.2, 0.2, 0.3), (0, 0, -0.05))
    elif extra == "antennae":
        for sx in (-1, 1):
            cylinder(m.by_name["head"].mesh, "accent", 0.015, 0.35, (sx * 0.12, 0.5, -0.05), "y", 4)
    elif extra == "spikes":
        for sx in (-1, 1):
            frustum(m.by_name["arm_upper_" + ("L" if sx > 0 else "R")].mesh, "accent", 0.07, 0.0, 0.28,
                    (sx * 0.14, 0.12, 0), "y", 4, rot=euler(z=-sx * 40))
    elif extra == "fins":
        for sx in (-1, 1):
            wedge(m.by_name["panel_back"].mesh, "primary", (0.05, 0.4, 0.3), (sx * 0.28, 0.45, 0.02))
    robot_clips(m, d, p)
    return m


def world_form(m, d, p, form):
    """Model-space transforms of the parts in one of the vehicle or creature forms."""
    cw, ch, cd = d["chest"]
    sh = d["shoulder"]
    w = {}
    down = euler(x=90)     # a part hanging down (-y) now points back (-z)
    ahead = euler(x=-90)   # hanging down now points forward (+z)
    if form in ("car", "flying_car"):
        lift = 0.12 if form == "car" else 0.0
        y = 0.62 + lift
        w["torso"] = ((0, y, -0.05), euler(x=90), 1.0)
        w["head"] = ((0, y, 0.3), euler(x=90), 0.0)
        w["mane"] = ((0, y, 0.3), QI, 0.0)
        w["panel_chest"] = ((0, y + 0.36, 1.08), euler(x=-90), 1.0)
        w["panel_back"] = ((0, y + 0.34, -0.45), euler(x=90), 1.0)
        for side, sx in (("L", 1), ("R", -1)):
            w[f"leg_upper_{side}"] = ((sx * 0.4, y - 0.05, -0.4), down, 1.0)
            w[f"arm_upper_{side}"] = ((sx * 0.72, y - 0.1, -0.55), ahead, 1.0)
            w[f"hand_{side}"] = ((sx * 0.72, y - 0.1, 0.3), ahead, 0.0)
            w[f"panel_shoulder_{side}"] = ((sx * 0.76, y + 0.1, 0.92), QI, 1.0)
            w[f"wheel_F{side}"] = ((sx * 0.76, 0.28, 0.92), QI, 1.0)
            w[f"wheel_R{side}"] = ((sx * 0.76, 0.28, -0.98), QI, 1.0)
            if form == "flying_car":
                w[f"wing_{side}"] = ((sx * 0.55, y + 0.1, -0.45), euler(z=sx * 4), 1.0)
                w[f"panel_thruster_{side}"] = ((sx * 0.4, y - 0.05, -1.42), QI, 1.4)
    elif form in ("lion", "flying_lion"):
        w["torso"] = ((0, 0.95, -0.55), euler(x=90), 1.0)
        w["head"] = ((0, 1.12, 0.42), QI, 1.0)
        w["mane"] = ((0, 1.28, 0.4), QI, 1.2)
        w["tail"] = ((0, 1.05, -0.75), euler(x=-25), 1.0)
        w["panel_chest"] = ((0, 1.26, -0.2), euler(x=-90, y=180), 0.9)
        w["panel_back"] = ((0, 1.32, -0.45), euler(x=90), 0.8)
        for side, sx in (("L", 1), ("R", -1)):
            # Front legs (the arms) end in the hands as paws on the ground.
            w[f"arm_upper_{side}"] = ((sx * 0.32, 1.03, 0.22), euler(x=-8), 1.0)
            w[f"hand_{side}"] = ((sx * 0.32, 0.21, 0.34), QI, 1.0)
            thigh, shin = d["legs"]
            hip_y, knee_dy = 0.08 + (thigh + shin) * math.cos(math.radians(12)), thigh * math.cos(math.radians(12))
            dz = thigh * math.sin(math.radians(12))
            w[f"leg_upper_{side}"] = ((sx * 0.3, hip_y, -0.62), euler(x=12), 1.0)
            w[f"leg_lower_{side}"] = ((sx * 0.3, hip_y - knee_dy, -0.62 - dz), euler(x=-12), 1.0)
            w[f"foot_{side}"] = ((sx * 0.3, 0.08, -0.62 - dz + shin * math.sin(math.radians(12))), QI, 1.0)
            w[f"panel_shoulder_{side}"] = ((sx * 0.32, 1.13, 0.22), euler(x=-8), 1.0)
            w[f"wheel_F{side}"] = ((sx * 0.2, 1.05, 0.0), QI, 0.0)
            w[f"wheel_R{side}"] = ((sx * 0.2, 1.05, -0.5), QI, 0.0)
            if form == "flying_lion":
                w[f"wing_{side}"] = ((sx * 0.2, 1.4, -0.25), euler(z=sx * 18), 1.0)
    elif form == "ship":
        y = 0.8
        w["torso"] = ((0, y, -0.3), euler(x=90), 1.0)
        w["head"] = ((0, y + 0.25, 0.25), QI, 0.75)
        w["panel_chest"] = ((0, y + 0.05, 0.9), euler(x=-70), 1.1)
        w["panel_back"] = ((0, y + 0.28, -0.7), euler(x=90), 0.85)
        for side, sx in (("L", 1), ("R", -1)):
            w[f"arm_upper_{side}"] = ((sx * (sh + 0.15), y, 0.35), down, 1.0)
            w[f"hand_{side}"] = ((sx * (sh + 0.15), y, -0.55), down, 0.0)
            w[f"leg_upper_{side}"] = ((sx * 0.25, y - 0.1, -0.55), down, 1.0)
            w[f"panel_thruster_{side}"] = ((sx * 0.25, y - 0.1, -1.5), QI, 1.6)
            w[f"panel_shoulder_{side}"] = ((sx * (sh + 0.15), y + 0.12, 0.55), QI, 1.0)
            w[f"wing_{side}"] = ((sx * 0.45, y, -0.35), euler(y=sx * 25), 1.0)
            w[f"wheel_F{side}"] = ((sx * 0.3, y, 0.3), QI, 0.0)
            w[f"wheel_R{side}"] = ((sx * 0.3, y, -0.6), QI, 0.0)
            w["mane"] = ((0, y, 0.2), QI, 0.0)
            w["tail"] = ((0, y, -0.4), QI, 0.0)
    if "panel_cannon" in m.by_name and form != "robot":
        w["panel_cannon"] = ((0, (w["torso"][0][1]) + 0.3, -0.5), QI, 1.0 if form == "ship" else 0.0)
    return w


# Conversion stages: which parts move when, as fractions of the clip; small parts tuck in first,
# then the legs fold, the body turns, and the panels and wheels close the shape last.
STAGES = [
    (("head", "hand_", "mane", "tail"), 0.05, 0.4),
    (("leg_", "foot_"), 0.15, 0.55),
    (("torso", "arm_"), 0.25, 0.65),
    (("panel_", "wheel_", "wing_"), 0.4, 0.78),
]


def stage_of(name):
    for prefixes, a, b in STAGES:
        if any(name.startswith(px) for px in prefixes):
            return a, b
    return 0.2, 0.7


def conversion(m, name, a, b):
    """A clip from pose a to pose b: each part holds, moves over its stage, and holds."""
    nodes = m.nodes[1:]
    times = sorted({0.0, CONVERT_S} | {round(CONVERT_S * t, 4) for _, s0, s1 in STAGES for t in (s0, s1)})
    # Reverse conversions run the stages backwards, so unfolding undoes folding.
    back = name.endswith("_to_robot")
    poses = []
    for t in times:
        pose = {}
        for n in nodes:
            s0, s1 = stage_of(n.name)
            if back:
                s0, s1 = 1 - s1, 1 - s0
            u = min(1.0, max(0.0, (t / CONVERT_S - s0) / (s1 - s0)))
            pose[n.name] = lerp_trs(a[n.name], b[n.name], smooth(u))
        poses.append((t, pose))
    m.add_clip(name, poses)


def smooth(u):
    return u * u * (3 - 2 * u)


def lerp_trs(a, b, u):
    (ta, ra, sa), (tb, rb, sb) = a, b
    if sum(x * y for x, y in zip(ra, rb)) < 0:
        rb = tuple(-c for c in rb)
    t = tuple(x + (y - x) * u for x, y in zip(ta, tb))
    # Slerp, so a part turns at an even rate.
    d = max(-1.0, min(1.0, sum(x * y for x, y in zip(ra, rb))))
    if d > 0.9995:
        r = qnorm(tuple(x + (y - x) * u for x, y in zip(ra, rb)))
    else:
        th = math.acos(d)
        k0, k1 = math.sin((1 - u) * th) / math.sin(th), math.sin(u * th) / math.sin(th)
        r = qnorm(tuple(k0 * x + k1 * y for x, y in zip(ra, rb)))
    return t, r, sa + (sb - sa) * u


def joint(m, pose, name, x=0.0, y=0.0, z=0.0):
    n = m.by_name[name]
    pose[name] = (n.t, n.r if (x, y, z) == (0, 0, 0) else qmul(n.r, euler(x, y, z)), n.s)


def moved(m, pose, name, dt=(0, 0, 0)):
    t, r, s = pose.get(name, (m.by_name[name].t, m.by_name[name].r, m.by_name[name].s))
    pose[name] = ((t[0] + dt[0], t[1] + dt[1], t[2] + dt[2]), r, s)


def gait(m, period, swing, knee, arm, bounce, lean=0.0, steps=8):
    """A looping walk or run: legs and arms swing in opposition, the body bobs."""
    keys = []
    for i in range(steps + 1):
        ph = 2 * math.pi * i / steps
        s = math.sin(ph)
        pose = {}
        joint(m, pose, "leg_upper_L", x=-swing * s)
        joint(m, pose, "leg_upper_R", x=swing * s)
        joint(m, pose, "leg_lower_L", x=knee * max(0.0, math.sin(ph + 1.2)))
        joint(m, pose, "leg_lower_R", x=knee * max(0.0, -math.sin(ph + 1.2)))
        joint(m, pose, "arm_upper_L", x=arm * s)
        joint(m, pose, "arm_upper_R", x=-arm * s)
        joint(m, pose, "arm_lower_L", x=-arm * 0.6)
        joint(m, pose, "arm_lower_R", x=-arm * 0.6)
        joint(m, pose, "torso", x=lean)
        moved(m, pose, "torso", (0, bounce * abs(math.cos(ph)) - bounce, 0))
        keys.append((round(period * i / steps, 4), pose))
    return keys


def strike(m, length, frames):
    """A one-shot move: frames of (fraction, {joint: (x, y, z) degrees}), rest at both ends."""
    keys = [(0.0, {})]
    for f, joints in frames:
        pose = {}
        for name, rot in joints.items():
            if name != "lift":
                joint(m, pose, name, *rot)
        if "lift" in joints:
            moved(m, pose, "torso", (0, joints["lift"], 0))
        keys.append((round(length * f, 4), pose))
    keys.append((length, {}))
    return keys


def robot_clips(m, d, p):
    rest = m.rest()
    # Every part keyed in the robot's pose (a form's pose keys only what differs from it).
    m.add_clip("robot_pose", [(0.0, rest)], nodes=set(rest))
    forms = {"robot": rest}
    for form in ("car", "flying_car", "lion", "flying_lion", "ship"):
        forms[form] = m.local_from_world(world_form(m, d, p, form))
        m.add_clip(f"{form}_pose", [(0.0, forms[form])])
    for a, b in (("robot", "car"), ("car", "robot"), ("robot", "lion"), ("lion", "robot"),
                 ("robot", "ship"), ("ship", "robot"), ("robot", "flying_car"),
                 ("flying_car", "robot"), ("car", "flying_car"), ("flying_car", "car"),
                 ("lion", "flying_lion"), ("flying_lion", "lion")):
        conversion(m, f"{a}_to_{b}", forms[a], forms[b])
    idle = []
    for i in range(5):
        pose = {}
        moved(m, pose, "torso", (0, -0.015 * math.sin(math.pi * i / 4) ** 2, 0))
        joint(m, pose, "arm_upper_L", z=3 * math.sin(math.pi * i / 4) ** 2)
        joint(m, pose, "arm_upper_R", z=-3 * math.sin(math.pi * i / 4) ** 2)
        idle.append((0.25 * i, pose))
    m.add_clip("Idle", idle)
    m.add_clip("Walk", gait(m, 0.8, 28, 35, 24, 0.03))
    m.add_clip("Run", gait(m, 0.6, 45, 60, 50, 0.06, lean=12))
    aim = {"arm_upper_R": (-85, 0, 0), "arm_lower_R": (-5, 0, 0), "torso": (0, -10, 0)}
    m.add_clip("Shoot", strike(m, 0.5, [(0.2, aim), (0.4, dict(aim, arm_lower_R=(-15, 0, 0))),
                                        (0.8, aim)]))
    m.add_clip("Punch", strike(m, 0.8, [
        (0.25, {"arm_upper_R": (-30, 0, -20), "arm_lower_R": (-100, 0, 0), "torso": (0, 25, 0)}),
        (0.45, {"arm_upper_R": (-90, 0, 0), "arm_lower_R": (0, 0, 0), "torso": (0, -20, 0)}),
        (0.7, {"arm_upper_R": (-80, 0, 0), "torso": (0, -15, 0)})]))
    m.add_clip("Kick", strike(m, 0.8, [
        (0.3, {"leg_upper_R": (-60, 0, 0), "leg_lower_R": (80, 0, 0), "torso": (-8, 0, 0)}),
        (0.5, {"leg_upper_R": (-90, 0, 0), "leg_lower_R": (0, 0, 0), "torso": (-15, 0, 0)}),
        (0.75, {"leg_upper_R": (-40, 0, 0), "leg_lower_R": (30, 0, 0)})]))
    m.add_clip("HandAttack", strike(m, 1.0, [
        (0.2, {"arm_upper_R": (-40, 0, -30), "arm_lower_R": (-90, 0, 0)}),
        (0.4, {"arm_upper_R": (-95, 0, 0), "arm_lower_R": (0, 0, 0), "hand_R": (0, 0, 0)}),
        (0.8, {"arm_upper_R": (-90, 0, 0)})]))
    m.add_clip("BodyPower", strike(m, 1.6, [
        (0.2, {"arm_upper_L": (-30, 0, 40), "arm_upper_R": (-30, 0, -40), "torso": (10, 0, 0)}),
        (0.35, {"arm_upper_L": (-90, 0, 10), "arm_upper_R": (-90, 0, -10), "torso": (-10, 0, 0)}),
        (0.8, {"arm_upper_L": (-90, 0, 10), "arm_upper_R": (-90, 0, -10), "torso": (-10, 0, 0)})]))
    m.add_clip("Body", strike(m, 1.2, [
        (0.3, {"torso": (20, 0, 0), "arm_upper_L": (20, 0, 30), "arm_upper_R": (20, 0, -30)}),
        (0.45, {"torso": (-25, 0, 0), "arm_upper_L": (-40, 0, 60), "arm_upper_R": (-40, 0, -60),
                "lift": 0.1}),
        (0.8, {"torso": (-10, 0, 0)})]))
    m.add_clip("JumpAttack", strike(m, 1.4, [
        (0.2, {"leg_upper_L": (-50, 0, 0), "leg_upper_R": (-50, 0, 0), "leg_lower_L": (80, 0, 0),
               "leg_lower_R": (80, 0, 0), "lift": -0.3}),
        (0.45, {"arm_upper_L": (-160, 0, 0), "arm_upper_R": (-160, 0, 0), "lift": 1.2}),
        (0.7, {"arm_upper_L": (-60, 0, 0), "arm_upper_R": (-60, 0, 0), "leg_upper_L": (-40, 0, 0),
               "leg_upper_R": (-40, 0, 0), "leg_lower_L": (70, 0, 0), "leg_lower_R": (70, 0, 0),
               "lift": -0.3})]))


# --- Enemies, people and creatures ------------------------------------------------------------

def enemy_robot():
    m = Model("enemy_robot")
    standard_materials(m, (0.3, 0.3, 0.32), (0.55, 0.12, 0.1), (0.15, 0.15, 0.15), (1.0, 0.15, 0.1))
    p = dict(shoulder=0.6, chest=(1.0, 0.78, 0.62), limb=0.3, head="visor", extra="")
    d = humanoid(m, p)
    g = m.node("panel_gun", "hand_R", (0, -0.1, 0.15))
    box(g, "accent", (0.12, 0.18, 0.7), (0, 0, 0.2))
    cylinder(g, "secondary", 0.04, 0.3, (0, 0.03, 0.65), "z", 6)
    box(m.by_name["torso"].mesh, "secondary", (0.5, 0.5, 0.3), (0, d["chest"][1] * 0.6, -0.42))
    m.add_clip("Idle", [(0.0, {}), (0.5, _bob(m, -0.02)), (1.0, {})])
    m.add_clip("Walk", gait(m, 0.8, 26, 30, 18, 0.03))
    aim = {"arm_upper_R": (-85, 0, 0), "arm_upper_L": (-70, 0, -30), "arm_lower_L": (-30, 0, 0)}
    m.add_clip("Shoot", strike(m, 0.5, [(0.15, aim), (0.3, dict(aim, torso=(-4, 0, 0))), (0.85, aim)]))
    return m


def _bob(m, dy):
    pose = {}
    moved(m, pose, "torso", (0, dy, 0))
    return pose


def pedestrian(k):
    shirts = [(0.2, 0.45, 0.75), (0.75, 0.3, 0.25), (0.3, 0.6, 0.35)]
    m = Model("pedestrian" if k == 1 else f"pedestrian_{k}")
    m.material("primary", shirts[k - 1], roughness=0.8)
    m.material("secondary", (0.2, 0.22, 0.3), roughness=0.8)
    m.material("accent", (0.85, 0.65, 0.5), roughness=0.8)
    m.material("glow", (0.12, 0.1, 0.08), roughness=0.8)
    p = dict(shoulder=0.24, chest=(0.42, 0.55, 0.24), limb=0.11, head="dome", extra="")
    humanoid(m, p, mats=("primary", "secondary", "accent", "glow"))
    # People are smaller than robots.
    m.by_name[m.name].s = 0.85
    m.add_clip("Idle", [(0.0, {}), (0.5, _bob(m, -0.01)), (1.0, {})])
    m.add_clip("Walk", gait(m, 1.0, 22, 25, 20, 0.02))
    return m


CREATURES = {
    # body (w, h, l), body height, leg length, head size, neck, tail, colours, extras
    "dragon": dict(body=(1.0, 0.8, 2.2), height=1.1, leg=0.9, head=0.55, neck=0.8, tail=1.6,
                   colour=(0.2, 0.5, 0.25), belly=(0.85, 0.7, 0.3), eyes=(1.0, 0.5, 0.1), wings=True),
    "dog": dict(body=(0.45, 0.45, 0.95), height=0.6, leg=0.5, head=0.32, neck=0.25, tail=0.4,
                colour=(0.6, 0.42, 0.25), belly=(0.9, 0.85, 0.75), eyes=(0.1, 0.1, 0.1)),
    "lizard": dict(body=(0.6, 0.35, 1.4), height=0.35, leg=0.3, head=0.35, neck=0.15, tail=1.2,
                   colour=(0.35, 0.6, 0.2), belly=(0.8, 0.8, 0.5), eyes=(1.0, 0.8, 0.1), sprawl=True),
    "shark": dict(body=(0.8, 0.9, 2.8), height=1.2, leg=0.0, head=0.6, neck=0.0, tail=1.0,
                  colour=(0.4, 0.45, 0.55), belly=(0.88, 0.88, 0.9), eyes=(0.05, 0.05, 0.05), fins=True),
    "bunny": dict(body=(0.35, 0.35, 0.45), height=0.3, leg=0.18, head=0.26, neck=0.1, tail=0.1,
                  colour=(0.9, 0.9, 0.88), belly=(1.0, 0.8, 0.85), eyes=(0.8, 0.1, 0.2), ears=True),
}


def creature(name):
    c = CREATURES[name]
    m = Model(name)
    m.material("primary", c["colour"], roughness=0.7)
    m.material("secondary", c["belly"], roughness=0.8)
    m.material("glow", c["eyes"], emissive=tuple(x * 0.6 for x in c["eyes"]))
    bw, bh, bl = c["body"]
    # Legged creatures stand on their feet at y = 0; the shark swims at its height.
    y = c["leg"] + bh * 0.2 if c["leg"] else c["height"]
    t = m.node("torso", name, (0, y, 0))
    bevel_box(t, "primary", (bw, bh, bl), min(bw, bh) * 0.3, rot=QI)
    box(t, "secondary", (bw * 0.7, bh * 0.2, bl * 0.8), (0, -bh * 0.42, 0))
    hs = c["head"]
    h = m.node("head", "torso", (0, bh * 0.3 + c["neck"] * 0.5, bl / 2 + c["neck"] * 0.4))
    if c["neck"] > 0.2:
        box(t, "primary", (bw * 0.45, c["neck"], bw * 0.45), (0, bh * 0.3, bl / 2), rot=euler(x=35))
    bevel_box(h, "primary", (hs * 0.9, hs * 0.8, hs * 1.4), hs * 0.2, (0, 0, hs * 0.4))
    box(h, "secondary", (hs * 0.7, hs * 0.2, hs * 1.2), (0, -hs * 0.35, hs * 0.5))  # jaw
    for sx in (-1, 1):
        box(h, "glow", (hs * 0.12, hs * 0.12, hs * 0.05), (sx * hs * 0.3, hs * 0.2, hs * 1.1))
        if c.get("ears"):
            box(h, "primary", (hs * 0.2, hs * 1.4, hs * 0.1), (sx * hs * 0.2, hs * 1.0, 0))
        if c.get("wings"):
            w = m.node(f"wing_{'L' if sx > 0 else 'R'}", "torso", (sx * bw * 0.45, bh * 0.45, bl * 0.1))
            prism(w, "secondary", [(0, -0.04), (sx * 2.2, 0.3), (sx * 2.2, 0.36), (0, 0.04)][::sx], 1.3,
                  (0, 0, -0.2), axis="z")
    if c.get("wings"):
        for i in range(4):
            frustum(t, "secondary", 0.1, 0.0, 0.3, (0, bh / 2 + 0.1, bl * 0.35 - i * 0.4), "y", 4)
    tl = m.node("tail", "torso", (0, bh * 0.1, -bl / 2))
    if c.get("fins"):
        prism(tl, "primary", [(-0.05, -0.6), (0.05, -0.6), (0.05, 0.7), (-0.05, 0.7)], 0.5,
              (0, 0, -0.3), axis="z")
        f = m.node("panel_fin", "torso", (0, bh / 2, 0))
        prism(f, "primary", [(-0.3, 0), (0.4, 0), (-0.1, 0.7)], 0.08, (0, 0, 0), axis="x",
              rot=euler(y=0))
        for sx in (-1, 1):
            box(t, "primary", (0.8, 0.06, 0.4), (sx * (bw / 2 + 0.3), -bh * 0.2, bl * 0.15),
                rot=euler(z=sx * -20))
    else:
        frustum(tl, "primary", min(bw, bh) * 0.25, 0.02, c["tail"], (0, 0, -c["tail"] / 2), "z", 6)
    legs = c["leg"]
    if legs:
        spread = bw * (0.75 if c.get("sprawl") else 0.35)
        for side, sx in (("L", 1), ("R", -1)):
            for front, z, prefix in ((True, bl * 0.32, "arm"), (False, -bl * 0.32, "leg")):
                up = m.node(f"{prefix}_upper_{side}", "torso", (sx * spread, -bh * 0.2, z))
                box(up, "primary", (bw * 0.26, legs * 0.55, bw * 0.28), (0, -legs * 0.25, 0))
                lo_name = f"{prefix}_lower_{side}"
                lo = m.node(lo_name, f"{prefix}_upper_{side}", (0, -legs * 0.5, 0))
                box(lo, "primary", (bw * 0.22, legs * 0.5, bw * 0.24), (0, -legs * 0.25, 0))
                end = m.node(f"{'hand' if front else 'foot'}_{side}", lo_name, (0, -legs * 0.5 + 0.04, 0))
                box(end, "secondary", (bw * 0.26, 0.08, bw * 0.36), (0, 0, 0.04))
    m.add_clip("Idle", [(0.0, {}), (0.5, _bob(m, -0.02)), (1.0, {})])
    if legs:
        keys = []
        for i in range(9):
            s = math.sin(2 * math.pi * i / 8)
            pose = {}
            for side, sx in (("L", 1), ("R", -1)):
                joint(m, pose, f"arm_upper_{side}", x=28 * s * sx)
                joint(m, pose, f"leg_upper_{side}", x=-28 * s * sx)
            joint(m, pose, "tail", y=10 * s)
            keys.append((round(0.6 * i / 8, 4), pose))
        m.add_clip("Walk", keys)
        m.add_clip("Move", keys)  # the creature controllers' one state
    else:
        keys = []
        for i in range(9):
            pose = {}
            joint(m, pose, "tail", y=25 * math.sin(2 * math.pi * i / 8))
            keys.append((round(0.8 * i / 8, 4), pose))
        m.add_clip("Walk", keys)
        m.add_clip("Move", keys)
    return m


def gorilla():
    m = Model("gorilla")
    m.material("primary", (0.22, 0.2, 0.2), roughness=0.9)
    m.material("secondary", (0.45, 0.38, 0.35), roughness=0.9)
    m.material("accent", (0.3, 0.26, 0.25), roughness=0.9)
    m.material("glow", (0.9, 0.5, 0.1), emissive=(0.5, 0.25, 0.05))
    p = dict(shoulder=0.62, chest=(1.1, 0.8, 0.8), limb=0.34, head="block", extra="fists")
    humanoid(m, p)
    # Long arms, short legs, hunched.
    for side in ("L", "R"):
        m.by_name[f"arm_lower_{side}"].s = 1.35
    m.by_name["torso"].r = euler(x=18)
    m.add_clip("Idle", [(0.0, {}), (0.5, _bob(m, -0.03)), (1.0, {})])
    m.add_clip("Walk", gait(m, 0.7, 20, 25, 35, 0.05, lean=18))
    return m


# --- Vehicles ---------------------------------------------------------------------------------

def car(name, paint, size=(1.9, 1.4, 4.2), cabin=0.45, roof=None, wreck=False):
    m = Model(name)
    standard_materials(m, paint, (0.2, 0.2, 0.22), (0.9, 0.9, 0.85), (1.0, 0.95, 0.75))
    m.material("tail_light", (0.9, 0.1, 0.1), emissive=(0.6, 0.05, 0.05))
    if wreck:
        for k in ("primary", "secondary", "glass", "rim"):
            m.materials[k]["color"] = tuple(c * 0.3 for c in m.materials[k]["color"])
    w, h, l = size
    r = 0.34
    body = m.node("hull", name, (0, 0, 0))
    box(body, "primary", (w, h * 0.4, l), (0, r * 0.6 + h * 0.2, 0))
    cab_l = l * cabin
    prism(body, "glass", [(-cab_l / 2, 0), (cab_l / 2, 0), (cab_l * 0.32, h * 0.42), (-cab_l * 0.4, h * 0.42)],
          w * 0.9, (0, r * 0.6 + h * 0.4, -l * 0.05), axis="x", rot=euler(y=180))
    box(body, "primary", (w * 0.92, 0.06, cab_l * 0.68), (0, r * 0.6 + h * 0.83, -l * 0.05 + cab_l * 0.04))
    for sx in (-1, 1):
        box(body, "glow", (0.3, 0.12, 0.04), (sx * w * 0.33, r * 0.6 + h * 0.28, l / 2))
        box(body, "tail_light", (0.3, 0.1, 0.04), (sx * w * 0.33, r * 0.6 + h * 0.3, -l / 2))
    box(body, "secondary", (w * 1.02, 0.14, 0.16), (0, r * 0.6 + 0.05, l / 2 + 0.02))
    box(body, "secondary", (w * 1.02, 0.14, 0.16), (0, r * 0.6 + 0.05, -l / 2 - 0.02))
    if roof == "taxi":
        box(body, "glow", (0.5, 0.14, 0.22), (0, r * 0.6 + h * 0.9, -l * 0.05))
    for nm, (x, z) in (("wheel_FL", (1, 1)), ("wheel_FR", (-1, 1)), ("wheel_RL", (1, -1)),
                       ("wheel_RR", (-1, -1))):
        wn = m.node(nm, name, (x * (w / 2 - 0.08), r, z * l * 0.32))
        wheel(wn, r, 0.24)
    if wreck:
        m.by_name["hull"].r = euler(z=4, x=-2)
        m.by_name["wheel_FL"].s = 0.0
    return m


def van():
    m = car("traffic_van", (0.92, 0.92, 0.9), (2.1, 2.0, 5.0), cabin=0.3)
    box(m.by_name["hull"].mesh, "primary", (2.1, 1.0, 3.3), (0, 1.3, -0.8))
    return m


def tank():
    m = Model("tank")
    use_texture(m, "tank_camo")
    m.material("primary", (0.75, 0.78, 0.7), texture="tank_camo", roughness=0.8)
    m.material("secondary", (0.25, 0.26, 0.22), roughness=0.8)
    m.material("tyre", (0.1, 0.1, 0.1), roughness=0.9)
    m.material("rim", (0.35, 0.36, 0.32), metallic=0.6, roughness=0.5)
    m.material("glow", (1.0, 0.25, 0.1), emissive=(0.8, 0.15, 0.05))
    hull = m.node("hull", "tank", (0, 0.7, 0))
    wedge(hull, "primary", (2.3, 0.7, 4.5), (0, 0.05, 0), top=0.8)
    box(hull, "secondary", (0.3, 0.45, 4.4), (1.05, -0.25, 0))
    box(hull, "secondary", (0.3, 0.45, 4.4), (-1.05, -0.25, 0))
    tur = m.node("turret", "hull", (0, 0.45, -0.3))
    bevel_box(tur, "primary", (1.5, 0.55, 1.8), 0.25, (0, 0.2, 0))
    box(tur, "glow", (0.12, 0.08, 0.05), (0.5, 0.4, 0.9))
    gun = m.node("barrel", "turret", (0, 0.25, 0.9))
    cylinder(gun, "secondary", 0.09, 2.0, (0, 0, 1.0), "z", 8)
    cylinder(gun, "secondary", 0.14, 0.3, (0, 0, 1.9), "z", 8)
    for i in range(6):
        for side, sx in (("L", 1), ("R", -1)):
            wn = m.node(f"wheel_{i + 1}{side}", "tank", (sx * 1.2, 0.32, -1.75 + i * 0.7))
            wheel(wn, 0.32, 0.32, 8)
    m.add_clip("Shoot", [(0.0, {}), (0.1, {"barrel": ((0, 0.25, 0.6), QI, 1.0)}), (0.5, {})])
    return m


def flyer():
    m = Model("flyer")
    standard_materials(m, (0.25, 0.27, 0.3), (0.55, 0.1, 0.1), (0.12, 0.12, 0.12), (1.0, 0.2, 0.1))
    h = m.node("hull", "flyer")
    sphere(h, "primary", (0.9, 0.5, 1.2), (0, 0, 0), 10, 6)
    box(h, "glow", (0.6, 0.1, 0.1), (0, 0.05, 1.15))
    box(h, "secondary", (3.0, 0.08, 0.5), (0, 0, -0.1))
    for i, (x, z) in enumerate(((1.4, 0.9), (-1.4, 0.9), (1.4, -0.9), (-1.4, -0.9))):
        r = m.node(f"panel_rotor_{i + 1}", "hull", (x, 0.2, z))
        cylinder(r, "accent", 0.55, 0.04, (0, 0, 0), "y", 12)
        cylinder(r, "secondary", 0.1, 0.3, (0, -0.1, 0), "y", 6)
        box(h, "secondary", (abs(x), 0.08, 0.12), (x / 2, 0.1, z))
    g = m.node("panel_gun", "hull", (0, -0.32, 0.85))
    cylinder(g, "accent", 0.08, 0.8, (0, 0, 0.3), "z", 6)
    return m


def traffic_bike():
    m = Model("traffic_bike")
    standard_materials(m, (0.1, 0.1, 0.12), (0.8, 0.1, 0.1), (0.85, 0.65, 0.5), (1.0, 0.95, 0.8))
    m.material("shirt", (0.2, 0.3, 0.7), roughness=0.8)
    f = m.node("hull", "traffic_bike", (0, 0.55, 0))
    box(f, "secondary", (0.3, 0.35, 1.2), (0, 0.05, 0))
    box(f, "primary", (0.28, 0.12, 0.6), (0, 0.28, -0.25))  # seat
    wedge(f, "secondary", (0.4, 0.3, 0.5), (0, 0.25, 0.45))
    box(f, "glow", (0.15, 0.1, 0.04), (0, 0.3, 0.72))
    cylinder(f, "rim", 0.02, 0.7, (0, 0.45, 0.55), "x", 6)  # handlebar
    for i, z in enumerate((0.75, -0.7)):
        wn = m.node(f"wheel_{i + 1}", "traffic_bike", (0, 0.34, z))
        wheel(wn, 0.34, 0.12)
    # The rider, seated, hands on the bar.
    t = m.node("torso", "hull", (0, 0.38, -0.2), euler(x=25))
    bevel_box(t, "shirt", (0.42, 0.55, 0.26), 0.06, (0, 0.27, 0))
    h = m.node("head", "torso", (0, 0.6, 0))
    sphere(h, "primary", 0.16, (0, 0.14, 0), 8, 5)  # helmet
    box(h, "glow", (0.22, 0.06, 0.04), (0, 0.14, 0.15))
    for side, sx in (("L", 1), ("R", -1)):
        a = m.node(f"arm_upper_{side}", "torso", (sx * 0.26, 0.5, 0), euler(x=-70))
        box(a, "shirt", (0.11, 0.32, 0.11), (0, -0.16, 0))
        al = m.node(f"arm_lower_{side}", f"arm_upper_{side}", (0, -0.32, 0), euler(x=20))
        box(al, "accent", (0.1, 0.3, 0.1), (0, -0.15, 0))
        lu = m.node(f"leg_upper_{side}", "hull", (sx * 0.16, 0.35, -0.3), euler(x=-80))
        box(lu, "tyre", (0.13, 0.42, 0.14), (0, -0.21, 0))
        ll = m.node(f"leg_lower_{side}", f"leg_upper_{side}", (0, -0.42, 0), euler(x=95))
        box(ll, "tyre", (0.12, 0.42, 0.13), (0, -0.21, 0))
    return m


# --- The world --------------------------------------------------------------------------------
# Match the level's buildings: x, z, width, depth, height (the scene's BUILDINGS), then the menu's
# three towers (width, height, depth).
BUILDING_SIZES = [(20, 30, 20), (24, 40, 18), (18, 25, 26), (22, 50, 22), (40, 20, 12), (40, 20, 12),
                  (12, 35, 40), (12, 35, 40), (8, 26, 8), (10, 34, 10), (14, 18, 8)]
BUILDING_TINTS = [(0.9, 0.86, 0.78), (0.75, 0.8, 0.88), (0.92, 0.8, 0.7), (0.8, 0.85, 0.8),
                  (0.95, 0.92, 0.85), (0.85, 0.78, 0.75)]


def building(n, w, h, d):
    m = Model(f"building_{n}")
    use_texture(m, "building_windows")
    tint = BUILDING_TINTS[(n - 1) % len(BUILDING_TINTS)]
    m.material("facade", tint, texture="building_windows", roughness=0.85)
    m.material("roof", (0.35, 0.35, 0.37), roughness=0.9)
    m.material("trim", tuple(c * 0.7 for c in tint), roughness=0.8)
    m.material("glow", (1.0, 0.2, 0.15), emissive=(1.0, 0.2, 0.15))
    b = m.node("hull", m.name)
    # One facade texture cell (4 windows, 4 floors) covers 12 m.
    uv = 1.0 / 12.0
    sx, sz = w / 2, d / 2
    corners = [(-sx, -sz), (sx, -sz), (sx, sz), (-sx, sz)]
    for i in range(4):
        (x0, z0), (x1, z1) = corners[i], corners[(i + 1) % 4]
        b.poly("facade", [(x1, 0, z1), (x0, 0, z0), (x0, h, z0), (x1, h, z1)], uv)
    b.poly("roof", [(-sx, h, -sz), (-sx, h, sz), (sx, h, sz), (sx, h, -sz)])
    box(b, "trim", (w + 0.6, 0.8, d + 0.6), (0, h + 0.2, 0))
    box(b, "trim", (w + 0.4, 3.0, d + 0.4), (0, 1.5, 0))
    box(b, "roof", (w * 0.25, 2.0, d * 0.2), (w * 0.15, h + 1.0, -d * 0.1))
    cylinder(b, "trim", 0.1, 6.0, (-w * 0.3, h + 3.0, d * 0.25), "y", 4)
    box(b, "glow", (0.3, 0.3, 0.3), (-w * 0.3, h + 6.1, d * 0.25))
    return m


def ground():
    m = Model("ground")
    use_texture(m, "ground")
    m.material("ground", (0.85, 0.88, 0.82), texture="ground", roughness=0.95)
    g = m.node("hull", "ground")
    s = 320.0
    # The texture repeats every 16 m.
    g.poly("ground", [(-s, 0, -s), (-s, 0, s), (s, 0, s), (s, 0, -s)], 1.0 / 16.0)
    return m


# The ring roads of the level (the scene's ROADS): half side and width of the asphalt.
ROAD_RINGS = [(85.0, 8.0), (140.0, 8.0)]


def road():
    m = Model("road")
    use_texture(m, "road")
    m.material("road", (1, 1, 1), texture="road", roughness=0.9)
    m.material("kerb", (0.6, 0.6, 0.58), roughness=0.9)
    r = m.node("hull", "road")
    y = 0.02
    for half, width in ROAD_RINGS:
        a, b = half - width / 2, half + width / 2
        # Four straights; u across the road (0..1), v along it, one texture per 8 m.
        for side in range(4):
            rot = qaxis((0, 1, 0), 90 * side)
            quad = [(-b, -b), (-b, a), (-a, a), (-a, -b)]  # the west straight, x in [-b, -a]
            pts = [qrot(rot, (x, y, z)) for x, z in quad]
            pos, nrm, uv, idx = r.prims.setdefault("road", ([], [], [], []))
            base = len(pos)
            for (x, z), p in zip(quad, pts):
                pos.append(p)
                nrm.append((0.0, 1.0, 0.0))
                uv.append(((-x - a) / width, (z + b) / 8.0))
            idx += [base, base + 1, base + 2, base, base + 2, base + 3]
            for edge in (a - 0.2, b + 0.2):
                box(r, "kerb", (0.4, 0.15, 2 * b + 0.4), qrot(rot, (-edge, 0.075, 0)), rot)
    return m


def prop_fuel_barrel():
    m = Model("prop_fuel_barrel")
    m.material("primary", (0.75, 0.15, 0.1), metallic=0.4, roughness=0.5)
    m.material("secondary", (0.95, 0.85, 0.2), roughness=0.6)
    b = m.node("hull", m.name)
    cylinder(b, "primary", 0.45, 1.15, (0, 0.6, 0), "y", 10)
    for y in (0.3, 0.9):
        cylinder(b, "secondary", 0.47, 0.06, (0, y, 0), "y", 10)
    return m


def prop_gas_cylinder():
    m = Model("prop_gas_cylinder")
    m.material("primary", (0.2, 0.55, 0.85), metallic=0.5, roughness=0.4)
    m.material("secondary", (0.6, 0.6, 0.62), metallic=0.8, roughness=0.3)
    b = m.node("hull", m.name)
    cylinder(b, "primary", 0.3, 1.1, (0, 0.55, 0), "y", 10)
    frustum(b, "primary", 0.3, 0.12, 0.2, (0, 1.2, 0), "y", 10)
    cylinder(b, "secondary", 0.06, 0.15, (0, 1.36, 0), "y", 6)
    return m


def prop_ramp():
    """The free-roam ramps: a concrete slab of the ramp's collider, centred."""
    m = Model("prop_ramp")
    use_texture(m, "ground")
    m.material("concrete", (0.9, 0.88, 0.82), texture="ground", roughness=0.9)
    m.material("stripe", (0.95, 0.75, 0.1), roughness=0.7)
    r = m.node("hull", m.name)
    box(r, "concrete", (8, 1, 16), uv=1.0 / 8.0)
    for sx in (-1, 1):
        box(r, "stripe", (0.3, 1.02, 16.02), (sx * 3.85, 0, 0))
    return m


def prop_street_lamp():
    m = Model("prop_street_lamp")
    m.material("primary", (0.25, 0.27, 0.3), metallic=0.6, roughness=0.4)
    m.material("glow", (1.0, 0.92, 0.7), emissive=(1.0, 0.9, 0.6))
    b = m.node("hull", m.name)
    cylinder(b, "primary", 0.08, 5.0, (0, 2.5, 0), "y", 6)
    box(b, "primary", (0.1, 0.1, 1.2), (0, 4.95, 0.55))
    box(b, "glow", (0.3, 0.1, 0.5), (0, 4.88, 1.0))
    return m


def coin():
    m = Model("coin")
    m.material("gold", (1.0, 0.78, 0.15), emissive=(0.35, 0.25, 0.02), metallic=0.9, roughness=0.25)
    m.material("mark", (0.85, 0.55, 0.05), metallic=0.9, roughness=0.3)
    c = m.node("hull", "coin")
    cylinder(c, "gold", 0.5, 0.1, (0, 0, 0), "z", 14)
    box(c, "mark", (0.12, 0.5, 0.14), (0, 0, 0))
    return m


def health_pack():
    m = Model("health_pack")
    m.material("white", (0.95, 0.95, 0.95), roughness=0.6)
    m.material("red", (0.9, 0.1, 0.1), emissive=(0.4, 0.02, 0.02))
    h = m.node("hull", "health_pack")
    bevel_box(h, "white", (0.9, 0.6, 0.6), 0.1, (0, 0, 0), rot=euler(y=90))
    for r in (QI, euler(z=90)):
        box(h, "red", (0.5, 0.16, 0.64), (0, 0, 0), rot=r)
        box(h, "red", (0.16, 0.5, 0.02), (0, 0, 0.31), rot=r if r == QI else QI)
    return m


def gun_pickup():
    m = Model("gun_pickup")
    use_texture(m, "gun_metal")
    m.material("metal", (1, 1, 1), texture="gun_metal", metallic=0.7, roughness=0.35)
    m.material("dark", (0.15, 0.15, 0.17), roughness=0.6)
    m.material("glow", (0.3, 0.9, 1.0), emissive=(0.3, 0.9, 1.0))
    g = m.node("hull", "gun_pickup")
    box(g, "metal", (0.16, 0.22, 0.9), (0, 0.05, 0.05), uv=4.0)
    cylinder(g, "dark", 0.05, 0.5, (0, 0.1, 0.7), "z", 8)
    box(g, "dark", (0.12, 0.32, 0.16), (0, -0.2, -0.15), rot=euler(x=-15))
    box(g, "dark", (0.1, 0.25, 0.12), (0, -0.15, 0.25))
    box(g, "glow", (0.17, 0.04, 0.5), (0, 0.17, 0.05))
    return m


def menu_backdrop():
    """The showroom plaza behind the menu: paving, a fountain, lamps and benches."""
    m = Model("menu_backdrop")
    use_texture(m, "plaza_tiles")
    m.material("tiles", (1, 1, 1), texture="plaza_tiles", roughness=0.9)
    m.material("stone", (0.7, 0.68, 0.64), roughness=0.85)
    m.material("water", (0.25, 0.5, 0.8), emissive=(0.05, 0.12, 0.2), metallic=0.3, roughness=0.1)
    m.material("metal", (0.25, 0.27, 0.3), metallic=0.6, roughness=0.4)
    m.material("glow", (1.0, 0.92, 0.7), emissive=(1.0, 0.9, 0.6))
    m.material("wood", (0.5, 0.33, 0.2), roughness=0.9)
    p = m.node("hull", "menu_backdrop")
    p.poly("tiles", [(-60, 0, -60), (-60, 0, 60), (60, 0, 60), (60, 0, -60)], 1.0 / 4.0)
    cylinder(p, "stone", 4.0, 0.6, (0, 0.3, 20), "y", 16)
    cylinder(p, "water", 3.6, 0.62, (0, 0.31, 20), "y", 16)
    cylinder(p, "stone", 0.5, 2.4, (0, 1.2, 20), "y", 8)
    for x in (-12, -6, 6, 12):
        cylinder(p, "metal", 0.08, 5.0, (x, 2.5, 8), "y", 6)
        box(p, "glow", (0.4, 0.25, 0.4), (x, 5.1, 8))
    for x in (-9, 9):
        box(p, "wood", (2.4, 0.1, 0.6), (x, 0.5, 10))
        box(p, "metal", (0.1, 0.5, 0.5), (x - 1.1, 0.25, 10))
        box(p, "metal", (0.1, 0.5, 0.5), (x + 1.1, 0.25, 10))
    return m


def empty():
    """Draws nothing, for a backdrop shape whose look another model already draws: one part,
    scaled to nothing, so the model loads like any other but shows no triangle."""
    m = Model("empty")
    m.material("none", (0, 0, 0))
    box(m.node("hull", "empty", s=0.0), "none", (0.01, 0.01, 0.01))
    return m


def all_models():
    out = [robot_model(k) for k in range(1, len(ROBOTS) + 1)]
    out += [enemy_robot(), tank(), flyer(), traffic_bike()]
    out += [car("traffic_car", (0.25, 0.45, 0.8)), car("traffic_taxi", (0.95, 0.78, 0.1), (1.9, 1.4, 4.4),
                                                         roof="taxi"), van(),
            car("car_wreck", (0.3, 0.25, 0.2), (2.2, 1.5, 4.4), wreck=True)]
    out += [pedestrian(k) for k in (1, 2, 3)]
    out += [creature(n) for n in CREATURES] + [gorilla()]
    out += [building(i + 1, w, h, d) for i, (w, h, d) in enumerate(BUILDING_SIZES)]
    out += [ground(), road(), prop_fuel_barrel(), prop_gas_cylinder(), prop_street_lamp(), prop_ramp(), coin(),
            health_pack(), gun_pickup(), menu_backdrop(), empty()]
    return out


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets", "models")
    os.makedirs(out_dir, exist_ok=True)
    total = 0
    tris = 0
    models = all_models()
    for m in models:
        total += write_glb(m, os.path.join(out_dir, m.name + ".glb"))
        tris += sum(n.mesh.triangles() for n in m.nodes)
    print(f"wrote {len(models)} models ({tris} triangles, {total // 1024} KiB) to {out_dir}")


if __name__ == "__main__":
    main()
