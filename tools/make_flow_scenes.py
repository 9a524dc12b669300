#!/usr/bin/env python3
"""Writes the scenes around the level: the splash (build index 0), the free-roam scene, the
air-combat scene and its menu "Mainmenu", and the two test screens (level flow, adverts).

The free-roam scene is the level scene of tools/make_gameplay_scene.py without the levels'
enemies, so run this after that one whenever the level scene changes. Every file written here
must pass `mechashift check-scenes`. Run: python3 tools/make_flow_scenes.py
"""
import copy
import json
import os

import make_gameplay_scene as gameplay
import scene_models
from bake_navmesh import bake_navmesh
from make_gameplay_scene import comp, obj, panel, text


def click(target, component, op, arg=None):
    action = {"target": target, "component": component, "op": op}
    if arg is not None:
        action["arg"] = arg
    return action


def button(name, label, *actions):
    return obj(name, [comp("Button", on_click=list(actions))],
               children=[text("Label", label, 20)])


def main_camera(position=None, rotation=None):
    return obj("MainCamera", [comp("Camera", field_of_view=60)], tag="MainCamera",
               position=position or [0, 2, -10], rotation=rotation)


def loader(min_show_s=1.5, fallback=""):
    """The loading-screen scene loader with its screen under Canvas/LoadingScreen."""
    fields = {"loading_screen": "Canvas/LoadingScreen",
              "progress_bar": "Canvas/LoadingScreen/Bar",
              "progress_text": "Canvas/LoadingScreen/Percent",
              "min_show_s": min_show_s}
    if fallback:
        fields["fallback_scene"] = fallback
    return comp("SceneLoader", **fields)


def loading_screen():
    return panel("LoadingScreen", [
        obj("Bar", [comp("Image", fill_amount=0, color=[0.35, 0.75, 1, 1])]),
        text("Percent", "Loading 0%", 22)])


RUN_SERVICES = "RunServices"


def run_services():
    """The objects that live for the whole run, in the order they must be created: the ad
    switches and ids first (the adapters start from what they hand over). The splash holds them;
    a run that starts in another scene spawns this template once instead."""
    return obj(RUN_SERVICES, children=[
        obj("AdsIds", [comp("AdsIds_Zorv", bannerPosition=0, bannerSize=0)]),
        obj("Data", [comp("Data")]),
        obj("NetworkA", [comp("AdNetworkA")]),
        obj("NetworkB", [comp("AdNetworkB", MenuSceneName=1)]),
        obj("RewardedAds", [comp("RewardedAdsController")]),
        obj("Internet", [comp("CheckInternetPing_Corvane", timeOut=1)]),
    ])


def write_run_services_template(root):
    path = os.path.join(root, "scenes", "templates", RUN_SERVICES + ".json")
    with open(path, "w") as f:
        json.dump(run_services(), f, indent=1)
        f.write("\n")
    print("wrote", path)


def splash():
    # Until the menu scene is shipped the loader stands in the level scene for it.
    return {"scene": "Splash", "objects": [
        {"template": RUN_SERVICES},
        obj("Splash", [comp("SwitchSplashScene"), loader(1.5, "GamePlay")]),
        main_camera(),
        obj("Canvas", children=[
            panel("Title", [text("Name", "MECHASHIFT", 64), text("Tagline", "Transform. Fight.", 26)],
                  active=True),
            loading_screen()]),
    ]}


def strip_enemies(node):
    """The levels keep their roots (the controllers name them) but lose what lives in them."""
    for child in node.get("children", []):
        if child["name"] in ("GroundEnemies", "FlyingEnemies"):
            child.pop("children", None)
        else:
            strip_enemies(child)


def free_roam():
    s = copy.deepcopy(gameplay.scene())
    s["scene"] = "FreeMode"
    for root in s["objects"]:
        if root["name"] == "Levels":
            strip_enemies(root)
        if root["name"] == "FreeModeLevel":
            root["children"] = [
                obj(f"Ramp{k + 1}", [comp("BoxCollider", size=[8, 1, 16])], tag="Ground",
                    layer="Ground", position=[x, 1.5, z], rotation=[-10, yaw, 0])
                for k, (x, z, yaw) in enumerate([(40, 40, 0), (-60, 20, 90), (20, -70, 200),
                                                  (-30, -40, 300)])]
    return s


def drone(k, radius, height):
    import math
    a = 2 * math.pi * k / 6
    path = f"Enemies/Drone{k + 1}"
    return obj(f"Drone{k + 1}", [
        comp("SphereCollider", radius=2.5),
        comp("DamageManager", HP=60, isenemyhelth=True, MyParent=path),
        comp("EnemyDead", ScoreAdd=100),
        comp("CameraRotate", target="Enemies/Centre", speed=12 + 3 * k),
    ], tag="Enemy", layer="Enemy",
        position=[round(radius * math.cos(a), 2), height, round(radius * math.sin(a), 2)])


