"""Checks of the demo game's data tree: files the worlds name exist and fit, definitions read as intended,
the town is playable from its start, and the committed files are what the generators produce.

Run from the repository root: python3 -m unittest discover -s tools -t . -p 'test_*.py'
"""

import json
import os
import re
import struct
import subprocess
import tempfile
import unittest

from . import world_links
from .. import datafiles
from ..pictures import dungeon as pictures_dungeon
from ..pictures import houses as pictures_houses
from ..pictures import npcs as pictures_npcs
from ..pictures import play as pictures_play
from ..pictures import screens as pictures_screens
from ..pictures import swamp as pictures_swamp
from ..pictures import world as pictures_world
from ..pictures import words as pictures_words
from ..pictures.__main__ import PICTURES
from ..raster import read_png, text_width
from ..worlds import build
from ..worlds.catalog import all_worlds

DATA = os.path.join(datafiles.ROOT, "data")
GFX = os.path.join(DATA, "gfx")
WORLDS = os.path.join(DATA, "worlds")

HUD_PICTURES = ["health_bar.png", "health_bar_back.png", "xp_bar.png", "xp_bar_back.png", "quest_bar.png",
                "quest_bar_back.png", "shield.png", "shield_bar.png", "health_symbol.png", "inventory_banner.png",
                "inventory_topper.png"]


def world_files():
    return sorted(f for f in os.listdir(WORLDS) if f.endswith(".worldmap"))


def definition_files():
    return sorted(f for f in os.listdir(GFX) if f.endswith(".def"))


def values(def_name):
    return datafiles.definition_values(os.path.join(GFX, def_name))


def frames(def_name, folder):
    v = values(def_name)
    base = os.path.join(GFX, "anim", v["object_internal_name"], folder)
    n = 0
    while os.path.exists(os.path.join(base, f"{n}.{v['object_type#']}")):
        n += 1
    return base, n


class DefinitionTest(unittest.TestCase):
    def test_the_engine_check_finds_no_error_or_warning(self):
        # Unknown keys, bad numbers, shifted pairs, missing files, portals without rows and the
        # traps are the engine's own findings (velmoor --check), read by its own readers.
        run = subprocess.run([datafiles.velmoor_binary(), "--check", "--json", "--data", datafiles.ROOT],
                             capture_output=True, text=True, timeout=120)
        problems = [json.loads(line) for line in run.stdout.splitlines()]
        found = [p for p in problems if "summary" not in p and p["level"] in ("error", "warning")]
        self.assertEqual(found, [], run.stderr)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)

    def test_picture_keys_come_first_and_name_an_existing_png(self):
        for name in definition_files():
            pairs = datafiles.read_definition(os.path.join(GFX, name))
            self.assertEqual([k for k, _ in pairs[:2]], ["object_file#", "object_type#"], name)
            self.assertEqual(pairs[1][1], "png", name)
            self.assertTrue(os.path.exists(datafiles.definition_picture(GFX, name)), name)

    def test_every_object_is_drawn_opaque(self):
        # A new map object starts with intensity 0; object_transparency 0 makes it 255.
        for name in definition_files():
            self.assertEqual(values(name).get("object_transparency"), "0", name)

    def test_shadows_have_strength_and_offsets_after_the_picture(self):
        for name in definition_files():
            pairs = datafiles.read_definition(os.path.join(GFX, name))
            v = dict(pairs)
            if v.get("object_use_shadow") != "1":
                continue
            self.assertGreater(datafiles.parse_int(v.get("object_shadow_intense", "0")), 0, name)
            order = [k for k, _ in pairs]
            for k in ("object_shadow_offset_x", "object_shadow_offset_y"):
                if k in order:
                    self.assertGreater(order.index(k), order.index("object_type#"), name)

    def test_full_screen_switch_follows_the_picture(self):
        pairs = datafiles.read_definition(os.path.join(GFX, "title_screen.def"))
        order = [k for k, _ in pairs]
        self.assertGreater(order.index("object_full_screen"), order.index("object_type#"))
        self.assertEqual(dict(pairs)["object_full_screen"], "1")

    def test_player_switches(self):
        v = values("player.def")
        for key, want in (("object_is_player", "1"), ("object_internal_name", "#PLAYER"), ("object_is_anim", "1"),
                          ("object_use_indexer", "1"), ("object_collision", "1"), ("object_hp", "100"),
                          ("object_use_shadow", "1"), ("object_move_x", "4"), ("object_move_y", "4")):
            self.assertEqual(v.get(key), want, key)

    def test_crowns_turn_see_through_and_walls_are_walls(self):
        for name in ("tree_crown.def", "tree_crown_dark.def"):
            v = values(name)
            self.assertEqual(v.get("object_touch_collision"), "1")
            self.assertEqual(v.get("object_collision_transparency"), "90")
            self.assertNotEqual(v.get("object_collision"), "1", "crowns must not block")
        v = values("wall.def")
        self.assertEqual((v.get("object_internal_name"), v.get("object_collision")), ("#WALL", "1"))
        # The engine hides #WALL objects (wall mode 0) but would still draw their shadows.
        self.assertNotEqual(v.get("object_use_shadow"), "1")
        stones = values("stone_wall.def")
        self.assertNotEqual(stones.get("object_collision"), "1", "the axe must meet the #WALL rule first")
        self.assertEqual(stones.get("object_use_shadow"), "1")

    def test_animation_folders_are_complete(self):
        for name in definition_files():
            v = values(name)
            if v.get("object_is_anim") != "1":
                continue
            main = datafiles.png_size(datafiles.definition_picture(GFX, name))
            found = 0
            for folder in ("LEFT", "RIGHT", "UP", "DOWN", "DEFAULT"):
                base, n = frames(name, folder)
                self.assertLessEqual(n, 24, f"{name} {folder}")
                found += n
                for k in range(n):
                    self.assertEqual(datafiles.png_size(os.path.join(base, f"{k}.png")), main, f"{name} {folder}/{k}")
                if os.path.isdir(base):
                    extra = set(os.listdir(base)) - {f"{k}.png" for k in range(n)}
                    self.assertEqual(extra, set(), f"{name} {folder}: frames after a gap are never loaded")
            self.assertGreater(found, 0, name)

    def test_player_has_four_walking_directions_and_a_resting_set(self):
        counts = {f: frames("player.def", f)[1] for f in ("UP", "DOWN", "LEFT", "RIGHT", "DEFAULT")}
        self.assertEqual(counts, {"UP": 4, "DOWN": 4, "LEFT": 4, "RIGHT": 4, "DEFAULT": 4})
        self.assertEqual(frames("campfire.def", "DEFAULT")[1], 8)


# Crate -> (its internal name, the key its price multiplies, the power-up it becomes and that power-up's
# internal name and raising key). The contact rules pair these names; a crate selling the wrong coin
# would charge for one value and raise another.
CRATES = [
    ("crate_attack.def", "#LOOT_CRATE_ATTACK_UP", "power_up_attack.def", "#COIN_ATTACK_UP", "object_attack"),
    ("crate_health.def", "#LOOT_CRATE_POWER_UP", "power_up_health.def", "#COIN_LIVE_UP", "object_hp"),
    ("crate_shield.def", "#LOOT_CRATE_SHIELD_UP", "power_up_shield.def", "#COIN_SHIELD_UP", "object_defence"),
]


def number(v, key):
    return datafiles.parse_int(v.get(key, "0"))


