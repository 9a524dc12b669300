#!/usr/bin/env python3
"""Writes scenes/MainMenu.scene.json, the menu scene (build index 1).

One canvas holds every menu panel; moving between them hides one and shows the next. The
character screen sits on "ItemSelection" and the level screen on "LevelSelectionScroll" (the
reward relay finds them by those names), the coin store on "Store". Every file written here must pass `mechashift check-scenes`.
Run: python3 tools/make_menu_scene.py
"""
import json
import os

from make_flow_scenes import button, click, main_camera
from make_gameplay_scene import ad_placement, comp, obj, panel, text
import scene_models

CANVAS = "Canvas"
MENU = "Canvas/MainMenu"
SCRIPT = "MainMenuScript"
GAME_TYPE = "Canvas/GameType"
CLICK = "click"
FREE_ROAM_SCENE = "FreeMode"
ITEMS = "Canvas/ItemSelection"
LEVELS = "Canvas/LevelSelectionScroll"
LEVEL_WAIT = "Canvas/LevelPleaseWait"
LEVEL_SCENE = "GamePlay"
TOTAL_LEVELS = 10  # the level scene's totalLevels (tools/make_gameplay_scene.py)
LEVEL_PAGES = 5
# The rosters of modes 2 to 6 (roster position 0 first): five characters each, the first one
# free; the same prices and stats panels for every mode.
ROSTERS = [
    ("Robot", ["Vanguard", "Striker", "Titan", "Phantom", "Colossus"]),
    ("Bike", ["Racer", "Viper", "Bolt", "Nomad", "Fury"]),
    ("Tank", ["Bulwark", "Rhino", "Anvil", "Mammoth", "Warden"]),
    ("Jet", ["Falcon", "Hornet", "Raptor", "Condor", "Tempest"]),
    ("Ship", ["Mariner", "Corsair", "Kraken", "Leviathan", "Trident"]),
]
PRICES = [0, 2000, 4000, 6000, 8000]
SPECS = [  # speed, armour, fire power out of 10
    (5, 5, 5), (7, 4, 6), (4, 8, 7), (8, 5, 7), (6, 9, 9),
]


def menu_click(name, label, op):
    return button(name, label, click(MENU, SCRIPT, op))


def game_type_click(name, label, op, active=True):
    b = button(name, label, click(GAME_TYPE, "GameTypeMain", op))
    if not active:
        b["active"] = False
    return b


def main_menu():
    fields = {
        "mmSound": "menu_music", "buttonClicksound": CLICK, "BtnClickClip": "click_soft",
        "TotalCoins": f"{MENU}/Coins", "MainMenu": MENU, "GameType": GAME_TYPE,
        "helpScreenPanel": "Canvas/Help", "Help_Robo": "Canvas/Help/Robot",
        "Help_Car": "Canvas/Help/Car", "Help_Fly": "Canvas/Help/Fly",
        "StorePanel": "Canvas/Store", "exit_Panel": "Canvas/ExitPanel",
        "rate_Us_Panel": "Canvas/RateUsPanel", "NoInternetConnect": "Canvas/NoInternet",
        "Env": "Env", "Environment": "Environment",
    }
    p = panel("MainMenu", [
        text("Title", "MECHASHIFT", 56),
        text("CoinsLabel", "Coins", 20),
        text("Coins", "0", 28),
        menu_click("Play", "Play", "btn_Play"),
        menu_click("Help", "Help", "btn_help"),
        menu_click("Store", "Coin store", "btn_Store"),
        menu_click("MoreGames", "More games", "btn_More_Fun"),
        menu_click("RateUs", "Rate us", "btn_Rate_Us"),
        menu_click("Privacy", "Privacy policy", "MMPrivacyPolicy"),
        menu_click("Exit", "Exit", "btn_Exit"),
        promotions(),
    ])
    # The first-run gate shows the panel on the first frame once the gate is open.
    p["components"] = [comp(SCRIPT, **fields)]
    return p