def air_combat():
    jet = "PlayerJet"
    return {"scene": "AirCombat", "objects": [
        obj("GameManager", [comp("GameManager")]),
        obj("GameUI", [comp("GameUI", Logo="aircombat_logo", LogoWidth=256, LogoHeight=128)]),
        obj(jet, [
            comp("BoxCollider", size=[6, 1.5, 8]),
            comp("AirWeaponController", weapons=[f"{jet}/Cannon", f"{jet}/Rockets"]),
            comp("AirPlayerController", speed=35, turn_speed=60, report_death_to="GameManager"),
            comp("TargetIndicator", cockpit_cameras=[f"{jet}/CockpitCamera", None]),
            comp("PlayerManager"),
            comp("DamageManager", HP=500, isPlayerhelth=True),
        ], tag="Player", layer="Player", position=[0, 60, -150], children=[
            obj("Cannon", [comp("AirWeapon", unlimited=True, fire_interval_s=0.1, damage=10,
                                icon="cannon")], position=[0, 0, 4.5]),
            obj("Rockets", [comp("AirWeapon", ammo_max=8, reload_s=4, fire_interval_s=0.5,
                                 damage=60, icon="rocket")], position=[0, -0.5, 4.5]),
            obj("ChasePoint", position=[0, 4, -14]),
            obj("CockpitCamera", [comp("Camera", field_of_view=70)], active=False,
                position=[0, 1, 2]),
        ]),
        obj("Cameras", [comp("FlightView", cameras=["Cameras/ChaseCamera"])], children=[
            obj("ChaseCamera", [comp("Camera", field_of_view=60),
                                comp("SmoothFollow222", target=f"{jet}/ChasePoint")],
                position=[0, 64, -164]),
        ]),
        obj("Enemies", children=[obj("Centre", position=[0, 60, 0])] +
            [drone(k, 80 + 10 * k, 50 + 6 * k) for k in range(6)]),
        obj("Ground", [comp("BoxCollider", size=[2000, 1, 2000], center=[0, -0.5, 0])],
            tag="Ground", layer="Ground"),
    ]}


def air_menu():
    """The air-combat menu: into the air-combat scene, or back to the game's own menu."""
    return {"scene": "Mainmenu", "objects": [
        obj("Menu", [loader(0.5)]),
        main_camera(),
        obj("Canvas", children=[
            panel("AirMenu", [
                text("Title", "Air Combat", 48),
                button("Play", "Fly", click("Menu", "SceneLoader", "load_scene", "AirCombat")),
                button("Back", "Back to the game",
                       click("Menu", "SceneLoader", "load_scene", "MainMenu")),
            ], active=True),
            loading_screen()]),
    ]}


def level_flow_test():
    t = "Tester"
    c = "GamePlayTest_Corvane"
    return {"scene": "GamePlayTest_Corvane", "objects": [
        obj(t, [comp(c, pasuePannel="Canvas/PausePanel", gameOverPannel="Canvas/GameOverPanel",
                     gameSuccessPannel="Canvas/SuccessPanel", gameOn="Canvas/GameOn"),
                comp("ReloadLvl")]),
        main_camera(),
        obj("Canvas", children=[
            panel("GameOn", [text("Title", "Game on", 32),
                             button("Pause", "Pause", click(t, c, "btnPause")),
                             button("GameOver", "Game over", click(t, c, "btnGameOver")),
                             button("Success", "Success", click(t, c, "btnGameSuccess"))],
                  active=True),
            panel("PausePanel", [text("Title", "Paused", 32),
                                 button("Back", "Back", click(t, c, "btnBack")),
                                 button("MainMenu", "Main menu", click(t, c, "btnBackMainMenu"))]),
            panel("GameOverPanel", [text("Title", "Game Over", 32),
                                    button("Back", "Back", click(t, c, "btnBack")),
                                    button("MainMenu", "Main menu",
                                           click(t, c, "btnBackMainMenu"))]),
            panel("SuccessPanel", [text("Title", "Level Complete", 32),
                                   button("Back", "Back", click(t, c, "btnBack")),
                                   button("MainMenu", "Main menu",
                                          click(t, c, "btnBackMainMenu"))]),
        ]),
    ]}


def ads_test():
    t = "AdsTest"
    c = "AdsTest_Corvane"
    return {"scene": "AdsTest_Corvane", "objects": [
        obj(t, [comp(c, MainMenuPannel="Canvas/MainMenuPannel",
                     selectionPannel="Canvas/selectionPannel"), comp("ReloadLvl")]),
        main_camera(),
        obj("Canvas", children=[
            panel("MainMenuPannel", [text("Title", "Advert test", 32),
                                     button("Selection", "Selection", click(t, c, "BtnSelection")),
                                     button("GamePlay", "Play", click(t, c, "BtnGamePlay"))],
                  active=True),
            panel("selectionPannel", [text("Title", "Selection", 32),
                                      button("MainMenu", "Back", click(t, c, "BtnMainMenu")),
                                      button("GamePlay", "Play", click(t, c, "BtnGamePlay"))]),
        ]),
    ]}


SCENES = {
    "Splash": splash,
    "FreeMode": free_roam,
    "AirCombat": air_combat,
    "Mainmenu": air_menu,
    "GamePlayTest_Corvane": level_flow_test,
    "AdsTest_Corvane": ads_test,
}


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    write_run_services_template(root)
    for name, make in SCENES.items():
        path = os.path.join(root, "scenes", name + ".scene.json")
        doc = make()
        scene_models.add_model_views(doc)
        with open(path, "w") as f:
            json.dump(doc, f, indent=1)
            f.write("\n")
        print("wrote", path)
    bake_navmesh(root)


if __name__ == "__main__":
    main()