class PlayObjectTest(unittest.TestCase):
    """The definitions the contact and fight rules act on carry the names and values those rules need."""

    def test_crates_sell_their_own_power_up(self):
        for crate, name, power_up, coin, key in CRATES:
            v = values(crate)
            self.assertEqual((v.get("object_internal_name"), v.get("object_collision")), (name, "1"), crate)
            self.assertGreater(number(v, "object_need_gold"), 0, f"{crate}: a price of 0 sells nothing")
            self.assertTrue(os.path.exists(os.path.join(GFX, v.get("object_use_price_tag", ""))), crate)
            # Paying runs the alternative rule, which replaces other names only with this switch.
            self.assertEqual(v.get("object_change_on_collision"), "1", crate)
            self.assertEqual(v.get("object_alternative_gfx_ai"), power_up, crate)
            p = values(power_up)
            self.assertEqual((p.get("object_internal_name"), p.get("object_collision")), (coin, "1"), power_up)
            self.assertGreater(number(p, key), 0, power_up)
            for other in {"object_attack", "object_hp", "object_defence"} - {key}:
                self.assertEqual(number(p, other), 0, f"{power_up} {other}")

    def test_coins_and_stations(self):
        for name, internal in (("coin.def", "#COIN"), ("save_point.def", "#SAVE_POINT"),
                               ("transporter_right.def", "#TRANSPORTER_RIGHT"), ("stop.def", "#STOP")):
            v = values(name)
            self.assertEqual((v.get("object_internal_name"), v.get("object_collision")), (internal, "1"), name)
        self.assertGreater(number(values("coin.def"), "object_gold_value"), 0)

    def test_spiders_fight_and_show_their_health(self):
        for name, internal, bites in (("spider.def", "#SPIDER", False), ("spider_evil.def", "#SPIDER_EVIL", True)):
            v = values(name)
            self.assertEqual(v.get("object_internal_name"), internal, name)
            for key in ("object_is_enemy", "object_use_indexer", "object_collision", "object_is_anim"):
                self.assertEqual(v.get(key), "1", f"{name} {key}")
            self.assertIn(v.get("object_use_ai"), datafiles.ai_kinds(), name)
            self.assertGreater(number(v, "object_hp"), 0, name)
            self.assertGreater(number(v, "object_random_xp"), 0, name)
            self.assertEqual(number(v, "object_does_attack") == 1 and number(v, "object_attack") > 0, bites, name)
            for key in ("object_health_bar_path", "object_health_bar_back_path"):
                self.assertTrue(os.path.isfile(os.path.join(GFX, v.get(key, ""))), f"{name} {key}")
            self.assertGreater(datafiles.parse_float(v.get("object_health_bar_size_w", "0")), 0, name)
            self.assertTrue(os.path.exists(os.path.join(GFX, v.get("object_alternative_gfx_ai", ""))), name)
            # Only "#SPIDER" is replaced by its alternative whatever its switches say.
            if internal != "#SPIDER":
                self.assertEqual(v.get("object_change_on_collision"), "1", name)
            # Walking sets for every direction and a resting set: an object shows nothing for a
            # direction without frames.
            for folder in ("LEFT", "RIGHT", "UP", "DOWN", "DEFAULT"):
                self.assertGreater(frames(name, folder)[1], 0, f"{name} {folder}")
            # Turned frames keep the collision box only when they are square.
            w, h = datafiles.png_size(datafiles.definition_picture(GFX, name))
            self.assertEqual(w, h, name)

    def test_player_throws_the_axe(self):
        weapon = values("player.def").get("object_weapon_create_paths_ai42", "")
        v = values(weapon)
        self.assertEqual(v.get("object_internal_name"), "#AXE")
        for key in ("object_is_enemy", "object_use_indexer", "object_collision", "object_do_not_save"):
            self.assertEqual(v.get(key), "1", key)
        # The axe flies the way the player faces: frame sets would reset its direction to none.
        self.assertEqual(v.get("object_use_ai"), "#AI_PARENT_DIRECTION")
        self.assertNotEqual(v.get("object_is_anim"), "1")
        for key in ("object_move_x", "object_move_y", "object_weapon_timeout", "object_life_time"):
            self.assertGreater(datafiles.parse_float(v.get(key, "0")), 0, key)


class HudTest(unittest.TestCase):
    def test_hud_pictures_exist(self):
        for name in HUD_PICTURES:
            self.assertTrue(os.path.exists(os.path.join(GFX, "hud", name)), name)

    def test_bars_share_their_backs_width(self):
        # The engine zooms a bar and its back to the same configured width.
        for bar in ("health_bar", "xp_bar", "quest_bar"):
            w, _ = datafiles.png_size(os.path.join(GFX, "hud", bar + ".png"))
            wb, _ = datafiles.png_size(os.path.join(GFX, "hud", bar + "_back.png"))
            self.assertEqual(w, wb, bar)


class WorldFileTest(unittest.TestCase):
    def test_lines_end_with_cr_lf(self):
        for name in world_files():
            with open(os.path.join(WORLDS, name), "rb") as f:
                raw = f.read()
            self.assertTrue(raw.endswith(b"\r\n"), name)
            self.assertEqual(raw.count(b"\n"), raw.count(b"\r\n"), name)
            self.assertEqual(raw.count(b"\r"), raw.count(b"\r\n"), name)

    def test_head_and_objects(self):
        for name in world_files():
            settings, records = datafiles.read_world(os.path.join(WORLDS, name))
            self.assertTrue(settings["started"], name)
            self.assertEqual((settings["WORLD_VIEW_W"], settings["WORLD_VIEW_H"]), (1280, 720), name)
            self.assertEqual(settings["MAP OBJECTS:"], len(records), name)
            self.assertEqual([r["layer"] for r in records], sorted(r["layer"] for r in records), name)
            for r in records:
                self.assertTrue(os.path.exists(os.path.join(GFX, r["source"])), r["source"])
                size = datafiles.png_size(datafiles.definition_picture(GFX, r["source"]))
                self.assertEqual((r["w"], r["h"]), size, r["source"])

    def test_entry_worlds_exist(self):
        ini = datafiles.text_lines(os.path.join(DATA, "ini", "ini.ini"))
        entry = ini[ini.index("ENTRYPOINT") + 1]
        self.assertIn(entry, world_files())
        self.assertIn("intro.worldmap", world_files())

    def test_intro_is_the_title_picture(self):
        settings, records = datafiles.read_world(os.path.join(WORLDS, "intro.worldmap"))
        self.assertEqual([(r["source"], r["full_screen"]) for r in records], [("title_screen.def", 1)])
        self.assertEqual((settings["OFFSETX:"], settings["OFFSETY:"]), (0, 0))
        self.assertEqual((settings["MAP_CAN_PAUSE"], settings["MAP_FIGHT"]), ("NO", "NO"))


def portal_number(def_name):
    """n of a "#DUNGEON_PORTALn" definition, else None."""
    name = values(def_name).get("object_internal_name", "")
    m = re.fullmatch(r"#DUNGEON_PORTAL([0-9])", name)
    return int(m.group(1)) if m else None


def is_portal(def_name):
    return portal_number(def_name) is not None


def boxes(records, pred):
    out = []
    for r in records:
        if pred(r):
            out.append((r["x"], r["y"], r["x"] + r["w"], r["y"] + r["h"], r["source"]))
    return out


