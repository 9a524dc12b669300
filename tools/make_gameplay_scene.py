#!/usr/bin/env python3
"""Writes scenes/GamePlay.scene.json, the level scene (build index 2).

The scene is regular but large, so it is generated; the output is committed and checked by
`mechashift check-scenes`. Run: python3 tools/make_gameplay_scene.py
"""
import json
import math
import os

import scene_models
from bake_navmesh import bake_navmesh

TOTAL_LEVELS = 10
ROBOTS = 5
# Seconds per level, level 1 first.
LEVEL_TIMES = [90, 100, 110, 120, 130, 140, 150, 160, 170, 180]
OBJECTIVES = [
    "Destroy the enemy robots patrolling the square.",
    "Clear the crossroads of enemy robots.",
    "Wipe out the robots guarding the depot.",
    "Stop the robot squad before time runs out.",
    "Break the enemy line at the bridge.",
    "Hunt the robots hiding between the towers.",
    "Defend the plaza against the robot wave.",
    "Take down the armoured robot patrol.",
    "Crush the robots around the harbour.",
    "Defeat the last robot army of the city.",
]
# What the player's weapons may hurt: enemy robots, enemy vehicles, flyers.
ENEMY_TAGS = ["RoboEnemy", "Vehicle", "Enemy"]
FLYING_ENEMIES_PER_LEVEL = 3