# The cross-promotion panels of the main menu: handler class, panel name, close field. The
# descriptor addresses come from the deployment config (promotion_feeds), empty by default, so
# the panels stay dark until a deployment names its feeds.
PROMOTIONS = [
    ("SelfCrossPromotionHandler", "SelfPromo", "closeBtn"),
    ("GameLink2Handler", "GameLink2", "closeButton"),
    ("GameLink3Handler", "GameLink3", "closeButton"),
    ("IconLinkHandler", "IconLink", "closeButton"),
]


def promotion_panel(handler, name, close_field):
    here = f"{MENU}/Promotions/{name}"
    return obj(name, [
        comp(handler, **{"PromoImage": here + "/PromoImage", "PlayBtn": here + "/PromoImage/Play",
                         close_field: here + "/Close"}),
        comp("ActiveSwitch"),
    ], children=[
        # The play button sits on the icon, so it shows only with a promoted game.
        obj("PromoImage", [comp("Image")], active=False, children=[button("Play", "Play")]),
        obj("Close", [comp("Button", on_click=[click(here, "ActiveSwitch", "Hide")])],
            active=False, children=[text("Label", "X", 20)]),
    ])


def promotions():
    return obj("Promotions", children=[promotion_panel(*p) for p in PROMOTIONS])


def help_panel():
    def page(name, lines, active=False):
        return obj(name, active=active, children=[
            text(f"Line{i + 1}", line, 22) for i, line in enumerate(lines)])
    return panel("Help", [
        text("Title", "How to play", 40),
        menu_click("RobotTab", "Robot", "btnHelp_Robot"),
        menu_click("CarTab", "Car", "btnHelp_Car"),
        menu_click("FlyTab", "Flying", "btnHelp_Fly"),
        page("Robot", ["Move with the stick, fire with the fire button.",
                       "Hand, power, body and jump attacks hit the robots near you."], True),
        page("Car", ["Press E to turn into the car.",
                     "Gas and brake on the pedals; the fire button shoots ahead."]),
        page("Fly", ["Take off from the car or the lion with T.",
                     "I and M climb and dive; land to fight on the ground again."]),
        menu_click("Back", "Back", "help_Back"),
    ])


def game_type():
    g = panel("GameType", [
        text("Title", "Choose a game mode", 40),
        text("Coins", "0", 24),
        game_type_click("FreeMode", "Free roam", "BtnFreeMode"),
        game_type_click("FreeModeVideo", "Free roam: watch a video", "BtnFreeModeVideo",
                        active=False),
        game_type_click("Challenge", "Robot challenge", "BtnChallengeMode"),
        game_type_click("Bike", "Bike", "BtnBikeMode"),
        game_type_click("Tank", "Tank", "BtnTankMode"),
        game_type_click("Jet", "Jet", "BtnJetMode"),
        game_type_click("Ship", "Ship", "BtnShipMode"),
        game_type_click("RateUs", "Rate us", "btn_Rate_Us"),
        game_type_click("Back", "Back", "BtnBack"),
        # The interstitial placement of the screen: showing it asks for an advert.
        obj("Interstitial", active=False),
    ])
    g["components"] = [comp(
        "GameTypeMain", GameTypePanel=GAME_TYPE, MainMenu=MENU,
        ItemSelectionPanel="Canvas/ItemSelection", PleasewaitPanel="Canvas/PleaseWait",
        btnFreeMode=f"{GAME_TYPE}/FreeMode", btnFreeModeVideo=f"{GAME_TYPE}/FreeModeVideo",
        Interstital=f"{GAME_TYPE}/Interstitial", buttonClicksound=CLICK,
        FreeModeScene=FREE_ROAM_SCENE, totalcoins=f"{GAME_TYPE}/Coins")]
    return g


