#!/usr/bin/env python3
"""Writes the gallery's showroom scenes into OUT_DIR: one per form of every character (the
robot model in that form's pose), one per conversion (the model playing the conversion clip
on an animator, so a shot after N frames shows it that far through) and one per other model,
scaled to the stand. scripts/gallery.sh loads
them with `mechashift play --scene FILE --screenshot ...`. Each line of OUT_DIR/shots.txt is
"<scene file> <frames> <picture name>". Run: python3 tools/make_gallery_scenes.py OUT_DIR
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from make_gameplay_scene import comp, obj  # noqa: E402
import make_models  # noqa: E402

ROBOTS = 5
FORMS = ["robot", "car", "flying_car", "lion", "flying_lion", "ship"]
# The conversions the rigs play, and the ground-to-air ones the window plays on take-off.
CONVERSIONS = ["robot_to_car", "car_to_robot", "robot_to_lion", "lion_to_robot", "robot_to_ship",
               "ship_to_robot", "car_to_flying_car", "lion_to_flying_lion"]
CONVERT_S = 2.0
FPS = 60
# Fractions of a conversion shown: the middle.
MID_POINTS = [0.5]


# Shown in the level and menu shots instead: the ground, the roads, the plaza.
NOT_ON_A_STAND = {"ground", "road", "menu_backdrop", "empty"}
STAND_SIZE = 3.2  # metres the largest side of a model is shown at, at most


def fitted(model):
    """The ModelView scale and offset that stand a model's rest pose on the stand's centre."""
    world = model.world(model.rest())
    pts = []
    for n in model.nodes:
        t, r, sc = world[n.name]
        if sc <= 0:
            continue
        for pos, _, _, _ in n.mesh.prims.values():
            for p in pos:
                q = make_models.qrot(r, (p[0] * sc, p[1] * sc, p[2] * sc))
                pts.append((q[0] + t[0], q[1] + t[1], q[2] + t[2]))
    lo = [min(p[i] for p in pts) for i in range(3)]
    hi = [max(p[i] for p in pts) for i in range(3)]
    k = min(1.0, STAND_SIZE / max(hi[i] - lo[i] for i in range(3)))
    return k, [-(lo[0] + hi[0]) / 2 * k, -lo[1] * k, -(lo[2] + hi[2]) / 2 * k]


def showroom(name, model, clip, animated, scale=1.0, offset=(0, 0, 0)):
    """A lit plaza, a camera at three quarters front, the model on a turntable-free stand."""
    fields = {"model": model, "clip": clip}
    if scale != 1.0:
        fields["scale"] = [round(scale, 4)] * 3
    if any(offset):
        fields["offset"] = [round(v, 4) for v in offset]
    stand = [comp("Renderer", shape="capsule", size=[0.9, 2.0, 0.9], center=[0, 1, 0],
                  material={"_Color": [0.7, 0.7, 0.75]}),
             comp("ModelView", **fields)]
    if animated:
        stand.append(comp("Animator", controller={"states": [
            {"name": "Convert", "length": CONVERT_S}]}))
    return {"scene": name, "objects": [
        obj("MainCamera", [comp("Camera", field_of_view=45)], tag="MainCamera",
            position=[4.6, 2.6, 4.6], rotation=[14, 225, 0]),
        obj("Light", [comp("Light", color=[1, 0.97, 0.92], intensity=1, ambient=0.4)],
            rotation=[50, 30, 0]),
        obj("Ground", [comp("Renderer", shape="plane", size=[40, 1, 40],
                            material={"_Color": [0.8, 0.8, 0.78], "_MainTex": {"texture": "plaza_tiles", "scale": [10, 10]}})]),
        obj("Model", stand, position=[0, 0, 0]),
    ]}


def shots():
    out = []
    for k in range(1, ROBOTS + 1):
        model = f"robot_{k}"
        for form in FORMS:
            out.append((f"robot_{k}_{form}", showroom(f"Gallery_{k}_{form}", model, f"{form}_pose", False), 2))
        for clip in CONVERSIONS:
            for f in MID_POINTS:
                frames = int(round(CONVERT_S * f * FPS))
                out.append((f"robot_{k}_{clip}_{int(f * 100):02d}",
                            showroom(f"Gallery_{k}_{clip}", model, clip, True), frames))
    for m in make_models.all_models():
        if m.name.startswith("robot_") or m.name in NOT_ON_A_STAND:
            continue
        scale, offset = fitted(m)
        out.append((f"model_{m.name}", showroom(f"Gallery_model_{m.name}", m.name, "", False,
                                                 scale, offset), 2))
    return out


def main():
    out_dir = sys.argv[1]
    os.makedirs(out_dir, exist_ok=True)
    lines = []
    written = set()
    for picture, doc, frames in shots():
        path = os.path.join(out_dir, doc["scene"] + ".scene.json")
        if path not in written:
            with open(path, "w") as f:
                json.dump(doc, f, indent=1)
                f.write("\n")
            written.add(path)
        lines.append(f"{path} {frames} {picture}")
    with open(os.path.join(out_dir, "shots.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")
    print(f"wrote {len(written)} scenes, {len(lines)} shots to {out_dir}")


if __name__ == "__main__":
    main()
