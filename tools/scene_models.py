"""Gives the generated scenes' objects the models the window draws for them.

One pass over a scene document (and one over the object templates) adds a `ModelView` to every
object whose path matches a rule below: the robots and their forms, the conversion rigs, enemies,
vehicles, traffic, people, creatures, buildings, the ground and roads, props and pickups, the
menu's backdrop. The object keeps what it had (its Renderer or collider shape is the fallback the
window draws when the model is missing). Objects that other generators add later match as soon
as they exist: flying cars and spaceships under PlayerRig, creatures and bikes by name.

Every scene generator calls add_model_views(doc) on its documents before writing them, and the
level generator calls add_template_model_views(root) after writing the templates.
"""
import glob
import json
import os
import re

# Conversion rigs: Rigs/<From>To<To><k>; their clip is named after the two forms.
FORM_WORDS = {"Robot": "robot", "Car": "car", "FlyingCar": "flying_car", "Lion": "lion",
              "FlyingLion": "flying_lion", "Ship": "ship", "SpaceShip": "ship", "Spaceship": "ship"}
RIG = re.compile(r"Rigs/(Robot|Car|FlyingCar|Lion|FlyingLion|Ship|SpaceShip|Spaceship)To"
                 r"(Robot|Car|FlyingCar|Lion|FlyingLion|Ship|SpaceShip|Spaceship)(\d)")
# The playable forms; the robot's own pose comes from its animator's state.
FORM = re.compile(r"PlayerRig/(Robot|Car|FlyingCar|Lion|FlyingLion|Ship|SpaceShip|Spaceship)(\d)")
CREATURE = re.compile(r"(?i)(dragon|dog|lizard|shark|bunny|gorilla)")
PLAY_GROUND = 640.0  # the ground model's side
PEOPLE = ["pedestrian", "pedestrian_2", "pedestrian_3"]


def components(o):
    return o.get("components", [])


def component(o, type_name):
    return next((c for c in components(o) if c["type"] == type_name), None)


def field(o, type_name, name, default=None):
    c = component(o, type_name)
    return (c or {}).get("fields", {}).get(name, default) if c else default


def box_bottom(o):
    """How far below the object's origin its box collider reaches, when the box hangs below it
    (a centred object; the model stands at the box's bottom), else None (the model stands on
    the origin, as an object whose box starts above its wheels' contact does)."""
    size = field(o, "BoxCollider", "size")
    if size is None:
        return None
    center = field(o, "BoxCollider", "center", [0, 0, 0])
    bottom = center[1] - size[1] / 2
    return bottom if bottom < 0 else None


def view(model, clip="", offset=None, scale=None):
    fields = {"model": model}
    if clip:
        fields["clip"] = clip
    if offset and any(abs(v) > 1e-9 for v in offset):
        fields["offset"] = [round(v, 4) for v in offset]
    if scale and any(abs(v - 1) > 1e-9 for v in scale):
        fields["scale"] = [round(v, 4) for v in scale]
    return fields


def on_box_bottom(model, clip=""):
    def rule(o, m):
        bottom = box_bottom(o)
        return view(model, clip, [0, bottom, 0] if bottom else None)
    return rule


def player_form(o, m):
    form, k = m.group(1), m.group(2)
    model = f"robot_{k}"
    if form == "Robot":
        return view(model)
    pose = FORM_WORDS[form] + "_pose"
    bottom = box_bottom(o)
    return view(model, pose, [0, bottom, 0] if bottom else None)


def rig(o, m):
    a, b, k = m.group(1), m.group(2), m.group(3)
    return view(f"robot_{k}", f"{FORM_WORDS[a]}_to_{FORM_WORDS[b]}")


def ground_slab(o, m):
    size = field(o, "BoxCollider", "size", [PLAY_GROUND, 1, PLAY_GROUND])
    center = field(o, "BoxCollider", "center", [0, 0, 0])
    top = center[1] + size[1] / 2
    return view("ground", offset=[0, top, 0],
                scale=[size[0] / PLAY_GROUND, 1, size[2] / PLAY_GROUND])


def building(o, m):
    return view(f"building_{m.group(1)}", offset=[0, box_bottom(o) or 0, 0])