def item_selection():
    """The character screen: one roster root per mode, each with its five characters, one
    stats panel per roster position, the lock, price and unlock widgets and the
    browse buttons."""
    def items_click(name, label, op, active=True):
        b = button(name, label, click(ITEMS, "ItemSelectionMain", op))
        b["active"] = active
        return b
    rosters = obj("Rosters", children=[
        obj(mode, active=False, children=[
            text(f"Item{k}", names[k], 36, active=False) for k in range(5)])
        for mode, names in ROSTERS])
    stats = obj("Stats", children=[
        obj(f"Stats{k}", active=k == 0, children=[
            text("Speed", f"Speed {sp}/10", 20), text("Armour", f"Armour {ar}/10", 20),
            text("FirePower", f"Fire power {fp}/10", 20)])
        for k, (sp, ar, fp) in enumerate(SPECS)])
    p = panel("ItemSelection", [
        text("Title", "Choose your robot", 40),
        text("Coins", "0", 24),
        rosters,
        stats,
        text("Lock", "Locked", 22, active=False),
        obj("PriceBadge", active=False, children=[text("Price", "0", 24)]),
        items_click("Previous", "<", "btnPrev"),
        items_click("Next", ">", "btnNext"),
        items_click("Unlock", "Unlock", "BtnUnLock", active=False),
        items_click("Play", "Play", "Btnplay"),
        items_click("Video", "Watch a video: 50 coins", "BtnRewardedVideo"),
        items_click("RateUs", "Rate us", "btn_Rate_Us"),
        items_click("Back", "Back", "BtnMianMenu"),
        text("NoMoney", "Not enough coins", 28, active=False),
    ])
    roots = [f"{ITEMS}/Rosters/{mode}" for mode, _ in ROSTERS]
    p["components"] = [comp(
        "ItemSelectionMain", SelectonType=roots,
        SpecsPanel=[f"{ITEMS}/Stats/Stats{k}" for k in range(5)], PricesList=PRICES,
        AllPlayersOff=roots, GameType=GAME_TYPE, Itemselection=ITEMS, levelselection=LEVELS,
        Environment="Environment", btnPlay=f"{ITEMS}/Play", btnUnloack=f"{ITEMS}/Unlock",
        priceImg=f"{ITEMS}/PriceBadge", LockImage=f"{ITEMS}/Lock", noMoney=f"{ITEMS}/NoMoney",
        Next=f"{ITEMS}/Next", Previous=f"{ITEMS}/Previous", TotalCoins=f"{ITEMS}/Coins",
        Price=f"{ITEMS}/PriceBadge/Price", buttonClicksound=CLICK, SelectionSound="menu_music",
        BtnClickClip="click_soft", RewardedCoins=50)]
    return p


def level_path(n):
    return f"{LEVELS}/Pages/Page{(n - 1) * LEVEL_PAGES // TOTAL_LEVELS}/Level{n}"


def level_button(n):
    """Level n's three faces; the locked and video faces come after the playable one, so they
    are the ones tapped where the playable face stays on under them."""
    def levels_click(name, label, op, arg=None):
        b = button(name, label, click(LEVELS, "LevelSelection", op, arg))
        b["active"] = False
        return b
    return obj(f"Level{n}", children=[
        text("Select", "[ ]", 30, active=False),
        levels_click("Play", f"Level {n}", "SelectLevelPress", n),
        levels_click("Locked", f"Level {n} (locked)", "btnLocked"),
        levels_click("Video", f"Level {n}: watch a video", "VideoWatched", n),
        text("Stars", "***", 18, active=False),
    ])