def overlaps(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


class TownTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.settings, cls.records = datafiles.read_world(os.path.join(WORLDS, "town.worldmap"))
        cls.collides = {}
        for r in cls.records:
            if r["source"] not in cls.collides:
                cls.collides[r["source"]] = values(r["source"]).get("object_collision") == "1"
        players = [r for r in cls.records if r["source"] == "player.def"]
        cls.player = players[0] if len(players) == 1 else None

    def test_one_player_on_its_layer_under_the_crowns(self):
        self.assertIsNotNone(self.player)
        layers = {r["source"]: r["layer"] for r in self.records}
        self.assertEqual(layers["player.def"], build.PLAYER)
        self.assertGreater(layers["tree_crown.def"], layers["player.def"])
        self.assertGreater(layers["player.def"], layers["tree_trunk.def"])
        for ground in ("grass_0.def", "path.def", "water.def", "meadow.def"):
            self.assertEqual(layers[ground], build.GROUND)

    def test_player_starts_inside_the_scroll_box_and_free(self):
        p = self.player
        sx, sy = p["x"] + self.settings["OFFSETX:"], p["y"] + self.settings["OFFSETY:"]
        self.assertTrue(build.SCROLL_LEFT < sx < build.SCROLL_RIGHT, sx)
        self.assertTrue(build.SCROLL_TOP < sy < build.SCROLL_BOTTOM, sy)
        me = (p["x"], p["y"], p["x"] + p["w"], p["y"] + p["h"])
        for b in boxes(self.records, lambda r: self.collides[r["source"]] and r is not p):
            self.assertFalse(overlaps(me, b), b)

    def test_paths_are_not_blocked(self):
        paths = boxes(self.records, lambda r: r["source"] == "path.def")
        cells = [(b[0] + 8, b[1] + 8, b[2] - 8, b[3] - 8) for b in paths]
        blockers = boxes(self.records, lambda r: self.collides[r["source"]]
                         and r["source"] not in ("wall.def", "player.def"))
        for b in blockers:
            for c in cells:
                self.assertFalse(overlaps(c, b), b)

    def test_every_trunk_has_a_crown_above_it(self):
        trunks = boxes(self.records, lambda r: r["source"] == "tree_trunk.def")
        crowns = {(b[0] + 32, b[1] - 24 + 128)
                  for b in boxes(self.records, lambda r: r["source"].startswith("tree_crown"))}
        for t in trunks:
            self.assertIn((t[0], t[1]), crowns)

    def test_view_never_reaches_past_the_ground(self):
        """The player walks inside the walls and stays inside the scroll box on screen."""
        walls = boxes(self.records, lambda r: r["source"] == "wall.def")
        x0, y0 = min(b[0] for b in walls) + 64, min(b[1] for b in walls) + 64
        x1, y1 = max(b[2] for b in walls) - 64 - self.player["w"], max(b[3] for b in walls) - 64 - self.player["h"]
        ground = boxes(self.records, lambda r: r["layer"] == build.GROUND)
        gx0, gy0 = min(b[0] for b in ground), min(b[1] for b in ground)
        gx1, gy1 = max(b[2] for b in ground), max(b[3] for b in ground)
        step = build.STEP
        self.assertLessEqual(gx0, x0 - build.SCROLL_RIGHT - step)
        self.assertLessEqual(gy0, y0 - build.SCROLL_BOTTOM - step)
        self.assertGreaterEqual(gx1, x1 + build.VIEW_W - build.SCROLL_LEFT + step)
        self.assertGreaterEqual(gy1, y1 + build.VIEW_H - build.SCROLL_TOP + step)

    def inside_walls(self):
        walls = boxes(self.records, lambda r: r["source"] == "wall.def")
        x0, y0 = min(b[0] for b in walls), min(b[1] for b in walls)
        x1, y1 = max(b[2] for b in walls), max(b[3] for b in walls)
        return [r for r in self.records if x0 < r["x"] < x1 and y0 < r["y"] < y1]

    def test_town_has_every_play_object_and_gold_for_the_crates(self):
        count = {}
        for r in self.inside_walls():
            count[r["source"]] = count.get(r["source"], 0) + 1
        for name in ("coin.def", "crate_attack.def", "crate_health.def", "crate_shield.def", "save_point.def",
                     "spider.def", "spider_evil.def", "transporter_right.def", "stop.def"):
            self.assertGreater(count.get(name, 0), 0, name)
        # Every start value (axe, maximum hit points, shield) is 10, so each crate costs need_gold x 10.
        prices = sum(number(values(c[0]), "object_need_gold") * 10 for c in CRATES)
        self.assertGreaterEqual(count["coin.def"] * number(values("coin.def"), "object_gold_value"), prices)

    def test_blockers_in_the_town_do_not_overlap(self):
        inside = [r for r in self.inside_walls() if self.collides[r["source"]]]
        found = boxes(inside, lambda r: True)
        for i, a in enumerate(found):
            for b in found[i + 1:]:
                if a[4] == b[4] == "water.def":
                    continue        # fringed tiles overlap their neighbours by design
                self.assertFalse(overlaps(a, b), (a, b))

    def test_rune_road_ends_at_a_stop_with_nothing_blocking_beside_it(self):
        road = boxes(self.records, lambda r: r["source"] == "transporter_right.def")
        stops = boxes(self.records, lambda r: r["source"] == "stop.def")
        self.assertTrue(road)
        for slab in road:
            ahead = [s for s in stops if s[1] == slab[1] and s[0] > slab[0]]
            self.assertTrue(ahead, slab)
            end = min(s[2] for s in ahead)
            # The rider overlaps the road's row and one beside it; only a #WALL there is met first.
            lane = (slab[0], slab[1] - 63, end, slab[3] + 63)
            blockers = boxes(self.records, lambda r: self.collides[r["source"]] and r["source"] not in
                             ("wall.def", "transporter_right.def", "stop.def"))
            for b in blockers:
                self.assertFalse(overlaps(lane, b), (slab, b))

    def test_engine_loads_the_first_view_completely(self):
        """The engine builds the picture, price tag, health bar and frame paths itself: a main picture it
        cannot load shows the magenta placeholder, the others are silently left out."""
        with tempfile.TemporaryDirectory() as home:
            shot, dump = os.path.join(home, "town.png"), os.path.join(home, "town.json")
            env = dict(os.environ, HOME=home, XDG_DATA_HOME=home)    # no saved copy of the town
            subprocess.run([datafiles.velmoor_binary(), "--headless", "--data", os.path.dirname(DATA), "--world",
                            "town.worldmap", "--frames", "5", "--screenshot", shot, "--dump", dump], check=True,
                           env=env, capture_output=True, timeout=120)
            picture = read_png(shot)
            with open(dump, encoding="utf-8") as f:
                objects = json.load(f)["objects"]
        magenta = sum(1 for i in range(0, len(picture.data), 4)
                      if tuple(picture.data[i:i + 3]) == (255, 0, 255))
        self.assertEqual(magenta, 0)
        defined = {}
        for o in objects:
            if o["definition_loaded"] == 1:
                defined.setdefault(os.path.basename(o["source"]), o)
        # The first view holds the play objects this check is meant to cover.
        self.assertLessEqual({"coin.def", "crate_attack.def", "save_point.def", "spider.def", "player.def"},
                             set(defined))
        for name, o in defined.items():
            v = values(name)
            if v.get("object_health_bar_path"):
                # The flag follows the back picture alone, so the bar's own sprite is tested too.
                self.assertEqual(o["health_bar_loaded"], 1, name)
                self.assertNotEqual(o["health_bar_sprite"], 0, name)
            if v.get("object_use_price_tag"):
                self.assertEqual(o["price_tag_loaded"], 1, name)
            if v.get("object_is_anim") == "1":
                for folder in ("LEFT", "RIGHT", "UP", "DOWN", "DEFAULT"):
                    self.assertEqual(o["has_frames_" + folder.lower()], int(frames(name, folder)[1] > 0),
                                     f"{name} {folder}")

    def test_every_blocker_has_visible_stones(self):
        walls = {b[:2] for b in boxes(self.records, lambda r: r["source"] == "wall.def")}
        stones = {b[:2] for b in boxes(self.records, lambda r: r["source"] == "stone_wall.def")}
        self.assertEqual(walls, stones)

    def test_walls_close_the_town(self):
        # A gate in the wall closes its cell too: walking into it leads to another world.
        walls = {(b[0], b[1]) for b in boxes(self.records, lambda r: r["source"] == "wall.def"
                                             or is_portal(r["source"]))}
        xs, ys = sorted({x for x, _ in walls}), sorted({y for _, y in walls})
        for x in range(xs[0], xs[-1] + 1, 64):
            self.assertIn((x, ys[0]), walls)
            self.assertIn((x, ys[-1]), walls)
        for y in range(ys[0], ys[-1] + 1, 64):
            self.assertIn((xs[0], y), walls)
            self.assertIn((xs[-1], y), walls)


def settings_file(rel, table):
    """{key: value} of a settings file whose lines are each tested as a key of the engine's table and
    whose value is the line after a recognised key (player core file, interface and engine settings)."""
    lines = datafiles.text_lines(os.path.join(os.path.dirname(DATA), rel))
    keys = datafiles.key_tables()[table]
    out, i = {}, 0
    while i < len(lines):
        key = lines[i].strip(" ")
        i += 1
        if key in keys:
            out[key] = lines[i].strip(" ") if i < len(lines) else ""
            i += 1
    return out


_WORLDS = {}


def world(name):
    if name not in _WORLDS:
        _WORLDS[name] = datafiles.read_world(os.path.join(WORLDS, name))
    return _WORLDS[name]


def playing_worlds():
    """Every world in which the player walks (all but the title)."""
    return [w for w in world_files() if any(r["source"] == "player.def" for r in world(w)[1])]


def blocks(def_name):
    return values(def_name).get("object_collision") == "1"


def box(r, dx=0, dy=0):
    return (r["x"] - dx, r["y"] - dy, r["x"] + r["w"] + dx, r["y"] + r["h"] + dy, r["source"])


class PortalTest(unittest.TestCase):
    """Every door of every world is a row of the engine's link table and leads to one of our worlds; every
    world is reached from the title, and from every world the player gets back to the town."""

    @classmethod
    def setUpClass(cls):
        cls.links = datafiles.portal_links()
        cls.doors = {w: [(portal_number(r["source"]), r) for r in world(w)[1] if is_portal(r["source"])]
                     for w in world_files()}
        ini = datafiles.text_lines(os.path.join(DATA, "ini", "ini.ini"))
        cls.entry = ini[ini.index("ENTRYPOINT") + 1]
        cls.edges = world_links.graph({w: [n for n, _ in d] for w, d in cls.doors.items()}, cls.entry, cls.links)

    def destination(self, w, n):
        row = datafiles.find_portal_link(self.links, n, w)
        self.assertIsNotNone(row, f"{w}: portal {n} has no row in the link table")
        return row[2]

    def test_every_portal_has_its_row_and_leads_to_one_of_our_worlds(self):
        for w, doors in self.doors.items():
            for n, _ in doors:
                dest = self.destination(w, n)
                if dest:            # empty: back to the previous world
                    self.assertIn(dest, world_files(), f"{w} portal {n}")
        for src, dest, _ in world_links.other_links():
            self.assertIn(src, world_files())
            self.assertIn(self.entry if dest == "ENTRYPOINT" else dest, world_files())

    def test_every_world_is_reached_from_the_title_and_leads_back_to_the_town(self):
        reached = world_links.reachable(self.edges, "intro.worldmap")
        self.assertEqual(set(world_files()) - reached, world_links.UNLINKED)
        for w in reached & set(playing_worlds()):
            # No dead end: a world the player can enter but never leave would end the game there.
            self.assertIn(self.entry, world_links.reachable(self.edges, w), w)

    def test_doors_block_and_nothing_blocking_covers_them(self):
        # The first object a move runs into decides; a blocker over a door would keep it shut.
        for w, doors in self.doors.items():
            for n, r in doors:
                self.assertTrue(blocks(r["source"]), r["source"])
                for other in world(w)[1]:
                    if other is not r and blocks(other["source"]):
                        self.assertFalse(overlaps(box(r), box(other)), (w, n, other["source"]))


# Keys of a definition that name further definitions, created from it while a world runs.
NAMED_DEFINITIONS = ["object_alternative_gfx_ai"] + [f"object_alternative_random_gfx_ai{k}" for k in range(4)] + [
    f"object_child{k}_gfx_ai42" for k in range(5)] + ["object_weapon_create_paths_ai42"]


def named_definitions(def_name):
    v = values(def_name)
    return [v[k].strip() for k in NAMED_DEFINITIONS if v.get(k, "").strip()]


def internal_names_in(world_name):
    """Internal names of every object a world can hold: placed, or created from what is placed."""
    todo = list({r["source"] for r in world(world_name)[1]})
    seen = set(todo)
    while todo:
        for nxt in named_definitions(todo.pop()):
            if nxt not in seen and os.path.isfile(os.path.join(GFX, nxt)):
                seen.add(nxt)
                todo.append(nxt)
    return {values(d).get("object_internal_name", "") for d in seen}


class RuleTableTest(unittest.TestCase):
    def test_definitions_named_by_definitions_exist_beside_them(self):
        # They are opened next to the definition that names them; a missing one is silently not created.
        for name in definition_files():
            for nxt in named_definitions(name):
                self.assertEqual(os.path.basename(nxt), nxt, name)
                self.assertTrue(os.path.isfile(os.path.join(GFX, nxt)), f"{name}: {nxt}")

    def test_every_world_of_the_rule_table_shows_its_rules(self):
        with open(os.path.join(DATA, "README.md"), encoding="utf-8") as f:
            text = f.read()
        table = text[text.index("## Which world shows which rule"):]
        rows = re.findall(r"^\| (`#.*?) \|.*\| (`.*?) \|$", table, re.M)
        self.assertGreater(len(rows), 15)
        for names, worlds in rows:
            # Each world shows the row's rule, and each name of the row is at work in one of them.
            names = set(re.findall(r"`(#[A-Z0-9_]+)`", names))
            held = {w: internal_names_in(w) & names for w in re.findall(r"`([^`]+)`", worlds)}
            for w, found in held.items():
                self.assertTrue(found, f"{w} holds none of {sorted(names)}")
            self.assertEqual(set().union(*held.values()), names, worlds)

    def test_every_ai_kind_moves_something_in_the_worlds(self):
        placed = set()
        for w in world_files():
            todo = [r["source"] for r in world(w)[1]]
            while todo:
                d = todo.pop()
                if d not in placed:
                    placed.add(d)
                    todo += [n for n in named_definitions(d) if os.path.isfile(os.path.join(GFX, n))]
        kinds = datafiles.ai_kinds()
        self.assertEqual({values(d).get("object_use_ai") for d in placed} & kinds, kinds)


class PlayingWorldTest(unittest.TestCase):
    def test_player_starts_once_inside_the_scroll_box_free_and_away_from_doors(self):
        for w in playing_worlds():
            settings, records = world(w)
            players = [r for r in records if r["source"] == "player.def"]
            self.assertEqual(len(players), 1, w)
            p = players[0]
            self.assertEqual(p["layer"], build.PLAYER, w)
            sx, sy = p["x"] + settings["OFFSETX:"], p["y"] + settings["OFFSETY:"]
            self.assertTrue(build.SCROLL_LEFT < sx < build.SCROLL_RIGHT, (w, sx))
            self.assertTrue(build.SCROLL_TOP < sy < build.SCROLL_BOTTOM, (w, sy))
            # A whole cell between the start and any door: the first step must not leave the world.
            for r in records:
                if r is not p and blocks(r["source"]):
                    reach = build.T if is_portal(r["source"]) else 0
                    self.assertFalse(overlaps(box(p, reach, reach), box(r)), (w, r["source"], r["x"], r["y"]))

    def test_worlds_keep_their_state(self):
        # Leaving saves a world (bought crates, taken items stay so); the procedural step needs it too.
        for w in playing_worlds():
            self.assertEqual(world(w)[0]["MAP_USE_RESPAWN"], "YES", w)


class InventoryTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.core = settings_file(os.path.join("data", "ini", "player.ini"), "player_core")
        cls.items = [n for n in definition_files() if values(n).get("object_add_to_inventory") == "1"]

    def test_items_are_taken_named_and_pictured_on_the_banner(self):
        folder = os.path.join(os.path.dirname(DATA), self.core["PLAYER_CORE"])
        slot = (int(self.core["PLAYER_INVENTORY_RASTER_X"]), int(self.core["PLAYER_INVENTORY_RASTER_Y"]))
        self.assertTrue(self.items)
        for name in self.items:
            v = values(name)
            self.assertTrue(blocks(name), f"{name}: only a colliding object is touched")
            self.assertTrue(v.get("object_ingame_name", "").strip(), name)
            # The German game names it in German; the English name would stand among German words.
            german = v.get("object_ingame_name_de", "").strip()
            self.assertTrue(german, f"{name}: object_ingame_name_de")
            self.assertNotEqual(german, v["object_ingame_name"].strip(), name)
            self.assertGreaterEqual(number(v, "object_is_heal_potion"), 0, name)
            picture = os.path.join(folder, v.get("object_inventory_object_path", ""))
            self.assertTrue(os.path.isfile(picture), name)
            # The banner shows the picture at 80 %; it must fit its place in the raster.
            w, h = datafiles.png_size(picture)
            self.assertLessEqual((round(w * 0.8), round(h * 0.8)), slot, name)

    def test_a_healing_item_lies_in_the_worlds(self):
        placed = {r["source"] for w in playing_worlds() for r in world(w)[1]}
        healers = [n for n in self.items if number(values(n), "object_is_heal_potion") > 0]
        self.assertTrue(set(healers) & placed)

    def test_names_stand_over_their_own_pictures_and_never_reach_the_gold(self):
        # The banner's grid as the engine lays it out (pictures step by RASTER_X, names by
        # TEXT_OFFSET_X, and a line holds MAX_OBJECTS_PER_LINE + 1), for one to eight of the longest
        # item name of either language in the GUI font: each name starts at its own picture, ends
        # before the next name, stays on the banner, and the gold amount stands right of every name.
        core = self.core
        most = int(core["PLAYER_INVENTORY_MAX"])
        self.assertGreater(most, 0)
        self.assertEqual(core["PLAYER_INVENTORY_SHOW"], "1")
        config = settings_file(os.path.join("data", "ini", "ini.ini"), "configuration")
        width = text_width_function(config["GUI_FONT"], int(config["GUI_FONT_SIZE"]))
        longest = max(width(values(n)[key]) for n in self.items
                      for key in ("object_ingame_name", "object_ingame_name_de"))
        banner_w, banner_h = datafiles.png_size(os.path.join(GFX, "hud", core["PLAYER_INVENTORY_BANNER_GFX"]))
        raster_x, raster_y = int(core["PLAYER_INVENTORY_RASTER_X"]), int(core["PLAYER_INVENTORY_RASTER_Y"])
        per_line = int(core["PLAYER_INVENTORY_MAX_OBJECTS_PER_LINE"])
        text_step = round(float(core["PLAYER_INVENTORY_TEXT_OFFSET_X"]))
        item_x, item_y = float(core["PLAYER_INVENTORY_ITEM_X_OFFSET"]), float(core["PLAYER_INVENTORY_ITEM_Y_OFFSET"])
        text_y = float(core["PLAYER_INVENTORY_TEXT_OFFSET_Y"])
        gold_x = float(core["PLAYER_GOLD_TEXT_OFFSET_X"])
        picture = round(50 * 0.8)

        def places(n, x, y, step):
            """The engine's walk over the banner's places: step right, and one more than per_line to a line."""
            out, col, row = [], 0, 0
            for _ in range(n):
                out.append((x + col, y + row))
                col += step
                if col > per_line * step:
                    col, row = 0, row + raster_y
            return out

        for n in range(1, most + 1):
            pictures = places(n, item_x, item_y, raster_x)
            names = places(n, item_x, text_y, text_step)
            for k, ((px, py), (nx, ny)) in enumerate(zip(pictures, names)):
                self.assertEqual(px, nx, f"{n} items: name {k} stands over its own picture")
                self.assertLess(ny + 17, py, f"{n} items: name {k} above its picture")
                self.assertLessEqual(py + picture, banner_h, f"{n} items: picture {k} on the banner")
                self.assertLess(nx + longest, gold_x, f"{n} items: name {k} clear of the gold")
                if k + 1 < n and names[k + 1][1] == ny:
                    self.assertLess(nx + longest, names[k + 1][0], f"{n} items: name {k} ends before the next")
            self.assertLessEqual(max(x for x, _ in names) + longest, banner_w)



class OptionsScreenTest(unittest.TestCase):
    def test_the_engine_writes_the_controls_into_the_pictures_free_columns(self):
        # options_screen.def hands the engine the grid the picture leaves free: the same rows in the same
        # order as the labels drawn, at the picture's columns, and only names the engine knows.
        from ..pictures import options
        v = values("options_screen.def")
        self.assertEqual(v["object_controls_rows"], options.controls_rows())
        self.assertEqual(int(v["object_controls_keys_x"]), options.PANEL_X + options.COLUMNS[1])
        self.assertEqual(int(v["object_controls_buttons_x"]), options.PANEL_X + options.COLUMNS[2])
        self.assertEqual(int(v["object_controls_row_h"]), options.ROW_H)
        # The engine's text (the 14-pixel GUI font) stands on the picture's row, one pixel above the
        # top of its capitals.
        self.assertEqual(int(v["object_controls_y"]), options.PANEL_Y + options.row_top(0) - 1)
        with tempfile.TemporaryDirectory() as config:
            listing = subprocess.run([datafiles.velmoor_binary(), "--controls"], capture_output=True, text=True,
                                     check=True, env=dict(os.environ, XDG_CONFIG_HOME=config)).stdout
        controls = {line.split("=")[0].strip() for line in listing.splitlines() if "=" in line and line[0] != "#"}
        self.assertIn("attack", controls)
        known = controls | {"language", "sound_on", "controls_file"}
        for row in v["object_controls_rows"].split(";"):
            for item in row.replace(",", " ").split():
                self.assertIn(item, known, row)
        # Each value column ends before the next column or the panel's edge for the widest default.
        config = settings_file(os.path.join("data", "ini", "ini.ini"), "configuration")
        width = text_width_function(config["GUI_FONT"], int(config["GUI_FONT_SIZE"]))
        self.assertLess(options.COLUMNS[1] + width("F11, ALT+ENTER, RIGHT ALT+ENTER"), options.COLUMNS[2])
        self.assertLess(options.COLUMNS[1] + width("F11, ALT+EINGABE, ALT GR+EINGABE"), options.COLUMNS[2])
        self.assertLess(options.COLUMNS[2] + width("Steuerkreuz rechts"), options.PANEL_W)
        self.assertLess(options.COLUMNS[1] + width("keine: die Vorgaben"), options.HINT_X)

def text_width_function(face, size):
    """Pixel width of a text in the font fontconfig finds for face at size pixels: the sum of the
    glyphs' advances from the font file's own tables (cmap format 4 and hmtx)."""
    path = subprocess.run(["fc-match", "-f", "%{file}", face], capture_output=True, text=True, check=True).stdout
    with open(path, "rb") as f:
        data = f.read()
    tables = {}
    for i in range(struct.unpack(">H", data[4:6])[0]):
        tag, _, offset, _ = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
        tables[tag.decode("latin-1")] = offset
    units = struct.unpack(">H", data[tables["head"] + 18:tables["head"] + 20])[0]
    metrics = struct.unpack(">H", data[tables["hhea"] + 34:tables["hhea"] + 36])[0]
    advances = [struct.unpack(">H", data[tables["hmtx"] + 4 * i:tables["hmtx"] + 4 * i + 2])[0] for i in range(metrics)]
    cmap = tables["cmap"]
    for i in range(struct.unpack(">H", data[cmap + 2:cmap + 4])[0]):
        platform, _, offset = struct.unpack(">HHI", data[cmap + 4 + 8 * i:cmap + 12 + 8 * i])
        sub = cmap + offset
        if platform in (0, 3) and struct.unpack(">H", data[sub:sub + 2])[0] == 4:
            break
    count = struct.unpack(">H", data[sub + 6:sub + 8])[0] // 2
    at = sub + 14
    ends = struct.unpack(f">{count}H", data[at:at + 2 * count])
    starts = struct.unpack(f">{count}H", data[at + 2 + 2 * count:at + 2 + 4 * count])
    deltas = struct.unpack(f">{count}h", data[at + 2 + 4 * count:at + 2 + 6 * count])
    ranges_at = at + 2 + 6 * count
    range_offsets = struct.unpack(f">{count}H", data[ranges_at:ranges_at + 2 * count])

    def glyph(code):
        for k in range(count):
            if starts[k] <= code <= ends[k]:
                if range_offsets[k] == 0:
                    return (code + deltas[k]) & 0xFFFF
                a = ranges_at + 2 * k + range_offsets[k] + 2 * (code - starts[k])
                g = struct.unpack(">H", data[a:a + 2])[0]
                return (g + deltas[k]) & 0xFFFF if g else 0
        return 0

    return lambda text: sum(advances[min(glyph(ord(ch)), metrics - 1)] for ch in text) * size / units


class LanguageTwinTest(unittest.TestCase):
    def test_every_picture_with_words_has_its_german_twin_beside_it(self):
        twins = [rel for rel, _ in PICTURES if ".de." in rel]
        self.assertTrue(twins)
        for rel in twins:
            english = rel.replace(".de.", ".", 1)
            self.assertIn(english, [r for r, _ in PICTURES], rel)
            with open(os.path.join(DATA, english), "rb") as e, open(os.path.join(DATA, rel), "rb") as d:
                self.assertNotEqual(e.read(), d.read(), f"{rel} says the same as {english}")
            self.assertEqual(datafiles.png_size(os.path.join(DATA, english)),
                             datafiles.png_size(os.path.join(DATA, rel)), rel)

    def test_the_words_of_both_languages_fit_their_panels(self):
        for name, texts in pictures_words.WORDS.items():
            if not name.endswith("_banner"):
                continue
            for title, subtitle in texts:
                self.assertLessEqual(text_width(subtitle, 2), pictures_screens.BANNER_W - 24, subtitle)
                self.assertLessEqual(text_width(title, 4), pictures_screens.BANNER_W - 48, title)  # the smallest lettering


class QuestTest(unittest.TestCase):
    def test_quest_worlds_hold_exactly_their_points_in_objects_the_player_can_beat(self):
        quests = [w for w in world_files() if world(w)[0].get("MAP_USE_QUEST_SYSTEM") == 1]
        self.assertTrue(quests)
        for w in quests:
            settings, records = world(w)
            chapters = settings.get("QUESTBOOK_CHAPTERS", 0)
            self.assertGreater(chapters, 0, f"{w}: a total of 0 completes at the first object")
            points = 0
            for r in records:
                v = values(r["source"])
                worth = number(v, "object_add_to_quest")
                if worth > 0:
                    points += worth
                    self.assertEqual((v.get("object_is_enemy"), v.get("object_collision")), ("1", "1"), r["source"])
            self.assertEqual(points, chapters, w)

    def test_quest_marker_and_bars_exist(self):
        ui = settings_file(os.path.join("data", "ini", "interface.ini"), "interface")
        root = os.path.dirname(DATA)
        self.assertTrue(os.path.isfile(os.path.join(root, ui["INTERFACE_GFX_PATH"], ui["QUEST_OBJECT"])))
        core = settings_file(os.path.join("data", "ini", "player.ini"), "player_core")
        for key in ("PLAYER_QUEST_BAR", "PLAYER_QUEST_BAR_BACK"):
            self.assertTrue(os.path.isfile(os.path.join(root, core["PLAYER_CORE"], core[key])), key)


class ProceduralTest(unittest.TestCase):
    """Tufts that may grow something when a world is first entered: what grows exists, and nothing that
    blocks can grow on a path, a door or the player's start."""

    @classmethod
    def setUpClass(cls):
        cls.sources = {n: datafiles.procedural_values(os.path.join(GFX, n)) for n in definition_files()}
        cls.sources = {n: v for n, v in cls.sources.items() if v}

    def candidates(self, name):
        v = self.sources[name]
        top = datafiles.parse_int(v.get("object_procedural_new_random_object_max", "0"))
        return [v.get(f"object_procedural_new_object_{k}", "") for k in range(top + 1)]

    def test_candidates_exist_directly_in_the_graphics_folder(self):
        self.assertTrue(self.sources)
        for name, v in self.sources.items():
            self.assertGreaterEqual(datafiles.parse_int(v.get("object_procedural_new_object_random_seed", "0")), 1,
                                    f"{name}: a range of 0 never generates")
            top = datafiles.parse_int(v.get("object_procedural_new_random_object_max", "0"))
            self.assertTrue(0 <= top <= 9, name)
            for slot in self.candidates(name):
                # A snapshot keeps only the file name, so a candidate must lie in GRAPHIC_PATH itself.
                self.assertEqual(os.path.basename(slot), slot, name)
                self.assertTrue(os.path.isfile(os.path.join(GFX, slot)), f"{name}: {slot!r}")

    def test_extender_is_on_for_worlds_with_tufts(self):
        ini = settings_file(os.path.join("data", "ini", "ini.ini"), "configuration")
        placed = {r["source"] for w in world_files() for r in world(w)[1]}
        self.assertTrue(placed & set(self.sources))
        self.assertEqual(ini.get("USE_MAP_EXTENDER"), "1")

    def test_nothing_that_blocks_grows_in_the_way(self):
        for w in playing_worlds():
            records = world(w)[1]
            keep_free = [box(r) for r in records if r["source"] in ("path.def", "player.def")
                         or is_portal(r["source"])]
            keep_free = [(b[0] + 8, b[1] + 8, b[2] - 8, b[3] - 8, b[4]) if b[4] == "path.def" else b
                         for b in keep_free]
            for r in records:
                if r["source"] not in self.sources:
                    continue
                for slot in self.candidates(r["source"]):
                    if not blocks(slot):
                        continue
                    cw, ch = datafiles.png_size(datafiles.definition_picture(GFX, slot))
                    grown = (r["x"], r["y"], r["x"] + cw, r["y"] + ch)
                    for b in keep_free:
                        self.assertFalse(overlaps(grown, b), (w, r["x"], r["y"], slot, b[4]))


class EngineViewTest(unittest.TestCase):
    def test_every_world_loads_its_first_view_and_quest(self):
        """Every picture of the first view loads (no magenta placeholder) and the quest counters are set."""
        for name in world_files():
            with self.subTest(world=name), tempfile.TemporaryDirectory() as home:
                shot, dump = os.path.join(home, "v.png"), os.path.join(home, "v.json")
                env = dict(os.environ, HOME=home, XDG_DATA_HOME=home)
                subprocess.run([datafiles.velmoor_binary(), "--headless", "--data", os.path.dirname(DATA),
                                "--world", name, "--frames", "5", "--screenshot", shot, "--dump", dump],
                               check=True, env=env, capture_output=True, timeout=120)
                picture = read_png(shot)
                with open(dump, encoding="utf-8") as f:
                    state = json.load(f)
                magenta = sum(1 for i in range(0, len(picture.data), 4)
                              if tuple(picture.data[i:i + 3]) == (255, 0, 255))
                self.assertEqual(magenta, 0)
                self.assertEqual(state["current_world"], name)
                chapters = world(name)[0].get("QUESTBOOK_CHAPTERS", 0)
                self.assertEqual((state["quests"]["quest_system_active"], state["quests"]["quests_total"]),
                                 (int(chapters > 0), chapters))


def run_engine(world_name, frames, script=""):
    """Runs the engine headless on the demo data from a fresh data directory; returns the state dump."""
    with tempfile.TemporaryDirectory() as home:
        dump, inputs = os.path.join(home, "s.json"), os.path.join(home, "in.txt")
        with open(inputs, "w", encoding="utf-8") as f:
            f.write(script)
        env = dict(os.environ, HOME=home, XDG_DATA_HOME=home)
        subprocess.run([datafiles.velmoor_binary(), "--headless", "--data", os.path.dirname(DATA), "--world",
                        world_name, "--frames", str(frames), "--input", inputs, "--dump", dump], check=True,
                       env=env, capture_output=True, timeout=120)
        with open(dump, encoding="utf-8") as f:
            return json.load(f)


class WalkToTheDoorTest(unittest.TestCase):
    """From its start the player walks straight into the world's way back: the engine's contact test
    meets the door (and, where the portal rule runs, the world changes)."""

    WALKS = [  # world, key held from pass 2, passes, the door met
        ("town.worldmap", "UP", 170, 0),
        ("in_town_town.worldmap", "DOWN", 90, 0),
        ("0.worldmap", "UP", 90, 9),
        ("attack_up_house.worldmap", "DOWN", 60, 0),
        ("def_house.worldmap", "DOWN", 60, 0),
        ("def_house.worldmap", "UP", 90, 1),
        ("swamp_house.worldmap", "DOWN", 60, 0),
        ("swamp_house_fight_win.worldmap", "DOWN", 60, 0),
        ("dark_temple.worldmap", "DOWN", 90, 0),
        ("1.worldmap", "DOWN", 90, 9),
    ]

    def test_walks(self):
        for name, key, frames, portal in self.WALKS:
            with self.subTest(world=name, key=key):
                state = run_engine(name, frames, f"2 key {key} down\n")
                if state["current_world"] == name:
                    self.assertEqual(state["frame"]["hit_name"], f"#DUNGEON_PORTAL{portal}")


SOUND = os.path.join(DATA, "sound")
PLAYER_SOUND_KEYS = ("PLAYER_SOUND_ON_DEATH", "PLAYER_SOUND_ON_LEVEL_UP", "PLAYER_SOUND_ON_FOUND_ALL_GEMS",
                     "PLAYER_SOUND_ON_FIGHT", "PLAYER_SOUND_ON_SHIELD_CHARGE", "PLAYER_SOUND_ON_WIN",
                     "PLAYER_INVENTORY_PICK_UP_SOUND", "PLAYER_SHIELD_SOUND", "PLAYER_AXE_HIT_ENEMY_SOUND",
                     "PLAYER_HIT_BY_ENEMY_SOUND")
DEFINITION_SOUND_KEYS = ("object_sound_path", "object_create_child_sound", "object_sound_on_random_path",
                         "object_sound_on_move_path", "object_sound_on_remove_path",
                         "object_sound_on_collision_path", "object_sound_on_rotate_path",
                         "object_sound_on_create_path")


INI_SOUND_KEYS = ("GAME_PAUSE_SONG", "TEXT_WINDOW_POP_UP_SND")


def ini_pairs():
    ini = datafiles.text_lines(os.path.join(DATA, "ini", "ini.ini"))
    return list(zip(ini[0::2], ini[1::2]))


def named_sounds():
    """(where, file below SOUNDPATH) of every sound the demo data names, read the way the engine reads it."""
    pairs = ini_pairs()
    out = [("ini.ini " + key, dict(pairs).get(key, "")) for key in INI_SOUND_KEYS]
    core = dict(pairs)["PLAYER_SFX_INI"]
    lines = datafiles.text_lines(os.path.join(os.path.dirname(DATA), core))
    player = {lines[i]: lines[i + 1].strip(" ") for i in range(len(lines) - 1) if lines[i] in PLAYER_SOUND_KEYS}
    out += [(core + " " + key, player.get(key, "")) for key in PLAYER_SOUND_KEYS]
    for name in world_files():
        song = world(name)[0].get("WORLD_GLOBAL_SOUND", "")
        out.append((name, re.split(r"[/\\]", song)[-1]))  # the engine takes the file part only
    for name in definition_files():
        for key, value in datafiles.read_definition(os.path.join(GFX, name)):
            if key in DEFINITION_SOUND_KEYS:
                out.append((f"{name} {key}", value))
    return out


class SoundTest(unittest.TestCase):
    def test_every_named_sound_is_an_ogg_file_and_every_file_is_named(self):
        keys = [k for k, _ in ini_pairs()]
        for key in INI_SOUND_KEYS:  # joined to SOUNDPATH as it stands when their line is read
            self.assertLess(keys.index("SOUNDPATH"), keys.index(key), key)
        named = named_sounds()
        for where, file in named:
            path = os.path.join(SOUND, file)
            self.assertTrue(file and os.path.isfile(path), f"{where}: {file!r}")
            with open(path, "rb") as f:
                self.assertEqual(f.read(4), b"OggS", where)
        files = {os.path.relpath(os.path.join(d, f), SOUND).replace(os.sep, "/")
                 for d, _, fs in os.walk(SOUND) for f in fs if f.endswith(".ogg")}
        self.assertEqual(files - {file for _, file in named}, set(), "sound files nothing plays")

    def test_the_engine_decodes_every_sound_of_the_first_views(self):
        """Headless runs load the start-up sounds, each world's song and the sounds of the objects in view:
        every handle is set, and no file the engine cannot find or decode is reported on stderr."""
        for name in world_files():
            with self.subTest(world=name), tempfile.TemporaryDirectory() as home:
                env = dict(os.environ, HOME=home, XDG_DATA_HOME=home)
                dump = os.path.join(home, "s.json")
                run = subprocess.run([datafiles.velmoor_binary(), "--headless", "--data", os.path.dirname(DATA),
                                      "--world", name, "--frames", "3", "--dump", dump],
                                     check=True, env=env, capture_output=True, timeout=120, text=True)
                self.assertNotRegex(run.stderr, r"sound .*(does not exist|cannot be read|neither Ogg nor WAV)")
                with open(dump, encoding="utf-8") as f:
                    state = json.load(f)
                handles = {"world_song": state["world"]["switches"]["world_song"],
                           "game_pause_song_sound": state["settings"]["game_pause_song_sound"],
                           "text_window_pop_up_snd": state["settings"]["text_window_pop_up_snd"]}
                handles.update({k.lower(): state["player_core"][k.lower()] for k in PLAYER_SOUND_KEYS})
                self.assertEqual([k for k, v in handles.items() if not v], [])

class GuardTest(unittest.TestCase):
    """The gates on the way east cannot be walked past: a spider mother sits on the only cell from which the
    player can step into each, so she has to be beaten first."""

    GUARDED = [("dungeon_0_2.worldmap", "iron_gate.def"), ("fen_road.worldmap", "swamp_gate_4.def")]

    @staticmethod
    def reached(records, start, mothers_block):
        """Cells (64-pixel grid) the player reaches from start: a cell is closed when a blocking thing that stays
        put covers its middle (walls, water, trees; mothers when mothers_block); things that move or are taken
        or torn on contact leave it open."""
        closed = set()
        for r in records:
            v = values(r["source"])
            if not blocks(r["source"]) or is_portal(r["source"]) or r["source"] == "player.def":
                continue
            mother = v.get("object_internal_name", "").startswith("#SPIDER_MOTHER")
            if (v.get("object_is_enemy") == "1" and not mother) or (mother and not mothers_block):
                continue
            if v.get("object_internal_name") in ("#TRIGGER", "#COIN", "#GATE_CAVE"):
                continue
            closed |= cells(r["x"] + 8, r["y"] + 8, r["x"] + r["w"] - 8, r["y"] + r["h"] - 8)
        seen, todo = {start}, [start]
        while todo:
            cx, cy = todo.pop()
            for n in ((cx + 1, cy), (cx - 1, cy), (cx, cy + 1), (cx, cy - 1)):
                if n not in seen and n not in closed and 0 <= n[0] < 200 and 0 <= n[1] < 200:
                    seen.add(n)
                    todo.append(n)
        return seen

    def test_a_mother_sits_before_each_gate(self):
        T = build.T
        for name, gate in self.GUARDED:
            with self.subTest(world=name):
                records = world(name)[1]
                door = [r for r in records if r["source"] == gate]
                self.assertEqual(len(door), 1)
                gx, gy = door[0]["x"] // T, door[0]["y"] // T
                before = {(gx + 1, gy), (gx - 1, gy), (gx, gy + 1), (gx, gy - 1)}
                p = [r for r in records if r["source"] == "player.def"][0]
                start = ((p["x"] + p["w"] // 2) // T, (p["y"] + p["h"] // 2) // T)
                self.assertTrue(before & self.reached(records, start, mothers_block=False), "the gate is reached")
                self.assertFalse(before & self.reached(records, start, mothers_block=True), "the mother guards it")


class MechanismTest(unittest.TestCase):
    """Played from the start, the journey's devices do what the worlds are built for."""

    RUNS = [  # world, input script, passes, {definition: (is_active, collision) of every such object, or a set
            # of them}
        # DOWN past the wall, RIGHT towards the lever with X: the axe works the lever, the gate opens.
        ("dungeon_0_2.worldmap", "2 key DOWN down\n82 key DOWN up\n86 key RIGHT down\n156 key X down\n"
         "160 key X up\n161 key RIGHT up\n", 200,
         {"iron_gate.def": (0, 1), "lever.def": (0, 0), "lever_pulled.def": (1, 1)}),
        # UP and RIGHT into the axe chest: it is emptied (the power-up taken) and its key moves the switch.
        ("dungeon_0_2_01.worldmap", "2 key UP down\n30 key UP up\n32 key RIGHT down\n90 key RIGHT up\n", 130,
         {"chest_attack_key.def": (1, 0), "loot_switch.def": (1, 0)}),
        # Standing in the hall of fire: the braziers' flames hatch eggs in their lines (the hatched egg
        # inactive, the open one left), and burn some of the young spiders that come out.
        ("temple_fire.worldmap", "", 300,
         {"temple_egg.def": {(0, 1), (1, 0)}, "temple_egg_open.def": {(1, 0)},
          "temple_spider_young.def": {(1, 1), (0, 0)}}),
    ]

    def test_devices(self):
        for name, script, frames, want in self.RUNS:
            with self.subTest(world=name):
                state = run_engine(name, frames, script)
                self.assertEqual(state["current_world"], name)
                got = {}
                for o in state["objects"]:
                    src = os.path.basename(o["source"])
                    if src in want:
                        got.setdefault(src, set()).add((o["is_active"], o["collision"]))
                self.assertEqual(got, {d: a if isinstance(a, set) else {a} for d, a in want.items()})


NPC = os.path.join(DATA, "npc")


def talkers(world_name):
    """(record, NPC name, text path) of every object of a world that opens a text when touched."""
    out = []
    for r in world(world_name)[1]:
        v = values(r["source"])
        if v.get("object_NPC_show_text_on_collision") == "1":
            out.append((r, v.get("object_NPC_internal_name", ""), v.get("object_NPC_text_path", "")))
    return out


def cells(x0, y0, x1, y1):
    """The 64-pixel cells a box covers (the generators align every world's grid to the map's origin)."""
    T = build.T
    return {(cx, cy) for cx in range(x0 // T, (x1 - 1) // T + 1) for cy in range(y0 // T, (y1 - 1) // T + 1)}


class NpcTest(unittest.TestCase):
    """Villagers and hint signs: each speaks every variant in English and German within the window's
    limits, every text file belongs to one of them, and none stands where the ways between doors run."""

    def test_every_talker_has_all_its_texts_and_every_text_its_talker(self):
        alternatives = int(dict(ini_pairs())["NPC_TEXT_MAXIMUM_ALTERNATIVE"])
        config = settings_file(os.path.join("data", "ini", "ini.ini"), "configuration")
        # the window writes each line from x 10 in the NPC font, and cuts it at the screen's right edge
        width = text_width_function(config["NPC_FONT"], int(config["NPC_FONT_SIZE"]))
        wanted = set()
        for w in world_files():
            for r, name, path in talkers(w):
                self.assertTrue(name and path, (w, r["source"]))
                for k in range(alternatives + 1):
                    english = f"{w}.{name}.{path}{k}"
                    wanted |= {english, english + ".de"}
                    texts = {}
                    for file in (english, english + ".de"):
                        self.assertTrue(os.path.isfile(os.path.join(NPC, file)), f"{r['source']}: {file} is missing")
                        with open(os.path.join(NPC, file), "rb") as f:
                            raw = f.read()
                        text = raw.decode("utf-8")              # invalid UTF-8 would show as replacement marks
                        lines = [line for line in text.split("\r\n") if line]   # the engine drops empty lines
                        self.assertTrue(lines, file)
                        self.assertLessEqual(len(lines), 29, file)  # the window's lines, besides the closing [B]
                        for line in lines:
                            self.assertLessEqual(len(line.encode("utf-8")), 256, file)
                            self.assertLessEqual(10 + width(line), build.VIEW_W, f"{file}: the line runs past the window: {line}")
                            self.assertFalse(any(ord(c) < 32 for c in line), f"{file}: control character or lone LF")
                        texts[file] = lines
                    self.assertNotEqual(texts[english], texts[english + ".de"], f"{english}: not translated")
        # A file no one reads is a misspelt world or NPC name: the engine would fall back without a word.
        self.assertEqual(set(os.listdir(NPC)) - wanted, set(), "texts no villager or sign reads")

    def test_talkers_stand_off_the_start_and_the_doors(self):
        # The player's first steps and the ways into and out of doors stay free, so walking (or the
        # playthrough recorder) never bumps into a text window there.
        for w in playing_worlds():
            records = world(w)[1]
            p = [r for r in records if r["source"] == "player.def"][0]
            sx, sy = p["x"] // build.T, p["y"] // build.T       # the start cell: the player's top
            near_start = {(sx + i, sy + j) for i in (-1, 0, 1) for j in (-1, 0, 1)}
            near_doors = set()
            for r in records:
                if is_portal(r["source"]):
                    for cx, cy in cells(*box(r)[:4]):
                        near_doors |= {(cx, cy), (cx - 1, cy), (cx + 1, cy), (cx, cy - 1), (cx, cy + 1)}
            for r, name, _ in talkers(w):
                here = cells(*box(r)[:4])
                self.assertEqual(len(here), 1, f"{w} {name}: stands across cells")
                self.assertFalse(here & near_start, f"{w} {name} at {sorted(here)}: by the start")
                self.assertFalse(here & near_doors, f"{w} {name} at {sorted(here)}: in or before a door")


class GeneratedFilesTest(unittest.TestCase):
    """The committed worlds and world pictures are exactly what the generators write now."""

    def test_worlds_are_up_to_date(self):
        for name, make in all_worlds():  # with the songs the generator writes in
            with open(os.path.join(WORLDS, name), "rb") as f:
                self.assertEqual(f.read(), make(GFX).encode("utf-8"), name)

    def test_world_pictures_are_up_to_date(self):
        with tempfile.TemporaryDirectory() as tmp:
            for rel, make in (pictures_world.pictures() + pictures_play.pictures() + pictures_houses.pictures()
                              + pictures_dungeon.pictures() + pictures_swamp.pictures() + pictures_npcs.pictures()):
                path = os.path.join(tmp, "p.png")
                make().save(path)
                with open(path, "rb") as a, open(os.path.join(DATA, rel), "rb") as b:
                    self.assertEqual(a.read(), b.read(), rel)


if __name__ == "__main__":
    unittest.main()