def parked_car(o, m):
    return view(["traffic_car", "traffic_taxi"][int(m.group(1)) % 2], offset=[0, box_bottom(o) or 0, 0])


def renderer_box(o):
    c = component(o, "Renderer")
    f = (c or {}).get("fields", {})
    return f.get("size", [1, 1, 1]), f.get("center", [0, 0, 0])


def menu_tower(n):
    def rule(o, m):
        size, center = renderer_box(o)
        return view(f"building_{n}", offset=[0, center[1] - size[1] / 2, 0])
    return rule


def menu_robot(clip, scale):
    def rule(o, m):
        y = o.get("position", [0, 0, 0])[1]
        # The object stands `y` above its group's floor; the model stands on that floor.
        return view("robot_1", clip, offset=[0, -y, 0], scale=[scale] * 3)
    return rule


def creature(o, m):
    name = CREATURE.search(o["name"]).group(1).lower()
    return view(name, offset=[0, box_bottom(o) or 0, 0])


def fixed(model, clip="", offset=None, scale=None):
    return lambda o, m: view(model, clip, offset, scale)


# (scenes the rule is for or None for all, path pattern, rule). The first match wins.
RULES = [
    (None, RIG, rig),
    (None, FORM, player_form),
    (None, re.compile(r"Levels/Level\d+/GroundEnemies/EnemyRobot\d+"), fixed("enemy_robot")),
    (None, re.compile(r"Levels/Level\d+/GroundEnemies/ArmedVehicle\d+"), on_box_bottom("tank")),
    (None, re.compile(r"Levels/Level\d+/FlyingEnemies/Flyer\d+"), fixed("flyer")),
    (None, re.compile(r"Levels/Level\d+/Pickups/Coin\d+/Model"), fixed("coin")),
    (None, re.compile(r"Levels/Level\d+/Pickups/HealthPack\d+/Model"), fixed("health_pack")),
    (None, re.compile(r"Levels/Level\d+/Pickups/GunPickup\d+/Model"), fixed("gun_pickup")),
    # The pickups' trigger spheres and the roads' node triggers are not seen: their model draws
    # nothing (the pickup's spinning child shows the pickup).
    (None, re.compile(r"Levels/Level\d+/Pickups/\w+"), fixed("empty")),
    (None, re.compile(r"Roads/\w+/Node\d+"), fixed("empty")),
    (None, re.compile(r"Levels/Level\d+/CarParks/CarPark\d+/ParkedCar(\d+)"), parked_car),
    (None, re.compile(r"Levels/Level\d+/BlastProps/FuelBarrel\d+"), fixed("prop_fuel_barrel")),
    (None, re.compile(r"Levels/Level\d+/BlastProps/GasCylinder\d+"), fixed("prop_gas_cylinder")),
    ({"GamePlay", "FreeMode"}, re.compile(r"Env/Ground(North|South|East|West)?"), ground_slab),
    ({"GamePlay", "FreeMode"}, re.compile(r"Env/Building(\d+)"), building),
    ({"GamePlay", "FreeMode"}, re.compile(r"Roads"), fixed("road")),
    ({"FreeMode"}, re.compile(r"FreeModeLevel/Ramp\d+"), fixed("prop_ramp")),
    ({"MainMenu"}, re.compile(r"Env/Ground"), fixed("menu_backdrop")),
    ({"MainMenu"}, re.compile(r"Env/TowerLeft"), menu_tower(9)),
    ({"MainMenu"}, re.compile(r"Env/TowerRight"), menu_tower(10)),
    ({"MainMenu"}, re.compile(r"Env/TowerBack"), menu_tower(11)),
    # The menu's robot is three shapes; the model stands in for them all from the body.
    ({"MainMenu"}, re.compile(r"Environment/Body"), menu_robot("robot_pose", 1.8)),
    ({"MainMenu"}, re.compile(r"Environment/(Legs|Head)"), fixed("empty")),
    ({"MainMenu"}, re.compile(r"Environment/Car"), menu_robot("car_pose", 1.5)),
    ({"AirCombat"}, re.compile(r"PlayerJet"), fixed("robot_1", "ship_pose", [0, -0.75, 0], [2.5] * 3)),
    ({"AirCombat"}, re.compile(r"Enemies/Drone\d+"), fixed("flyer", scale=[1.6] * 3)),
    ({"AirCombat"}, re.compile(r"Ground"), fixed("ground", scale=[2000 / PLAY_GROUND, 1, 2000 / PLAY_GROUND])),
]