def level_selection():
    per_page = TOTAL_LEVELS // LEVEL_PAGES
    pages = obj("Pages", children=[
        obj(f"Page{p}", active=p == 0, children=[
            level_button(n) for n in range(p * per_page + 1, (p + 1) * per_page + 1)])
        for p in range(LEVEL_PAGES)])
    def levels_click(name, label, op):
        return button(name, label, click(LEVELS, "LevelSelection", op))
    go = button("Go", "Play", click(LEVELS, "LevelSelection", "ActualSelectClicked"),
                click(LEVEL_WAIT, "SceneLoader", "load_scene", LEVEL_SCENE))
    go["active"] = False
    p = panel("LevelSelectionScroll", [
        text("Title", "Choose a level", 40),
        text("Coins", "0", 24),
        pages,
        levels_click("Previous", "<", "ShowPre"),
        levels_click("Next", ">", "ShowNext"),
        go,
        levels_click("Video", "Watch a video: 1000 coins", "BtnRewardedVideo"),
        levels_click("MoreGames", "More games", "btn_rate_us"),
        levels_click("Back", "Back", "btn_back"),
        text("Message", "Finish the level before it first", 26, active=False),
    ])
    levels = range(1, TOTAL_LEVELS + 1)
    p["components"] = [comp(
        "LevelSelection",
        BtnLevels=[f"{level_path(n)}/Play" for n in levels],
        BtnLocked=[f"{level_path(n)}/Locked" for n in levels],
        BtnVideo=[f"{level_path(n)}/Video" for n in levels],
        SelectImg=[f"{level_path(n)}/Select" for n in levels],
        filedstars=[f"{level_path(n)}/Stars" for n in levels],
        _levelgroup=[f"{LEVELS}/Pages/Page{p}" for p in range(LEVEL_PAGES)],
        nextbutton=f"{LEVELS}/Next", previousbutton=f"{LEVELS}/Previous",
        Btn_ActualSelect=f"{LEVELS}/Go", pleaseWaitPannel=LEVEL_WAIT,
        MessagePannel=f"{LEVELS}/Message", GameTypePannel=GAME_TYPE,
        levelSelectionPannel=LEVELS, TotalCoins=f"{LEVELS}/Coins", buttonClicksound=CLICK,
        BtnClickClip="click_soft")]
    return p


def level_please_wait():
    """The cover the level scene loads under; its loader is started by the level screen's
    play button."""
    p = panel("LevelPleaseWait", [text("Title", "Please wait...", 40)])
    p["components"] = [comp("SceneLoader", loading_screen=LEVEL_WAIT, min_show_s=1)]
    return p


def daily_reward():
    close = button("Close", "Close", click(CANVAS, "DailyRewards", "Close"),
                   click("Canvas/DailyReward/Close", "RewardClose", "SetMMValue"))
    close["components"].append(comp("RewardClose"))
    return panel("DailyReward", [
        text("Title", "Daily reward", 40),
        text("Day", "", 28),
        button("Claim", "Claim", click(CANVAS, "DailyRewards", "ClaimPrize")),
        close,
    ])


def coin_store():
    store = "Canvas/Store"

    def store_click(name, label, op):
        return button(name, label, click(store, "StoreSelection", op))
    packs = []
    for k, (videos, coins) in enumerate([(3, 1000), (5, 2500), (10, 6000)], start=1):
        packs += [text(f"Pack{k}", f"0/{videos}", 22),
                  store_click(f"Pack{k}Video", f"Pack {k}: {coins} coins for {videos} videos",
                              ["FirstPackVideo", "SecondPackVideo", "ThirdPackVideo"][k - 1])]
    p = panel("Store", [
        text("Title", "Coin store", 40),
        text("Coins", "0", 28),
        *packs,
        store_click("Video", "Watch a video: 250 coins", "BtnRewardedVideo"),
        store_click("RateUs", "Rate us", "btn_Rate_Us"),
        button("Back", "Back", click(store, "StoreSelection", "BackBtn"),
               click(MENU, SCRIPT, "CrossbtnSound")),
    ])
    p["components"] = [comp("StoreSelection", Videos=[3, 5, 10], Coins=[1000, 2500, 6000],
                            pack1=f"{store}/Pack1", pack2=f"{store}/Pack2",
                            pack3=f"{store}/Pack3", coinsText=f"{store}/Coins",
                            StorePanel=store, MainMenu=MENU)]
    return p