def obj(name, components=None, children=None, active=True, position=None, rotation=None,
        scale=None, tag=None, layer=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if not active:
        o["active"] = False
    if position is not None:
        o["position"] = position
    if rotation is not None:
        o["rotation"] = rotation
    if scale is not None:
        o["scale"] = scale
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def comp(type_name, enabled=None, **fields):
    c = {"type": type_name}
    if enabled is not None:
        c["enabled"] = enabled
    if fields:
        c["fields"] = fields
    return c


def text(name, value="", font_size=24, active=True, position=None):
    return obj(name, [comp("Text", text=value, font_size=font_size)], active=active,
               position=position)


def button(name, op, label=None, arg=None, target="GameManager", component="MyGameManager"):
    action = {"target": target, "component": component, "op": op}
    if arg is not None:
        action["arg"] = arg
    return obj(name, [comp("Button", on_click=[action])],
               children=[text("Label", label or name, 20)])


def panel(name, children=None, active=False):
    return obj(name, children=children or [], active=active)


def level_complete_panel():
    """The win: time taken, the reward counted up, coins, the double-reward video and the level
    controller's next / replay / main-menu buttons."""
    here = "Canvas/LevelComplete"
    o = panel("LevelComplete", [
        text("Title", "Level Complete", 40), text("RemTime", "00:00", 28),
        text("Reward", "0", 32), text("TotalCoins", "0", 24),
        button("DoubleReward", "BtnDoubleReward", "Watch a video: double reward", target=here,
               component="CompletePanelScript"),
        button("Next", "btn_Next"), button("Replay", "btn_Replay"),
        button("MainMenu", "btn_MainMenu", "Main menu")])
    o["components"] = [comp("CompletePanelScript", TotalCoins=here + "/TotalCoins",
                            RemTime=here + "/RemTime", field=here + "/Reward", targetScore=500,
                            double_reward_button=here + "/DoubleReward")]
    return o


def gm_click(name, op, active=True):
    """A button without a label that calls the level controller's op."""
    return obj(name, [comp("Button", on_click=[
        {"target": "GameManager", "component": "MyGameManager", "op": op}])], active=active)


def gm_hold(name, press_op, release_op=None, active=True):
    """A control held down: the level controller's press_op runs as the finger goes down,
    release_op as it lifts or slides off."""
    def act(op):
        return [{"target": "GameManager", "component": "MyGameManager", "op": op}]
    fields = {"on_press": act(press_op)}
    if release_op:
        fields["on_release"] = act(release_op)
    return obj(name, [comp("Button", **fields)], active=active)


def missile_button(panel_name, name, op, label="Missile"):
    """A missile button that takes no taps for 1.5 s after each (MisileInterActive), so fast
    taps do not spend missiles the launcher refuses to fire."""
    path = f"Canvas/{panel_name}/{name}"
    b = button(name, op, label)
    b["components"][0]["fields"]["on_click"].append(
        {"target": path, "component": "MisileInterActive", "op": "InteractiveFalse"})
    b["components"].append(comp("MisileInterActive", MisileButton=path))
    return b


def missile_unlock_and_count(panel_name, prefix, unlock_op, counter):
    """A form's hidden missile-unlock button and its missile count (10 to begin with)."""
    count = f"{prefix}MissileCount"
    return [gm_click(f"{prefix}UnlockMissile", unlock_op, active=False),
            obj(count, [comp("Text", text="10", font_size=22),
                        comp(counter, MisileCounter=f"Canvas/{panel_name}/{count}")])]


# Kills pay 250 towards the level's target; each level holds its target's kills plus a margin.
KILL_POINTS = 250
LEVEL_TARGETS = [1500, 2000, 2500, 3000, 3500, 4000, 4500, 5000, 5200, 5400]
SPARE_ENEMIES = 4
SQUAD_SIZE = 4
ARMED_VEHICLES_PER_LEVEL = 2
# What enemy shots may hurt; their lines pass through other enemies.
PLAYER_TAGS = ["Player", "FlyCar"]
ENEMY_SHOT_LAYERS = ["Default", "TransparentFX", "Water", "UI", "Player", "Ground"]


def enemy_gun(interval, ammo, reload_s, position):
    return obj("Gun", [comp("WeaponLauncher", ProjectileTemplate="EnemyBullet",
                            FireInterval=interval, AmmoMax=ammo, ReloadTime=reload_s,
                            Spread=2.0)], position=position)


def enemy_animator():
    return comp("Animator", controller={
        "parameters": {"Walk": False, "Shoot": False}, "default": "Idle",
        "states": [{"name": "Idle", "length": 1.0, "loop": True},
                   {"name": "Walk", "length": 0.8, "loop": True},
                   {"name": "Shoot", "length": 0.5, "loop": True}],
        "transitions": [{"from": "*", "to": "Shoot", "when": {"Shoot": True}},
                        {"from": "*", "to": "Walk", "when": {"Walk": True, "Shoot": False}},
                        {"from": "Walk", "to": "Idle", "when": {"Walk": False}},
                        {"from": "Shoot", "to": "Idle", "when": {"Shoot": False}}]})


def enemy_robot(path, name, position):
    return obj(name, [
        comp("CapsuleCollider", radius=0.6, height=2.2, center=[0, 1.1, 0]),
        comp("NavMeshAgent", speed=4.0, acceleration=12.0, stopping_distance=1.0, radius=0.6,
             height=2.2),
        enemy_animator(),
        comp("FindTargetAndAttack", _layer=["Player"], DistanceForStartShooting=22,
             DistanceForStopShoot=30, waitMin=1, waitMax=3),
        comp("weaponControllerAI", TargetTag=PLAYER_TAGS),
        comp("DamageManager", HP=100, isenemyhelth=True, MyParent=f"{path}/{name}"),
        comp("EnemyDead"),
        comp("MapMarker")], tag="RoboEnemy", layer="Enemy", position=position,
        children=[enemy_gun(1.4, 6, 3.0, [0.4, 1.5, 0.7])])


def armed_vehicle(path, name, position):
    return obj(name, [
        comp("BoxCollider", size=[2.4, 1.6, 4.6], center=[0, 0.8, 0]),
        comp("EnemyAICarPetrolling"),
        comp("FindTargetAndAttackCar", viewRange=[60, 20, 60], waitMin=0.5, waitMax=1.5,
             DistanceToResetTarget=60, DistanceForShooting=35),
        comp("weaponControllerAI", TargetTag=PLAYER_TAGS),
        comp("DamageManager", HP=200, isenemycar=True, MyParent=f"{path}/{name}"),
        comp("MapMarker")], tag="Vehicle", layer="Enemy", position=position,
        children=[enemy_gun(0.9, 8, 3.0, [0, 2.0, 1.5])])


def flyer(path, name, position):
    return obj(name, [
        comp("SphereCollider", radius=1.5),
        comp("FindTargetAndAttackCar1", _layer=["Player"], waitMin=1, waitMax=2,
             DistanceToResetTarget=1000, DistanceForShooting=1000),
        comp("weaponControllerAI", TargetTag=PLAYER_TAGS),
        comp("DamageManager", HP=60, isenemyhelth=True, MyParent=f"{path}/{name}"),
        comp("EnemyDead"),
        comp("MapMarker", shown=False)], tag="Enemy", layer="Enemy", position=position,
        children=[enemy_gun(1.6, 4, 3.0, [0, -0.5, 1.5])])


# x, z, width, depth, height
BUILDINGS = [(-60, -60, 20, 20, 30), (60, -60, 24, 18, 40), (-60, 60, 18, 26, 25),
             (60, 60, 22, 22, 50), (0, 110, 40, 12, 20), (0, -110, 40, 12, 20),
             (110, 0, 12, 40, 35), (-110, 0, 12, 40, 35)]
SQUAD_SPAN = 12.0  # members and vehicles stand within this of their squad's centre


def clear_of_buildings(x, z):
    return all(abs(x - bx) > w / 2 + SQUAD_SPAN or abs(z - bz) > d / 2 + SQUAD_SPAN
               for bx, bz, w, d, _ in BUILDINGS)


SPAWN_AREA = (0.0, -30.0)  # the spawn points lie along this stretch
SPAWN_CLEARANCE = 45.0


def squad_centres(n, count):
    """Squads on a spiral out from the spawn: the nearest ones engage at once, the others as
    the player comes within their sight (200 units). None starts on top of the spawn or in
    a building."""
    out = []
    for s in range(count):
        a = 2.399963 * s + 0.7 * n  # golden angle: no two squads on one line
        r = 45 + 35 * s
        while True:
            x, z = r * math.cos(a), r * math.sin(a)
            if (math.hypot(x - SPAWN_AREA[0], z - SPAWN_AREA[1]) >= SPAWN_CLEARANCE
                    and clear_of_buildings(x, z)):
                break
            a += 0.5
        out.append((x, z))
    return out


def level_root(n):
    path = f"Levels/Level{n}/GroundEnemies"
    robots = -(-LEVEL_TARGETS[n - 1] // KILL_POINTS) + SPARE_ENEMIES
    squads = squad_centres(n, -(-robots // SQUAD_SIZE))
    ground = []
    for k in range(robots):
        cx, cz = squads[k // SQUAD_SIZE]
        a = math.pi / 2 * (k % SQUAD_SIZE)
        ground.append(enemy_robot(path, f"EnemyRobot{k + 1}",
                                  [round(cx + 4 * math.cos(a), 2), 0,
                                   round(cz + 4 * math.sin(a), 2)]))
    for k in range(ARMED_VEHICLES_PER_LEVEL):
        cx, cz = squads[(k * 2 + 1) % len(squads)]
        ground.append(armed_vehicle(path, f"ArmedVehicle{k + 1}",
                                    [round(cx + 10, 2), 0, round(cz - 10, 2)]))
    fpath = f"Levels/Level{n}/FlyingEnemies"
    flying = []
    for k in range(FLYING_ENEMIES_PER_LEVEL):
        a = 2 * math.pi * k / FLYING_ENEMIES_PER_LEVEL
        flying.append(flyer(fpath, f"Flyer{k + 1}",
                            [round(60 * math.cos(a), 2), 30, round(60 * math.sin(a), 2)]))
    return obj(f"Level{n}", active=False, children=[
        obj("Intro", children=[obj("StartMarker")]),
        obj("GroundEnemies", children=ground),
        obj("FlyingEnemies", children=flying, active=False),
    ])


# The robot's attack clips: each raises its effect event and, at its end, its stop event.
ROBOT_ATTACKS = [
    # state, bool parameter, length, events
    ("HandAttack", "RightHandAttack", 1.0, [(0.4, "GetHandEffect"), (1.0, "StopRightHandAttackAnim")]),
    ("BodyPower", "BodyPowerAttack", 1.6, [(0.3, "RigidBodyStop"), (0.5, "GetBodyPEffect"),
                                          (1.6, "StopBodyPowerAttack")]),
    ("Body", "BodyAttack", 1.2, [(0.5, "GetBodyEffect"), (1.2, "StopBodyAttack")]),
    ("JumpAttack", "JumpAttack", 1.4, [(1.0, "GetJumpEffect"), (1.4, "StopJumpAttack")]),
    ("Punch", "PunchAttack", 0.8, []),
    ("Kick", "KickAttack", 0.8, []),
]


def robot_animator():
    params = {"Walk": False, "Run": False, "Grounded": True, "Jump": False, "Dead": False,
              "leftpunch": False, "leftleg": False}
    states = [{"name": "Idle", "length": 1.0, "loop": True}]
    transitions = []
    for state, param, length, events in ROBOT_ATTACKS:
        params[param] = False
        states.append({"name": state, "length": length,
                       "events": [{"time": t, "op": op} for t, op in events]})
        transitions.append({"from": "*", "to": state, "when": {param: True}})
        transitions.append({"from": state, "to": "Idle", "when": {param: False}})
    return comp("Animator", controller={"parameters": params, "default": "Idle",
                                        "states": states, "transitions": transitions})


def robot(k):
    base = f"PlayerRig/Robot{k}"
    return obj(f"Robot{k}", [
        comp("CharacterController", height=2.0, radius=0.5, center=[0, 1, 0]),
        comp("ThirdPersonCharacter", camera="Cameras/TransformerCamera"),
        robot_animator(),
        comp("NewRobotController", joystick="Canvas/TransGamePlay/Joystick",
             JumpEffectPosition=f"{base}/Feet", BodyPEffectPosition=f"{base}/Chest",
             BodyEffectPosition=f"{base}/Chest", HandEffectPosition=f"{base}/Hand",
             JumpEffect="JumpShock", BodyPAttack="PowerBall", BodyP2Attack="PowerBall",
             BodyP3Attack="PowerBall", BodyAttack="BodySlam", HandAttack="HandBlast"),
        comp("HeroWeapon", TargetTag=ENEMY_TAGS),
    ], active=False, tag="Player", layer="Player", children=[
        obj("Feet", position=[0, 0, 1]), obj("Chest", position=[0, 1.2, 1.5]),
        obj("Hand", position=[0.6, 1.4, 1.2]),
        # Launcher 0 the missiles, launcher 1 the gun.
        obj("Missiles", [comp("WeaponLauncher", ProjectileTemplate="Missile", FireInterval=0.6,
                              InfinityAmmo=True, Icon="icon_missile")],
            position=[0.5, 2.0, 0.8]),
        obj("Gun", [comp("WeaponLauncher", ProjectileTemplate="Bullet", FireInterval=0.12,
                         AmmoMax=40, ReloadTime=1.5, Icon="icon_gun")],
            position=[-0.5, 1.4, 0.8])])


def launchers(missile_interval=0.6, gun_interval=0.12, main_only=False):
    """Launcher 0 the missiles (or a flying form's main weapon), launcher 1 the gun."""
    if main_only:
        return [obj("MainWeapon", [comp("WeaponLauncher", ProjectileTemplate="Bullet",
                                        FireInterval=0.08, InfinityAmmo=True,
                                        Icon="icon_gun")], position=[0, 0.5, 2])]
    return [obj("Missiles", [comp("WeaponLauncher", ProjectileTemplate="Missile",
                                  FireInterval=missile_interval, InfinityAmmo=True,
                                  Icon="icon_missile")], position=[0.5, 1.5, 1]),
            obj("Gun", [comp("WeaponLauncher", ProjectileTemplate="Bullet",
                             FireInterval=gun_interval, AmmoMax=40, ReloadTime=1.5,
                             Icon="icon_gun")], position=[-0.5, 1.2, 1])]


# The forms other than the robot take enemy fire through a health component; the robot's comes
# through its character kit. Each form has exactly one, so a hit never counts twice. Its hit
# points match the level's starting health, so the form cannot die before the player does.
PLAYER_HEALTH = 1000


def form_health():
    return comp("DamageManager", HP=PLAYER_HEALTH, isPlayerhelth=True)


def creature_components():
    return [comp("CharacterController", height=1.6, radius=0.7, center=[0, 0.8, 0]),
            comp("NewRoboControl", runSpeed=12, rotateSpeed=120,
                 joystick="Canvas/TransGamePlay/Joystick"),
            comp("Animator", controller={"parameters": {"isrun": False, "isattack": False},
                                         "states": [{"name": "Idle", "length": 1, "loop": True}]}),
            comp("gorilla"), comp("HeroWeapon", TargetTag=ENEMY_TAGS), comp("HeroCamera"),
            form_health()]


def forms(k):
    """The other forms of character k: the car, the flying car, the lion, the flying lion and
    the ship. All start hidden; the transitions show them."""
    return [
        obj(f"Car{k}", [comp("BoxCollider", size=[2.0, 1.0, 4.2], center=[0, 0.6, 0]),
                        comp("Rigidbody", mass=1000),
                        comp("VehicleDrive", top_speed=30, ground_layers=["Default", "Ground"]),
                        comp("HeroWeapon", TargetTag=ENEMY_TAGS), form_health()],
            active=False, tag="Player", layer="Player", children=launchers()),
        obj(f"FlyingCar{k}", [comp("BoxCollider", size=[2.0, 1.0, 4.2]), comp("FlyingPlayer"),
                              comp("HeroWeapon", TargetTag=ENEMY_TAGS), form_health()],
            active=False, tag="FlyCar", layer="Player", children=launchers(main_only=True)),
        obj(f"Lion{k}", creature_components(), active=False, tag="Player", layer="Player",
            children=[obj("Mouth", position=[0, 1, 1.5])] + launchers()),
        obj(f"FlyingLion{k}", [comp("BoxCollider", size=[1.6, 1.4, 3.0]), comp("FlyingPlayer"),
                               comp("HeroWeapon", TargetTag=ENEMY_TAGS), form_health()],
            active=False, tag="FlyCar", layer="Player", children=launchers(main_only=True)),
        obj(f"Ship{k}", creature_components(), active=False, tag="Player", layer="Player",
            children=[obj("Mouth", position=[0, 1, 1.5])] + launchers()),
    ]


# Conversion rigs. Each plays one clip whose two events swap the animated model for the next
# form in the order the form switch expects, then hides the rig so that showing it replays it.
CONVERT_S = 2.0
FIRST_EVENT_S = 0.8
SECOND_EVENT_S = 1.6


def rig_animator(first, second, extra_events=()):
    events = [{"time": FIRST_EVENT_S, "op": first}, {"time": SECOND_EVENT_S, "op": second}]
    events += list(extra_events)
    events.append({"time": CONVERT_S, "op": "Hide"})
    events.sort(key=lambda e: e["time"])
    return comp("Animator", controller={"states": [
        {"name": "Convert", "length": CONVERT_S, "events": events}]})


def car_rig(name, k, robot_first):
    base = f"Rigs/{name}"
    fields = dict(AnimatedCar=f"{base}/AnimatedCar", Robot=f"{base}/Robot",
                  RobotRotater=f"{base}/RobotRotater", PlayerTrans=f"PlayerRig/Robot{k}",
                  PlayerCar=f"PlayerRig/Car{k}",
                  FormulaMisileBtn="Canvas/VehicleCanvas/FormulaMissile",
                  FormulaUnlockMisileBtn="Canvas/VehicleCanvas/FormulaUnlockMissile")
    if robot_first:
        anim = rig_animator("TrasformerToCarAnimatedEvent", "CarToTrasformerAnimatedEvent",
                            [{"time": 1.8, "op": "ResetCamera"}])
        start = f"{base}/Robot"
    else:
        anim = rig_animator("CarToTrasformerAnimatedEvent", "TrasformerToCarAnimatedEvent")
        start = f"{base}/AnimatedCar"
    return obj(name, [comp("TransformerToCar", **fields), anim, comp("ActiveSwitch"),
                      comp("ConversionEffects", Effect1=start)], active=False, children=[
        obj("Robot", active=robot_first), obj("RobotRotater", active=False),
        obj("AnimatedCar", active=not robot_first)])


def creature_rig(name, k, robot_first, ship):
    base = f"Rigs/{name}"
    creature = f"PlayerRig/{'Ship' if ship else 'Lion'}{k}"
    fields = dict(AnimatedLion=f"{base}/AnimatedLion", Robot=f"{base}/Robot",
                  RobotRotater=f"{base}/RobotRotater", PlayerTrans=f"PlayerRig/Robot{k}",
                  LionPlayer=creature, TransformerCamera="Cameras/TransformerCamera",
                  TouchControls="Canvas/TouchControls",
                  RobotToLionButton="Canvas/TransGamePlay/RobotToLion",
                  LionToRobotButton="Canvas/CreatureControls/LionToRobot",
                  AnimalCamera="Cameras/AnimalCamera",
                  RobotPlayerCamera="Cameras/TransformerCamera",
                  ZebraFireButton="Canvas/CreatureControls/CreatureFire",
                  BullMisileBtn="Canvas/CreatureControls/BullMissile",
                  BullUnlockMisileBtn="Canvas/CreatureControls/BullUnlockMissile",
                  BtnUp="Canvas/CreatureControls/Up", BtnDown="Canvas/CreatureControls/Down",
                  RobotControlBtns=[f"Canvas/TransGamePlay/RobotButton{i}" for i in range(10)] +
                                   ["Canvas/TransGamePlay/UnlockMissile"])
    if robot_first:
        anim = rig_animator("TrasformerToCarAnimatedEvent", "CarToTrasformerAnimatedEvent")
        start = f"{base}/Robot"
    else:
        anim = rig_animator("CarToTrasformerAnimatedEvent", "TrasformerToCarAnimatedEvent")
        start = f"{base}/AnimatedLion"
    behaviour = "TransformerToShip" if ship else "TransformerToLion"
    return obj(name, [comp(behaviour, **fields), anim, comp("ActiveSwitch"),
                      comp("ConversionEffects", Effect1=start)], active=False, children=[
        obj("Robot", active=robot_first), obj("RobotRotater", active=False),
        obj("AnimatedLion", active=not robot_first)])


def power_cars():
    """The formula car's body powers: PowerCarPlayers' first child's first child plays them."""
    controller = {"parameters": {"effect1": False, "effect2": False}, "default": "Drive",
                  "states": [{"name": "Drive", "length": 1.0, "loop": True},
                             {"name": "Power1", "length": 1.2,
                              "events": [{"time": 0.4, "op": "GetBodyEffect"},
                                         {"time": 1.2, "op": "OffBodyAttack"}]},
                             {"name": "Power2", "length": 1.2,
                              "events": [{"time": 0.4, "op": "GetBodyEffect2"},
                                         {"time": 1.2, "op": "OffBodyAttack2"}]}],
                  "transitions": [{"from": "*", "to": "Power1", "when": {"effect1": True}},
                                  {"from": "*", "to": "Power2", "when": {"effect2": True}},
                                  {"from": "Power1", "to": "Drive", "when": {"effect1": False}},
                                  {"from": "Power2", "to": "Drive", "when": {"effect2": False}}]}
    return obj("PowerCars", children=[obj("FormulaCar", children=[
        obj("Body", [comp("Animator", controller=controller),
                     comp("FormulaPowers", Parti="PowerBall", Parti2="BodySlam",
                          Mybody="PowerCars/FormulaCar/Body",
                          point="PowerCars/FormulaCar/Body/Nose")],
            children=[obj("Nose", position=[0, 0.8, 2.5])])])])


def rigs():
    out = []
    for k in range(1, ROBOTS + 1):
        out.append(car_rig(f"RobotToCar{k}", k, True))
        out.append(car_rig(f"CarToRobot{k}", k, False))
        out.append(creature_rig(f"RobotToLion{k}", k, True, False))
        out.append(creature_rig(f"LionToRobot{k}", k, False, False))
        out.append(creature_rig(f"RobotToShip{k}", k, True, True))
        out.append(creature_rig(f"ShipToRobot{k}", k, False, True))
    return obj("Rigs", children=out)


# The enemies walk on the centre of the ground; the navmesh covers only that square, so it builds
# in a fraction of the time the whole 2,000 x 2,000 would take.
PLAY_AREA = 640
GROUND = 2000


def ground():
    c, g = PLAY_AREA, GROUND
    ring = (g - c) / 2
    slabs = [("GroundNorth", [0, (c + ring) / 2], [g, ring]),
             ("GroundSouth", [0, -(c + ring) / 2], [g, ring]),
             ("GroundEast", [(c + ring) / 2, 0], [ring, c]),
             ("GroundWest", [-(c + ring) / 2, 0], [ring, c])]
    out = [obj("Ground", [comp("BoxCollider", size=[c, 1, c]),
                          comp("NavMeshSource", area="walkable")],
               position=[0, -0.5, 0], layer="Ground")]
    for name, (x, z), (w, d) in slabs:
        out.append(obj(name, [comp("BoxCollider", size=[w, 1, d])], position=[x, -0.5, z],
                       layer="Ground"))
    return out


def buildings():
    out = []
    for i, (x, z, w, d, h) in enumerate(BUILDINGS):
        out.append(obj(f"Building{i + 1}", [comp("BoxCollider", size=[w, h, d]),
                                            comp("NavMeshSource", area="obstacle")],
                       position=[x, h / 2, z], layer="Default"))
    return out


def game_manager():
    gm = "GameManager"
    fields = {
        "totalLevels": TOTAL_LEVELS,
        "Levels": [f"Levels/Level{n}" for n in range(1, TOTAL_LEVELS + 1)],
        "LevelObjectiveText": OBJECTIVES,
        "TimeForEachLevel": LEVEL_TIMES,
        "TimeForGame": "Canvas/GamePlayPanel/Time",
        "TargetLeftText": "Canvas/GamePlayPanel/Target",
        "LevelScore": "Canvas/GamePlayPanel/Score",
        "CointGetText": "Canvas/GamePlayPanel/PointsPopup",
        "PlayerHSlider": "Canvas/GamePlayPanel/HealthBar",
        "HealthImg": "Canvas/GamePlayPanel/HealthIcon",
        "GunPick": "gun_pickup",
        "GPSound": "gameplay_music",
        "BtnClickClip": ["click", "click_soft"],
        "GamePlayPanel": "Canvas/GamePlayPanel",
        "InstructionPanel": "Canvas/InstructionPanel",
        "pausePanel": "Canvas/PausePanel",
        "GameOver": "Canvas/GameOver",
        "LevelComplete": "Canvas/LevelComplete",
        "WinWindow": "Canvas/WinWindow",
        "TimeUpPanel": "Canvas/TimeUpPanel",
        "ExtraTimePanel": "Canvas/ExtraTimePanel",
        "RateUsPanel": "Canvas/RateUsPanel",
        "newlevelcomplete": "Canvas/NewLevelComplete",
        "TutorialPanel": "Canvas/TutorialPanel",
        "FreeModeDialog": "Canvas/FreeModeDialog",
        "FreeModeLevel": "FreeModeLevel",
        "nextButton": "Canvas/LevelComplete/Next",
        "btnSkip": "Canvas/GameOver/Skip",
        "TouchControls": "Canvas/TouchControls",
        "TouchRig": "Canvas/TouchRig",
        "VehiclePanel": "Canvas/VehiclePanel",
        "VehicleCanvas": "Canvas/VehicleCanvas",
        "VehicleCamera": "Cameras/VehicleCamera",
        "AirGamePlay": "Canvas/AirGamePlay",
        "NewFlyingBtns": "Canvas/NewFlyingBtns",
        "TransGamePlay": "Canvas/TransGamePlay",
        "TransformerCamera": "Cameras/TransformerCamera",
        "RobotCamera": "Cameras/RobotCamera",
        "AnimalCamera": "Cameras/AnimalCamera",
        "AirCamera": "Cameras/AirCamera",
        "MainCamera": "Cameras/MainCamera",
        "MiniMap": "MiniMap",
        "EnemyBar": "Canvas/EnemyBar",
        "Env": "Env",
        "SelManager": "Canvas/SelManager",
        "AIController": "AIController",
        "KillFlyEnemy": "Canvas/GamePlayPanel/KillFlyEnemy",
        "KillGroundEnemy": "Canvas/GamePlayPanel/KillGroundEnemy",
        "UpperLimit": "UpperLimit",
        "TrasformerPlayers": [f"PlayerRig/Robot{k}" for k in range(1, ROBOTS + 1)],
        "CarPlayers": [f"PlayerRig/Car{k}" for k in range(1, ROBOTS + 1)],
        "FlyingCars": [f"PlayerRig/FlyingCar{k}" for k in range(1, ROBOTS + 1)],
        "FlyingLions": [f"PlayerRig/FlyingLion{k}" for k in range(1, ROBOTS + 1)],
        "LionPlayer": [f"PlayerRig/Lion{k}" for k in range(1, ROBOTS + 1)],
        "RotatingTransformer": [f"Rigs/RobotToCar{k}" for k in range(1, ROBOTS + 1)],
        "RoboRotater": [f"Rigs/RobotToCar{k}/RobotRotater" for k in range(1, ROBOTS + 1)],
        "FormulaToRobotAnim": [f"Rigs/CarToRobot{k}" for k in range(1, ROBOTS + 1)],
        "RobotToLionAnimPlayer": [f"Rigs/RobotToLion{k}" for k in range(1, ROBOTS + 1)],
        # The creature's way back: lions in mode 5 (slot 3), ships in mode 6 (slot 4), so the
        # one "back to robot" button serves both creatures.
        "LionToRobotAnimPlayer": [f"Rigs/LionToRobot{k}" for k in range(1, ROBOTS)] +
                                 [f"Rigs/ShipToRobot{ROBOTS}"],
        "RobotToShipAnimPlayer": [f"Rigs/RobotToShip{k}" for k in range(1, ROBOTS + 1)],
        "ShipToRobotAnimPlayer": [f"Rigs/ShipToRobot{k}" for k in range(1, ROBOTS + 1)],
        "RobotToTruckButton": "Canvas/TransGamePlay/RobotToTruck",
        "RobotToLionButton": "Canvas/TransGamePlay/RobotToLion",
        "RobotToSpaceShipButton": "Canvas/TransGamePlay/RobotToShip",
        "LionToRobotButton": "Canvas/CreatureControls/LionToRobot",
        "LionToFlyLionBtn": "Canvas/CreatureControls/LionToFlyLion",
        "FlyingLionToLionBtn": "Canvas/AirGamePlay/FlyingLionToLion",
        "FlyCarButton": "Canvas/AirGamePlay/Land",
        "FlyingCarFiring": "Canvas/AirGamePlay/Fire",
        "CarFiringControlBtn": "Canvas/VehicleCanvas/CarFire",
        "SweatchWeaponButton": "Canvas/TransGamePlay/SwitchWeapon",
        "btnPauseO": "Canvas/GamePlayPanel/Pause",
        "conversionsound": "conversion",
        "RobotToBike": "robot_to_bike",
        "CrossHair": "Canvas/GamePlayPanel/CrossHair",
        "PowerCarPlayers": "PowerCars",
        "RobotMissilefire": "Canvas/TransGamePlay/Missile",
        "UnlockMisileBtn": "Canvas/TransGamePlay/UnlockMissile",
        "BullMissilefireBtn": "Canvas/CreatureControls/BullMissile",
        "BullUnlockMisileBtn": "Canvas/CreatureControls/BullUnlockMissile",
        "FormulaMissilefireBtn": "Canvas/VehicleCanvas/FormulaMissile",
        "FormulaUnlockMisileBtn": "Canvas/VehicleCanvas/FormulaUnlockMissile",
    }
    return obj(gm, [comp("MyGameManager", **fields), comp("AudioSource", play_on_awake=False)])


def level_manager():
    return obj("LevelManager", [comp(
        "levelManager",
        Levels=[f"Levels/Level{n}" for n in range(1, TOTAL_LEVELS + 1)],
        # Every character slot moves the rig that carries all the robots, so whichever robot the
        # mode shows stands on the level's spawn point.
        Players=["PlayerRig"] * ROBOTS,
        spawningPoints=[f"SpawnPoints/Spawn{n}" for n in range(1, TOTAL_LEVELS + 1)],
        LevelOnCamera="Cameras/LevelOnCamera",
        CutScene="CutScene",
        InstructionPanel="Canvas/InstructionPanel",
        InstructionPanel2="Canvas/InstructionPanel2",
        CanvasGP="Canvas",
        GPSound="gameplay_music")])


def intro_camera():
    controller = {
        "default": "Intro",
        "states": [{"name": "Intro", "length": 3.0,
                    "events": [{"time": 3.0, "op": "StopLevelCamera"}]}],
    }
    return obj("LevelOnCamera", [comp("Animator", controller=controller),
                                 comp("LevelStartCamera")], position=[0, 40, -80],
               rotation=[25, 0, 0])


def cameras():
    return obj("Cameras", children=[
        obj("TransformerCamera", [comp("ThirdPersonCamera", target="PlayerRig/Robot1")],
            active=False, position=[0, 4, -8]),
        obj("RobotCamera", position=[0, 4, -8]),
        obj("VehicleCamera", [comp("CarFollowCamera", distance=8, height=3)], active=False,
            position=[0, 5, -12]),
        obj("AnimalCamera", active=False, position=[0, 5, -10]),
        obj("AirCamera", [comp("CarCamera")], active=False, position=[0, 20, -20]),
        obj("MainCamera", position=[0, 30, -60]),
        intro_camera(),
    ])


def canvas():
    return obj("Canvas", children=[
        panel("GamePlayPanel", [
            text("Time", "00:00", 32), text("Target", "0", 24), text("Score", "0", 24),
            obj("HealthBar", [comp("Slider", min_value=0, max_value=1000, value=1000)]),
            obj("HealthIcon"),
            text("PointsPopup", "", 28, active=False),
            obj("CrossHair", active=False),
            text("KillFlyEnemy", "Destroy the flying enemies", 20, active=False),
            text("KillGroundEnemy", "Destroy the ground enemies", 20, active=False),
            button("Pause", "btn_pause", "II"),
            button("ExtraTime", "BtnExtraTime", "+60 s"),
        ]),
        panel("InstructionPanel", [obj("Objective", [comp("Text", text="", font_size=26),
                                                     comp("Typewriter")])]),
        panel("InstructionPanel2", [text("Objective", "", 26)]),
        panel("PausePanel", [button("Resume", "btn_resume"), button("Replay", "btn_Replay"),
                             button("MainMenu", "btn_MainMenu", "Main menu")]),
        panel("GameOver", [text("Title", "Game Over", 40), button("Replay", "btn_Replay"),
                           button("Skip", "btn_Skip", "Skip level"),
                           button("MainMenu", "btn_MainMenu", "Main menu")]),
        level_complete_panel(),
        panel("WinWindow", [text("Title", "Mission accomplished", 40)]),
        panel("TimeUpPanel", [text("Title", "Time Up", 40), button("Replay", "btn_Replay"),
                              button("MainMenu", "btn_MainMenu", "Main menu")]),
        panel("ExtraTimePanel", [button("Watch", "BtnExtraTime", "Watch a video: +60 s"),
                                 button("NoThanks", "ExtraTimeFail", "No thanks")]),
        panel("RateUsPanel", [text("Title", "Enjoying the game?", 32), button("Rate", "btn_Rate"),
                              button("Later", "btnRateLatter"),
                              button("Close", "rateuspanelfalse")]),
        panel("NewLevelComplete", [button("Next", "newnext")]),
        panel("TutorialPanel", [text("Hint", "Hold T to fly higher", 26),
                                button("Close", "DeActiveTutorialPanel", "OK")]),
        panel("FreeModeDialog", [text("Hint", "Free roam: explore the city", 26)]),
        obj("TouchControls", [comp("TouchControls", control_sets=[
                "Canvas/TouchControls/RobotSet", "Canvas/TouchControls/CarSet",
                "Canvas/TouchControls/FlySet"])], active=False,
            children=[panel("RobotSet", active=True), panel("CarSet"), panel("FlySet")]),
        panel("TouchRig", active=True),
        panel("VehiclePanel"),
        panel("VehicleCanvas", [
            obj("Gas", [comp("VehiclePedal", role="Gas")]),
            obj("Brake", [comp("VehiclePedal", role="Brake")]),
            obj("Left", [comp("VehiclePedal", role="Left")]),
            obj("Right", [comp("VehiclePedal", role="Right")]),
            button("TakeOff", "CarToFlyCar", "Fly"),
            button("Power1", "FormulaPower", "Power"),
            button("Power2", "FormulaPower2", "Power 2"),
            button("ToRobot", "btnCarToTransformer", "Robot"),
            panel("CarFire"),
            missile_button("VehicleCanvas", "FormulaMissile", "FormulaFireChange"),
        ] + missile_unlock_and_count("VehicleCanvas", "Formula", "GetFormulaExtraMisile",
                                     "GetMisileValue2")),
        panel("AirGamePlay", [
            obj("Land", [comp("TouchButton", key="T")], active=False),
            gm_hold("Fire", "FlyingFireStart", active=False),
            button("FlyingLionToLion", "FlyingLionToLion", "Land")]),
        panel("NewFlyingBtns"),
        panel("CreatureControls", [
            button("LionToRobot", "BtnLionToRobot", "Robot"),
            button("LionToFlyLion", "LionToFlyingLion", "Fly"),
            button("CreatureFire", "GorillaFires", "Fire"),
            missile_button("CreatureControls", "BullMissile", "BullFireChange"),
        ] + missile_unlock_and_count("CreatureControls", "Bull", "GetBullExtraMisile",
                                     "GetMisileValue1") + [
            obj("Up", [comp("TouchButton", key="I")], active=False),
            obj("Down", [comp("TouchButton", key="M")], active=False)], active=True),
        panel("TransGamePlay", [
            gm_hold("FireButton", "MakeBoolTrue", "MakeBoolFalse"),
            obj("RobotToTruck", [comp("TouchButton", key="E")], active=False),
            obj("Joystick", [comp("TouchJoystick")]),
            button("Hand", "CallHandAttackAnim", "Hand"),
            button("BodyPower", "CallBodyPowerAttackAnim", "Power"),
            button("Body", "CallBodyAttackAnim", "Body"),
            button("Jump", "CallJumpAttackAnim", "Jump"),
            button("Punch", "CallPunchAttackAnim", "Punch"),
            button("Kick", "CallKickAttackAnim", "Kick"),
            gm_hold("Aim", "StartAiming", "StopAiming"),
            button("RobotToLion", "BtnRobotToLion", "Lion"),
            button("RobotToShip", "BtnRobotToShip", "Ship"),
            button("SwitchWeapon", "switchWeapons", "Switch"),
            missile_button("TransGamePlay", "Missile", "RobotFireChange"),
        ] + missile_unlock_and_count("TransGamePlay", "", "GetExtraMisile", "GetMisileValue") +
            [panel(f"RobotButton{i}", active=True) for i in range(10)]),
        obj("EnemyBar", [comp("Animator", enabled=False, controller={
                "states": [{"name": "Pulse", "length": 1.0, "loop": True}]}),
            comp("AudioSource", enabled=False, clip="enemy_alarm", play_on_awake=False)]),
        panel("SelManager", active=True),
    ])


def scene():
    return {
        "scene": "GamePlay",
        "navmesh": {"cell_size": 0.6, "agent_radius": 0.6, "agent_height": 2.2},
        "objects": [
            game_manager(),
            level_manager(),
            obj("Env", active=False, children=ground() + buildings()),
            obj("SpawnPoints", children=[
                obj(f"Spawn{n}", position=[0, 0.1, -20 - 2 * n]) for n in range(1, TOTAL_LEVELS + 1)]),
            obj("PlayerRig", children=[robot(k) for k in range(1, ROBOTS + 1)] +
                [f for k in range(1, ROBOTS + 1) for f in forms(k)]),
            rigs(),
            power_cars(),
            obj("Levels", children=[level_root(n) for n in range(1, TOTAL_LEVELS + 1)]),
            cameras(),
            obj("MiniMap", [comp("MiniMap")]),
            obj("AIController", [comp("AIContoller", ActiveCamera=[
                "Cameras/TransformerCamera", "Cameras/VehicleCamera", "Cameras/AnimalCamera"])],
                active=False),
            obj("CutScene", active=False),
            obj("FreeModeLevel", active=False),
            obj("UpperLimit", position=[0, 120, 0]),
            canvas(),
        ],
    }


EFFECTS = {
    # name: (radius, has a body)
    "JumpShock": (2.0, False),
    "PowerBall": (0.6, True),
    "BodySlam": (1.5, False),
    "HandBlast": (0.8, False),
}


def write_templates(root):
    enemy_bullet = obj("EnemyBullet", [
        comp("Projectile", Speed=45, Lifetime=0, ReportHits=True, TargetTag=[],
             HitMask=ENEMY_SHOT_LAYERS),
        comp("EnemyDamage", Damage=8, TimeActive=2.5)], tag="EnemyShot")
    with open(os.path.join(root, "scenes", "templates", "EnemyBullet.json"), "w") as f:
        json.dump(enemy_bullet, f, indent=1)
        f.write("\n")
    for name, (radius, body) in EFFECTS.items():
        comps = [comp("SphereCollider", radius=radius, is_trigger=True)]
        if body:
            comps.append(comp("Rigidbody", mass=1, use_gravity=False))
        comps += effect_blasts(name)
        path = os.path.join(root, "scenes", "templates", name + ".json")
        with open(path, "w") as f:
            json.dump(obj(name, comps, tag="Particle"), f, indent=1)
            f.write("\n")


# Traffic. Two roads round the centre of the city: a two-way ring inside the buildings' outer
# row and a one-way ring beyond it (clockwise seen from above). Their nodes are triggers on the
# layer Node, which only the traffic spawners search. Spawners sit on the robot, vehicle and
# creature cameras and share the traffic manager's templates and limits (on the AI root).
TRAFFIC_CAMERAS = ["RobotCamera", "VehicleCamera", "AnimalCamera"]
# name, half side, segments per side, mode, half width
ROADS = [("InnerRing", 85, 8, "TwoWay", 3.0), ("OuterRing", 140, 14, "OneWay", 3.0)]
PEDESTRIAN_TEMPLATES = ["Pedestrian1", "Pedestrian2", "Pedestrian3"]
# name, speed (units/s), box size
VEHICLE_TEMPLATES = [("TrafficCar", 10.0, [1.9, 1.4, 4.2]), ("TrafficTaxi", 11.0, [1.9, 1.4, 4.4]),
                     ("TrafficVan", 8.5, [2.1, 2.0, 5.0])]
MAX_HUMANS = 12
MAX_VEHICLES = 10


def road_nodes(half, segments):
    """Corner-to-corner points of a square of half side `half`, clockwise seen from above."""
    corners = [(-half, -half), (-half, half), (half, half), (half, -half)]
    out = []
    for c in range(4):
        (x0, z0), (x1, z1) = corners[c], corners[(c + 1) % 4]
        for k in range(segments):
            t = k / segments
            out.append((round(x0 + (x1 - x0) * t, 2), round(z0 + (z1 - z0) * t, 2)))
    return out


def traffic_roads():
    roads = []
    for name, half, segments, mode, width in ROADS:
        nodes = [obj(f"Node{i + 1}", [comp("SphereCollider", radius=1.0, is_trigger=True),
                                      comp("Node", widthDistance=width, mode=mode)],
                     position=[x, 0.5, z], layer="Node")
                 for i, (x, z) in enumerate(road_nodes(half, segments))]
        roads.append(obj(name, [comp("TrafficPath", loop=True)], children=nodes))
    return obj("Roads", children=roads)


def traffic_spawner():
    return comp("CreateAI", createHumans=True, createVehicles=True,
                HumanpoolAmount=MAX_HUMANS, poolAmount=MAX_VEHICLES, EnemyInstantiateTime=1.5,
                InstantiateTime=2.0, vehicleInstantiateRaduis=12.0, nodeMask=["Node"])


def find_object(objects, path):
    names = path.split("/")
    for o in objects:
        if o["name"] == names[0]:
            return o if len(names) == 1 else find_object(o.get("children", []), "/".join(names[1:]))
    raise KeyError(path)


def add_traffic(doc):
    """Roads, the cameras' spawners and the traffic manager's templates and limits."""
    objects = doc["objects"]
    objects.append(traffic_roads())
    for cam in TRAFFIC_CAMERAS:
        find_object(objects, f"Cameras/{cam}").setdefault("components", []).append(traffic_spawner())
    manager = next(c for c in find_object(objects, "AIController")["components"]
                   if c["type"] == "AIContoller")
    manager["fields"].update(
        maxHumans=MAX_HUMANS, maxVehicles=MAX_VEHICLES,
        humansPrefabs=[PEDESTRIAN_TEMPLATES[i % len(PEDESTRIAN_TEMPLATES)] for i in range(MAX_HUMANS)],
        vehiclesPrefabs=[VEHICLE_TEMPLATES[i % len(VEHICLE_TEMPLATES)][0]
                         for i in range(MAX_VEHICLES)])


# Interstitial placements of the level: panel, location (Adscaller_Zorv.AdLocation: 2 pause,
# 3 game end).
AD_PLACEMENTS = [("Canvas/PausePanel", 2), ("Canvas/LevelComplete", 3), ("Canvas/GameOver", 3),
                 ("Canvas/TimeUpPanel", 3)]


def ad_placement(panel_obj, path, location):
    """An Adscaller_Zorv on the panel, with the advert-loading cover it hides on a failure."""
    panel_obj.setdefault("children", []).append(
        obj("AdLoading", active=False, children=[text("Label", "Loading advert...", 22)]))
    panel_obj.setdefault("components", []).append(
        comp("Adscaller_Zorv", adLocation=location, AdloadP=path + "/AdLoading"))


def add_ad_placements(doc):
    for path, location in AD_PLACEMENTS:
        ad_placement(find_object(doc["objects"], path), path, location)


def write_traffic_templates(root):
    out = {}
    for i, name in enumerate(PEDESTRIAN_TEMPLATES):
        out[name] = obj(name, [
            comp("TrafficPedestrian", speed=1.2 + 0.2 * i, wander_radius=40),
            comp("TrafficDespawn", distance=260),
            comp("MapMarker", colour=[0.8, 0.8, 0.8, 1])], tag="Pedestrian")
    for name, speed, size in VEHICLE_TEMPLATES:
        out[name] = obj(name, [
            comp("BoxCollider", size=size, center=[0, size[1] / 2 - 0.5, 0]),
            comp("TrafficDriver", speed=speed, yield_mask=["Player"]),
            comp("TrafficDespawn", distance=260)], tag="Vehicle")
    for name, o in out.items():
        with open(os.path.join(root, "scenes", "templates", name + ".json"), "w") as f:
            json.dump(o, f, indent=1)
            f.write("\n")


# Pickups. Every level root gets a fourth child, "Pickups": coins, health packs and a weapon
# pickup round the spawn, brought back by the group's respawner 3 s after a collector took one.
# The robots carry the first collector (points, health, the guns' and bullets' look), the cars
# the second (feedback only), so the score is never reset by a form shown mid-level.
PICKUPS = [("coin", (-8, -12)), ("coin", (8, -12)), ("coin", (-8, 4)), ("coin", (8, 4)),
           ("health", (0, -48)), ("health", (20, -30)), ("gunpick", (-20, -30))]
PICKUP_NAMES = {"coin": "Coin", "health": "HealthPack", "gunpick": "GunPickup"}
GUN_TEXTURES = ["gun_metal", "gun_gold", "gun_camo", "gun_carbon"]
BULLET_LOOKS = [([1.0, 0.3, 0.2, 1.0], "bullet_red"), ([0.3, 1.0, 0.3, 1.0], "bullet_green"),
                ([0.3, 0.5, 1.0, 1.0], "bullet_blue"), ([1.0, 0.9, 0.2, 1.0], "bullet_yellow")]


def pickup(kind, name, x, z):
    spin = comp("coinrotate", Rotationyaxis=4.0 if kind == "coin" else 1.5)
    # The spin sits on the model, so the trigger itself never moves.
    return obj(name, [comp("SphereCollider", radius=1.2, is_trigger=True)], tag=kind,
               position=[x, 1, z], children=[obj("Model", [spin])])


def level_pickups(n):
    path = f"Levels/Level{n}/Pickups"
    counts = {}
    items = []
    for kind, (x, z) in PICKUPS:
        counts[kind] = counts.get(kind, 0) + 1
        items.append(pickup(kind, f"{PICKUP_NAMES[kind]}{counts[kind]}", x, z))
    return obj("Pickups", [comp("ActiveSelf", childs=[f"{path}/{o['name']}" for o in items])],
               children=items)


def spinning_gun(base, names):
    """The spin, the rest pose and the sparks of a weapon pickup, on each gun model."""
    return {"Gun": [f"{base}/{g}" for g in names], "GunPosition": [f"{base}/{g}Rest" for g in names],
            "GunParti": [f"{base}/{g}" for g in names]}


def gun_parts():
    return [comp("coinrotate", enabled=False, Rotationyaxis=12.0),
            comp("ParticleSystem", play_on_awake=False, looping=False, duration=0.3, burst=12,
                 emission_rate=0, lifetime=0.6, start_size=0.25)]


def add_collectors(objects):
    rig = find_object(objects, "PlayerRig")
    for k in range(1, ROBOTS + 1):
        robot = find_object(rig["children"], f"Robot{k}")
        base = f"PlayerRig/Robot{k}"
        guns = ["Missiles", "Gun"]
        for g in guns:
            find_object(robot["children"], g).setdefault("components", []).extend(gun_parts())
            robot["children"].append(obj(f"{g}Rest", position=find_object(robot["children"], g)["position"]))
        robot["components"].append(comp(
            "EffectScript", isfind=True, material="Materials/GunMaterial", tex=GUN_TEXTURES[:3],
            MatBullet="Materials/BulletMaterial", mycolor=[c for c, _ in BULLET_LOOKS],
            bullettext=[t for _, t in BULLET_LOOKS], **spinning_gun(base, guns)))
        car = find_object(rig["children"], f"Car{k}")
        base = f"PlayerRig/Car{k}"
        guns = ["Missiles", "Gun", "GunModelLeft", "GunModelRight"]
        car["children"] += [obj("GunModelLeft", position=[-0.8, 1.0, 0.5]),
                            obj("GunModelRight", position=[0.8, 1.0, 0.5])]
        for g in guns:
            gun = find_object(car["children"], g)
            gun.setdefault("components", []).extend(gun_parts())
            car["children"].append(obj(f"{g}Rest", position=gun["position"]))
        car["components"].append(comp("EffectScript1", isfind=True, material="Materials/GunMaterial",
                                      tex=GUN_TEXTURES, **spinning_gun(base, guns)))


def add_pickups(doc):
    """Each level's pickups, the forms' collectors, the materials they switch, and a points
    pop-up that hides itself again."""
    objects = doc["objects"]
    for n in range(1, TOTAL_LEVELS + 1):
        find_object(objects, f"Levels/Level{n}")["children"].append(level_pickups(n))
    objects.append(obj("Materials", children=[
        obj("GunMaterial", [comp("Material", properties={"_MainTex": GUN_TEXTURES[0]})]),
        obj("BulletMaterial", [comp("Material", properties={
            "_MainTex": BULLET_LOOKS[0][1], "_TintColor": BULLET_LOOKS[0][0]})])]))
    add_collectors(objects)
    popup = find_object(objects, "Canvas/GamePlayPanel/PointsPopup")
    popup.setdefault("components", []).append(comp("Objectoff", time=1.2))


# --- Patrols, blasts and parked traffic -------------------------------------------------------
# Every ground enemy patrols until it sees the player. Each squad has a ring of points round its
# centre: two members walk the even points in a fixed loop, half a loop apart, and the other two
# pick between their own odd points at random, waiting a while at each, so no two of them ever
# head for the same point (an agent cannot reach a point another one stands on). Each armed
# vehicle drives a square of its own on the side of its start away from the squad.
PATROL_RING = 9.0
PATROL_RING_POINTS = 8
PATROL_DELAY = (1.0, 3.0)  # seconds a random walker waits at a point
VEHICLE_LOOP = 8.0  # side of an armed vehicle's square
BUILDING_MARGIN = 3.0  # patrol points and routes stay this far from walls
VEHICLE_MARGIN = 4.0  # and a vehicle's route (half its length) farther
WRECK = "CarWreck"


def clear_of_walls(x, z, margin):
    inside = PLAY_AREA / 2 - margin
    return abs(x) < inside and abs(z) < inside and all(
        abs(x - bx) > w / 2 + margin or abs(z - bz) > d / 2 + margin
        for bx, bz, w, d, _ in BUILDINGS)


def route_clear(corners, margin):
    """True when the closed route through the corners keeps `margin` from every wall."""
    for (ax, az), (bx, bz) in zip(corners, corners[1:] + corners[:1]):
        for i in range(11):
            t = i / 10
            if not clear_of_walls(ax + (bx - ax) * t, az + (bz - az) * t, margin):
                return False
    return True


def ring_points(cx, cz):
    out = []
    for i in range(PATROL_RING_POINTS):
        a = 2 * math.pi * i / PATROL_RING_POINTS
        for r in (PATROL_RING, PATROL_RING * 0.7, PATROL_RING * 0.4):
            x, z = cx + r * math.cos(a), cz + r * math.sin(a)
            if clear_of_walls(x, z, BUILDING_MARGIN):
                break
        else:
            raise SystemExit(f"patrol point {i} of the squad at ({cx:.0f}, {cz:.0f}) is in a wall")
        out.append((round(x, 2), round(z, 2)))
    return out


def vehicle_square(x, z, away_x, away_z):
    """The square an armed vehicle drives, starting where it stands; the first of the four
    quadrants (away from its squad first) whose route is clear of the walls."""
    sx, sz = (1 if away_x >= 0 else -1), (1 if away_z >= 0 else -1)
    for dx, dz in ((sx, sz), (sx, -sz), (-sx, sz), (-sx, -sz)):
        corners = [(x, z), (x + dx * VEHICLE_LOOP, z), (x + dx * VEHICLE_LOOP, z + dz * VEHICLE_LOOP),
                   (x, z + dz * VEHICLE_LOOP)]
        if route_clear(corners, VEHICLE_MARGIN):
            return [(round(px, 2), round(pz, 2)) for px, pz in corners]
    raise SystemExit(f"no clear patrol square for the armed vehicle at ({x:.0f}, {z:.0f})")


def find_component(o, type_name):
    return next((c for c in o.get("components", []) if c["type"] == type_name), None)


def add_patrols(level, n):
    """Gives every enemy of the level's GroundEnemies its patrol points, kept under the level's
    PatrolPoints."""
    base = f"Levels/Level{n}/PatrolPoints"
    ground = next(c for c in level["children"] if c["name"] == "GroundEnemies")
    robots = [e for e in ground["children"] if e["name"].startswith("EnemyRobot")]
    vehicles = [e for e in ground["children"] if find_component(e, "EnemyAICarPetrolling")]
    centres = squad_centres(n, -(-len(robots) // SQUAD_SIZE))
    groups = []
    for s, (cx, cz) in enumerate(centres):
        ring = ring_points(cx, cz)
        groups.append(obj(f"Squad{s + 1}", children=[
            obj(f"Point{i + 1}", position=[x, 0, z]) for i, (x, z) in enumerate(ring)]))
    for k, robot in enumerate(robots):
        s, member = divmod(k, SQUAD_SIZE)
        squad = f"{base}/Squad{s + 1}"
        if member % 2 == 0:
            # Members 0 and 2 (standing at 0 and 180 degrees): the even points, half a loop
            # apart, each from the point nearest to it.
            start = 2 * member
            order = [(start + 2 * i) % PATROL_RING_POINTS for i in range(4)]
            patrol = comp("EnemyPetrolling",
                          patrollingPoints=[f"{squad}/Point{i + 1}" for i in order])
        else:
            # Members 1 and 3: two odd points each, at random with waits.
            own = [member, member + 4]
            patrol = comp("EnemyPetrolling", IsRandom=True, DelayMin=PATROL_DELAY[0],
                          DelayMax=PATROL_DELAY[1],
                          patrollingPoints=[f"{squad}/Point{i + 1}" for i in own])
        robot["components"].append(patrol)
    for vehicle in vehicles:
        x, _, z = vehicle["position"]
        cx, cz = min(centres, key=lambda c: math.hypot(c[0] - x, c[1] - z))
        square = vehicle_square(x, z, x - cx, z - cz)
        name = vehicle["name"]
        groups.append(obj(name, children=[
            obj(f"Point{i + 1}", position=[px, 0, pz]) for i, (px, pz) in enumerate(square)]))
        # From its start round the square: the first point is where it stands.
        find_component(vehicle, "EnemyAICarPetrolling")["fields"] = {
            "patrollingPoints": [f"{base}/{name}/Point{i + 1}" for i in (1, 2, 3, 0)]}
    level["children"].append(obj("PatrolPoints", children=groups))


# Car parks in two corners of the play area per level, far from every squad and from the spawn,
# so parked cars never stand in the way of a fight: three cars tagged "TrafficCar" each, for the
# jump attack's blast to wreck.
CAR_PARK = PLAY_AREA / 2 - 35
CAR_PARK_CORNERS = [(CAR_PARK, CAR_PARK), (-CAR_PARK, CAR_PARK), (-CAR_PARK, -CAR_PARK),
                    (CAR_PARK, -CAR_PARK)]
PARKED_CARS = 3
CAR_SIZE = [2.2, 1.5, 4.4]


def parked_car(name, position):
    return obj(name, [comp("BoxCollider", size=CAR_SIZE, center=[0, CAR_SIZE[1] / 2, 0])],
               tag="TrafficCar", layer="Default", position=position)


def add_car_parks(level, n):
    parks = []
    for p, (cx, cz) in enumerate((CAR_PARK_CORNERS[n % 4], CAR_PARK_CORNERS[(n + 2) % 4])):
        step = -4.0 if cx > 0 else 4.0  # side by side, towards the centre of the map
        parks.append(obj(f"CarPark{p + 1}", children=[
            parked_car(f"ParkedCar{i + 1}", [round(cx + step * i, 2), 0, cz])
            for i in range(PARKED_CARS)]))
    level["children"].append(obj("CarParks", children=parks))


# Blast props by the roads: loose fuel barrels (a vehicle that meets one is wrecked and pays
# 100 points) and gas cylinders (it flares up and wrecks the vehicle for nothing). They are
# bodies, so traffic (colliders moved by code) sets them off when they are knocked or blasted
# onto the road; they stand outside the lanes, where the traffic does not touch them on its own,
# and away from the squads, the armed vehicles' squares and the spawn.
PROP_OFFSET = 7.5  # from the road's centre line; the lanes end 4 units out
PROPS_PER_LEVEL = 6  # alternately barrels and cylinders
PROP_CLEARANCE = 14.0


def roadside_spots():
    """Candidate spots beside both ring roads, outside each ring."""
    out = []
    for _, half, _, _, _ in ROADS:
        r = half + PROP_OFFSET
        for side in range(4):
            for t in (-0.6, -0.2, 0.2, 0.6):
                along = t * half
                x, z = [(r, along), (along, r), (-r, along), (along, -r)][side]
                out.append((round(x, 2), round(z, 2)))
    return out


def blast_prop(kind, name, x, z):
    if kind == "barrel":
        return obj(name, [comp("CapsuleCollider", radius=0.5, height=1.2, center=[0, 0.6, 0]),
                          comp("Rigidbody", mass=40),
                          comp("OnCollisionBlast", RedCarRagdoll=WRECK)], position=[x, 0.05, z])
    return obj(name, [
        comp("CapsuleCollider", radius=0.35, height=1.4, center=[0, 0.7, 0]),
        comp("Rigidbody", mass=25),
        comp("Animator", controller={
            "parameters": {"isfire": False}, "default": "Idle",
            "states": [{"name": "Idle", "length": 1.0, "loop": True},
                       {"name": "Fire", "length": 0.3, "loop": True}],
            "transitions": [{"from": "*", "to": "Fire", "when": {"isfire": True}},
                            {"from": "Fire", "to": "Idle", "when": {"isfire": False}}]}),
        comp("OnCollisionBlast1", BlastedCar=WRECK)], position=[x, 0.05, z])


def add_blast_props(level, n, keep_clear):
    spots = [sp for sp in roadside_spots() if clear_of_walls(sp[0], sp[1], BUILDING_MARGIN)
             and all(math.hypot(sp[0] - x, sp[1] - z) >= PROP_CLEARANCE for x, z in keep_clear)]
    if len(spots) < PROPS_PER_LEVEL:
        raise SystemExit(f"level {n}: only {len(spots)} clear spots for the blast props")
    stride = len(spots) / PROPS_PER_LEVEL
    props = []
    for i in range(PROPS_PER_LEVEL):
        x, z = spots[(int(i * stride) + 3 * n) % len(spots)]
        kind, k = ("barrel", i // 2 + 1) if i % 2 == 0 else ("cylinder", i // 2 + 1)
        props.append(blast_prop(kind, f"{'FuelBarrel' if kind == 'barrel' else 'GasCylinder'}{k}",
                                x, z))
    level["children"].append(obj("BlastProps", children=props))


def keep_clear_of(level):
    """What the blast props keep away from: the ground enemies, their patrol points, the spawn
    area and the pickups."""
    out = [(SPAWN_AREA[0], SPAWN_AREA[1] + d) for d in (-20, -10, 0, 10, 20)]
    out += [(x, z) for _, (x, z) in PICKUPS]

    def walk(o):
        if "position" in o:
            out.append((o["position"][0], o["position"][2]))
        for c in o.get("children", []):
            walk(c)
    for name in ("GroundEnemies", "PatrolPoints"):
        for c in level["children"]:
            if c["name"] == name:
                walk(c)
    return out


def furnish_levels(data):
    """Adds patrols, car parks and blast props to every level root of the scene."""
    levels = find_object(data["objects"], "Levels")
    for n, level in enumerate(levels["children"], start=1):
        add_patrols(level, n)
        add_car_parks(level, n)
        add_blast_props(level, n, keep_clear_of(level))
    return data


# Blasts carried by the robot's attack effects: every effect but the power ball (which flies as
# a body of its own and would throw itself) pushes the bodies around it; the jump attack also
# wrecks the traffic cars it lands among.
EFFECT_BLASTS = {
    "JumpShock": [comp("ExploreBody", radius=10, power=20, upforce=10),
                  comp("JumpExplosion", radius=10, RedCarRagdoll=WRECK)],
    "BodySlam": [comp("ExploreBody", radius=8, power=15, upforce=5)],
    "HandBlast": [comp("ExploreBody", radius=5, power=10, upforce=2)],
}


def effect_blasts(name):
    return list(EFFECT_BLASTS.get(name, []))


def write_blast_templates(root):
    """The wreck that blasted cars leave behind."""
    wreck = obj(WRECK, [comp("BoxCollider", size=CAR_SIZE, center=[0, CAR_SIZE[1] / 2, 0])],
                layer="Default")
    with open(os.path.join(root, "scenes", "templates", WRECK + ".json"), "w") as f:
        json.dump(wreck, f, indent=1)
        f.write("\n")



# Flight and creature forms. The flying cars get a body, their flight controller and a wing
# assembly (two flapping wings, an animator with "wingsOpen", the wing flames); the ships fly
# on their own controller inside the height band; the creatures of the lion and ship modes
# wait hidden under "Creatures" with their effects; water planes lie beyond the play area and a
# ceiling volume caps the flight at 120.
FLY_CAR_MASS = 100
FLY_CAR_POWER = 50000  # newtons per unit of throttle and second of step: 10 units/s² flat out
CEILING_Y = 121
WATER_PLANES = [("WaterNorth", [0, -0.4, 500], [240, 0.4, 120]),
                ("WaterSouth", [0, -0.4, -500], [240, 0.4, 120])]
CREATURE_SPOT = [0, 0, -60]
LIZARD_FIRE = "LizardFire"
ROBOT_RAGDOLL = "RobotRagdoll"
TRAFFIC_BIKE = "TrafficBike"


def fly_wings():
    tween = lambda side: obj(f"{side}Wing", [comp("RotationTween", enabled=False, to=[0, 0, 35 if side == "Left" else -35],
                                                  duration=0.4, ping_pong=True)],
                             position=[-1.2 if side == "Left" else 1.2, 0.3, 0])
    flames = [obj("FlameLeft", [comp("ParticleSystem")], active=False, position=[-1.6, 0.2, -0.6]),
              obj("FlameRight", [comp("ParticleSystem")], active=False, position=[1.6, 0.2, -0.6])]
    return obj("Wings", [
        comp("Animator", controller={"parameters": {"wingsOpen": True},
                                     "states": [{"name": "Open", "length": 1.0, "loop": True}]}),
        comp("ParticilController", fireparticleLeft="Wings/FlameLeft",
             fireparticlRight="Wings/FlameRight")],
        children=[tween("Left"), tween("Right")] + flames)


def fix_wing_paths(car, path):
    wings = next(c for c in car["children"] if c["name"] == "Wings")
    fields = next(c for c in wings["components"] if c["type"] == "ParticilController")["fields"]
    for key in ("fireparticleLeft", "fireparticlRight"):
        fields[key] = path + "/" + fields[key]


def flying_car_flight(objects):
    for k in range(1, ROBOTS + 1):
        path = f"PlayerRig/FlyingCar{k}"
        car = find_object(objects, path)
        car["components"] += [
            comp("Rigidbody", mass=FLY_CAR_MASS, use_gravity=False, drag=0.5, angular_drag=2.0),
            comp("CarController", power=FLY_CAR_POWER, slider="Canvas/AirGamePlay/Throttle",
                 flyWings=f"{path}/Wings", layer=["Default", "Ground"])]
        car.setdefault("children", []).append(fly_wings())
        fix_wing_paths(car, path)
    air = find_object(objects, "Canvas/AirGamePlay")
    air["children"].append(obj("Throttle", [comp("Slider", min_value=0, max_value=1, value=0.2)]))


def spaceship_flight(objects):
    for k in range(1, ROBOTS + 1):
        ship = find_object(objects, f"PlayerRig/Ship{k}")
        keep = [c for c in ship["components"]
                if c["type"] not in ("CharacterController", "NewRoboControl", "Animator")]
        ship["components"] = [
            comp("BoxCollider", size=[3.0, 1.2, 4.0], center=[0, 0.7, 0]),
            comp("SphereCollider", radius=2.5, is_trigger=True, center=[0, 0.7, 0]),
            comp("Rigidbody", mass=500, use_gravity=False, drag=2.0,
                 constraints=["FreezeRotation"]),
            comp("SpaceShipController", speedmove=15, rotatespeed=50)] + keep


def lizard_fire(objects):
    """The lions breathe the lizard's face fire (their attack clip's Facefire event)."""
    for k in range(1, ROBOTS + 1):
        lion = find_object(objects, f"PlayerRig/Lion{k}")
        control = next(c for c in lion["components"] if c["type"] == "NewRoboControl")
        control["fields"].update(projectile=LIZARD_FIRE, facepoint=f"PlayerRig/Lion{k}/Mouth")


def creature_animator(params):
    return comp("Animator", controller={"parameters": {p: False for p in params},
                                        "states": [{"name": "Move", "length": 1.0, "loop": True}]})


def creatures():
    x, y, z = CREATURE_SPOT
    walker = lambda: comp("CharacterController", height=1.6, radius=0.7, center=[0, 0.8, 0])
    water_sense = lambda: comp("SphereCollider", radius=1.0, is_trigger=True)
    return obj("Creatures", active=False, children=[
        obj("Mode5", children=[
            obj("Dragon", [walker(), creature_animator(["isrun", "isfire"]),
                           comp("Rigidbody", is_kinematic=True),
                           comp("NewDragonController", runSpeed=6, rotateSpeed=120,
                                FireParticle="Creatures/Mode5/Dragon/Flame",
                                firepower="Canvas/CreatureControls/FireEnergy",
                                FireHealthImage="Canvas/CreatureControls/FireEnergy"),
                           comp("FlyingPlayer")],
                tag="Player", layer="Player", position=[x, y, z],
                children=[obj("Flame", [comp("ParticleSystem")], active=False,
                              position=[0, 1.2, 2])]),
            obj("Dog", [walker(), water_sense(), creature_animator(["isrun"]),
                        comp("Rigidbody", is_kinematic=True),
                        comp("DogControler", runSpeed=8, rotateSpeed=120,
                             bubleparticle="Creatures/Mode5/Dog/Bubbles")],
                tag="Player", layer="Player", position=[x + 6, y, z],
                children=[obj("Bubbles", [comp("ParticleSystem")], active=False,
                              position=[0, 1, 0])]),
            obj("Lizard", [comp("CapsuleCollider", radius=0.6, height=1.2),
                           comp("Rigidbody", is_kinematic=True),
                           creature_animator(["isdead", "standup"]),
                           comp("MoveAiPointsScript", target="Creatures/Mode5/LizardPath/Point1",
                                speed=2),
                           comp("LizardScript", Anim="Creatures/Mode5/Lizard",
                                AiScript="Creatures/Mode5/Lizard",
                                StopPoint="Creatures/Mode5/LizardPath/Point2")],
                position=[x - 6, y, z]),
            obj("LizardPath", children=[
                obj("Point1", [comp("SphereCollider", radius=1.0, is_trigger=True),
                               comp("NextAiPointAssign", nextPoint="Creatures/Mode5/LizardPath/Point2")],
                    tag="AIPOINT", position=[x - 6, y, z + 10]),
                obj("Point2", [comp("SphereCollider", radius=1.0, is_trigger=True),
                               comp("NextAiPointAssign", nextPoint="Creatures/Mode5/LizardPath/Point1")],
                    tag="StopPoint", position=[x - 6, y, z - 10])]),
            obj("Bunnies", children=[
                obj(f"Bunny{i}", [comp("CapsuleCollider", radius=0.3, height=0.6),
                                  comp("Rigidbody", is_kinematic=True),
                                  comp("NavMeshAgent", speed=4, radius=0.3, height=0.6),
                                  creature_animator([]),
                                  comp("BunnyMove", target="Creatures/Mode5/Dragon")],
                    position=[x + 3 * i, y, z - 8]) for i in range(1, 4)]),
        ]),
        obj("Mode6", children=[
            obj("FlyingShark", [comp("BoxCollider", size=[1.4, 1.0, 3.6]), water_sense(),
                                comp("Rigidbody", use_gravity=False, is_kinematic=True),
                                comp("FlyingSharkWaterScript"), comp("FlyingPlayer"),
                                comp("Plane_Player")],
                tag="FlyCar", layer="Player", position=[x, 40, z]),
            obj("EnemyPlane", [comp("BoxCollider", size=[6, 1, 5]), comp("Plane_AI")],
                tag="Enemy", layer="Enemy", position=[x + 20, 60, z]),
        ]),
    ])


def water_and_ceiling():
    planes = [obj(name, [comp("BoxCollider", size=size, is_trigger=True)], position=pos,
                  tag="waterplane", layer="Water") for name, pos, size in WATER_PLANES]
    ceiling = obj("Ceiling", [comp("BoxCollider", size=[GROUND, 2, GROUND], is_trigger=True)],
                  position=[0, CEILING_Y, 0], tag="top", layer="Ignore Raycast")
    return obj("Water", children=planes), ceiling


def creature_canvas(objects):
    controls = find_object(objects, "Canvas/CreatureControls")
    controls["children"].append(obj("FireEnergy", [comp("Image", fill_amount=1.0), comp("Race")]))
    # The gas pedal carries the other Race marker: the dragon names its bar, it never looks for
    # "the" marker.
    find_object(objects, "Canvas/VehicleCanvas/Gas")["components"].append(comp("Race"))
    canvas = find_object(objects, "Canvas")
    # The creatures' water overlay is the canvas's first child; the canvas is tagged for them.
    canvas["tag"] = "Canvas"
    canvas["children"].insert(0, panel("WaterOverlay"))


def add_flight_and_creatures(doc):
    objects = doc["objects"]
    flying_car_flight(objects)
    spaceship_flight(objects)
    lizard_fire(objects)
    creature_canvas(objects)
    water, ceiling = water_and_ceiling()
    objects += [creatures(), water, ceiling]
    # Every fifth traffic vehicle is a bike with a rider.
    manager = next(c for c in find_object(objects, "AIController")["components"]
                   if c["type"] == "AIContoller")
    prefabs = manager["fields"]["vehiclesPrefabs"]
    for i in range(4, len(prefabs), 5):
        prefabs[i] = TRAFFIC_BIKE


def write_flight_and_creature_templates(root):
    rider = obj("Rider", [comp("CapsuleCollider", enabled=False, radius=0.35, height=1.6),
                          comp("Rigidbody", is_kinematic=True, mass=70),
                          comp("AudioSource", play_on_awake=False)], position=[0, 1.1, -0.2])
    bike = obj(TRAFFIC_BIKE, [
        comp("BoxCollider", size=[0.8, 1.2, 2.0], center=[0, 0.1, 0]),
        comp("TrafficDriver", speed=12.0, yield_mask=["Player"]),
        comp("TrafficDespawn", distance=260),
        comp("BikeComponents", driver="Rider", forcePoint="Rider", player="Rider",
             deathSoundClips=["rider_fall1", "rider_fall2"])], tag="Vehicle", children=[rider])
    ragdoll = obj(ROBOT_RAGDOLL, [comp("BoxCollider", size=[1.0, 2.0, 1.0], center=[0, 1, 0])])
    fire = obj(LIZARD_FIRE, [comp("SphereCollider", radius=0.5),
                             comp("Rigidbody", mass=1, use_gravity=False),
                             comp("LizardFaceEffect", TrafficCarRagdoll=WRECK,
                                  RoboEnemyRagdoll=ROBOT_RAGDOLL,
                                  ActionAudio=["car_crash", "robot_crash"])], tag="Particle")
    for o in (bike, ragdoll, fire):
        with open(os.path.join(root, "scenes", "templates", o["name"] + ".json"), "w") as f:
            json.dump(o, f, indent=1)
            f.write("\n")

def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    write_templates(root)
    write_traffic_templates(root)
    write_blast_templates(root)
    write_flight_and_creature_templates(root)
    doc = scene()
    add_traffic(doc)
    add_pickups(doc)
    furnish_levels(doc)
    add_flight_and_creatures(doc)
    add_ad_placements(doc)
    scene_models.add_model_views(doc)
    path = os.path.join(root, "scenes", "GamePlay.scene.json")
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")
    print("wrote", path)
    scene_models.add_template_model_views(root)
    bake_navmesh(root)


if __name__ == "__main__":
    main()