# Shapes drawn with a material of their own get a texture where they have none: (scene, path
# pattern, texture in assets/textures, as a name or with its UV scale).
TEXTURE_RULES = [
    ({"MainMenu"}, re.compile(r"Env/Ground"), {"texture": "plaza_tiles", "scale": [30, 30]}),
    ({"MainMenu"}, re.compile(r"Env/Tower\w+"), {"texture": "building_windows", "scale": [1, 2]}),
    ({"MainMenu"}, re.compile(r"Environment/\w+"), "metal_panels"),
]

# Templates, by their name.
TEMPLATE_RULES = [
    (re.compile(r"TrafficCar"), on_box_bottom("traffic_car")),
    (re.compile(r"TrafficTaxi"), on_box_bottom("traffic_taxi")),
    (re.compile(r"TrafficVan"), on_box_bottom("traffic_van")),
    (re.compile(r"Pedestrian(\d+)"), lambda o, m: view(PEOPLE[(int(m.group(1)) - 1) % len(PEOPLE)])),
    (re.compile(r"CarWreck"), on_box_bottom("car_wreck")),
    (re.compile(r"RobotRagdoll"), on_box_bottom("enemy_robot")),  # a blasted robot stays in sight
    (re.compile(r"(?i).*bike.*"), on_box_bottom("traffic_bike")),
    (re.compile(CREATURE.pattern + r".*"), creature),
]

# Subtrees that are screen furniture, never world objects.
SKIP_ROOTS = {"Canvas", "Materials"}


def is_ui(o):
    return any(c["type"] in ("Button", "Text", "Image", "Slider", "TouchButton", "TouchJoystick")
               for c in components(o))


def is_body(o):
    """Something with a shape in the world (a creature's flame or marker has none)."""
    return any("Collider" in c["type"] or c["type"] == "CharacterController" for c in components(o))


def set_view(o, fields):
    if fields is None:
        return False
    comps = o.setdefault("components", [])
    existing = component(o, "ModelView")
    if existing is not None:
        existing["fields"] = fields
    else:
        comps.append({"type": "ModelView", "fields": fields})
    return True


def add_model_views(doc):
    """Adds the ModelViews to one scene document in place; returns how many objects got one."""
    scene = doc.get("scene", "")
    count = 0

    def walk(o, path):
        nonlocal count
        if is_ui(o):
            return
        for scenes, pattern, texture in TEXTURE_RULES:
            r = component(o, "Renderer")
            if r is not None and (scenes is None or scene in scenes) and pattern.fullmatch(path):
                material = r.setdefault("fields", {}).setdefault("material", {})
                material.setdefault("_MainTex", texture)
        for scenes, pattern, rule in RULES:
            if scenes is not None and scene not in scenes:
                continue
            m = pattern.fullmatch(path)
            if m:
                count += set_view(o, rule(o, m))
                break
        else:
            if CREATURE.search(o["name"]) and is_body(o) and not path.startswith("Rigs/"):
                count += set_view(o, creature(o, None))
        for c in o.get("children", []):
            if "name" in c:  # a template instance takes its model from the template pass
                walk(c, f"{path}/{c['name']}")

    for o in doc.get("objects", []):
        if "name" in o and o["name"] not in SKIP_ROOTS:
            walk(o, o["name"])
    return count


def template_view(o):
    for pattern, rule in TEMPLATE_RULES:
        m = pattern.fullmatch(o["name"])
        if m:
            return rule(o, m)
    return None


def add_template_model_views(root):
    """Adds a ModelView to each template under scenes/templates that a rule names; rewrites only
    the files that change."""
    count = 0
    for path in sorted(glob.glob(os.path.join(root, "scenes", "templates", "*.json"))):
        with open(path) as f:
            o = json.load(f)
        fields = template_view(o)
        if fields is None or (component(o, "ModelView") or {}).get("fields") == fields:
            continue
        set_view(o, fields)
        with open(path, "w") as f:
            json.dump(o, f, indent=1)
            f.write("\n")
        count += 1
    return count