def canvas():
    return obj(CANVAS, [
        comp("MainMenuCanvas", MainMenu=MENU),
        comp("DailyRewards", panel="Canvas/DailyReward", day_text="Canvas/DailyReward/Day",
             claim_button="Canvas/DailyReward/Claim", days=7),
        comp("ActiveSwitch"),
    ], children=[
        main_menu(),
        help_panel(),
        coin_store(),
        game_type(),
        item_selection(),
        level_selection(),
        panel("PleaseWait", [text("Title", "Please wait...", 40)]),
        level_please_wait(),
        panel("ExitPanel", [text("Title", "Quit the game?", 36),
                            menu_click("Yes", "Yes", "btn_Exit_Yes"),
                            menu_click("No", "No", "btn_Exit_No")]),
        panel("RateUsPanel", [text("Title", "Enjoying the game? Rate us!", 32),
                              menu_click("Yes", "Rate now", "btn_rate_yes"),
                              menu_click("No", "Not now", "btn_rate_no")]),
        panel("NoInternet", [text("Title", "No internet connection", 28)]),
        daily_reward(),
    ])


def shape(name, kind, size, position, colour, rotation=None):
    return obj(name, [comp("Renderer", shape=kind, size=size,
                           material={"_Color": colour})], position=position, rotation=rotation)


def backdrop():
    """The 3D scene behind the menu: a plaza with a few towers, and a robot beside its car."""
    grey, sand = [0.45, 0.47, 0.5], [0.72, 0.66, 0.52]
    env = obj("Env", children=[
        shape("Ground", "plane", [120, 1, 120], [0, 0, 0], grey),
        shape("TowerLeft", "box", [8, 26, 8], [-22, 13, 30], sand),
        shape("TowerRight", "box", [10, 34, 10], [24, 17, 36], sand),
        shape("TowerBack", "box", [14, 18, 8], [0, 9, 48], [0.6, 0.62, 0.66]),
    ])
    blue, steel = [0.2, 0.45, 0.95], [0.75, 0.78, 0.82]
    robot = obj("Environment", active=False, position=[4, 0, 1], rotation=[0, 200, 0], children=[
        shape("Legs", "box", [1.2, 1.6, 0.6], [0, 0.8, 0], steel),
        shape("Body", "box", [1.8, 1.6, 1.0], [0, 2.4, 0], blue),
        shape("Head", "sphere", [0.9, 0.9, 0.9], [0, 3.6, 0], steel),
        shape("Car", "box", [2.2, 1.2, 4.4], [-3, 0.6, -2], [0.9, 0.25, 0.2], [0, 30, 0]),
    ])
    return [env, robot,
            obj("Light", [comp("Light", color=[1, 0.97, 0.92], intensity=1, ambient=0.4)],
                rotation=[50, 30, 0])]


# Interstitial placements of the menu: panel, location (Adscaller_Zorv.AdLocation: 0 main
# menu, 1 the selection screens).
AD_PLACEMENTS = [(MENU, 0), (GAME_TYPE, 1), (ITEMS, 1), (LEVELS, 1)]


def add_ad_placements(canvas_obj):
    for path, location in AD_PLACEMENTS:
        name = path.split("/", 1)[1]
        target = next(c for c in canvas_obj["children"] if c["name"] == name)
        ad_placement(target, path, location)
    return canvas_obj


def scene():
    return {"scene": "MainMenu", "objects": [
        main_camera(position=[0, 3, -11], rotation=[8, 0, 0]),
        *backdrop(),
        add_ad_placements(canvas()),
    ]}


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    path = os.path.join(root, "scenes", "MainMenu.scene.json")
    doc = scene()
    scene_models.add_model_views(doc)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")
    print("wrote", path)


if __name__ == "__main__":
    main()
