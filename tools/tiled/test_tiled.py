"""Worlds through the real Tiled (offscreen): the demo's worlds open and save unchanged, maps drawn in Tiled become
worlds that play, and the tileset and key tables beside the extension are what their commands write now."""

import concurrent.futures
import json
import os
import shutil
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ET

from .. import datafiles
from . import DEMO_TILED, KEYS_FILE, TILESET_NAME, Tiled
from .keys import keys_text
from .tileset import NEXT_ID, tileset_text

DATA = os.path.join(datafiles.ROOT, "data")
WORLDS = os.path.join(DATA, "worlds")
TILESET = os.path.join(DEMO_TILED, TILESET_NAME)
REMADE = "attack_up_house"  # the demo world drawn in Tiled (data/tiled/attack_up_house.tmx)


def demo_worlds():
    return sorted(f for f in os.listdir(WORLDS) if f.endswith(".worldmap"))


def parallel(work, items):
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        return list(pool.map(work, items))


def tile_ids():
    """{definition: tile id} of the committed tileset."""
    return {t.get("type"): int(t.get("id")) for t in ET.parse(TILESET).getroot().iter("tile")}


def data_tree(folder):
    """A data tree of the demo's definitions, pictures, sounds and texts with a worlds folder of its own."""
    os.makedirs(os.path.join(folder, "data", "worlds"))
    os.makedirs(os.path.join(folder, "data", "tiled"))
    os.makedirs(os.path.join(folder, "data", "LOG"))
    for part in ("ini", "gfx", "sound", "npc"):
        os.symlink(os.path.join(DATA, part), os.path.join(folder, "data", part))
    shutil.copy(TILESET, os.path.join(folder, "data", "tiled", TILESET_NAME))
    return folder


def play(tree, world, frames=2, script=None):
    """The state dump after a headless run of world in the data tree (saves kept inside the tree), with what the
    run printed on stderr under "stderr"."""
    dump = os.path.join(tree, f"{world}.{frames}.json")
    args = [datafiles.velmoor_binary(), "--data", tree, "--headless", "--frames", str(frames), "--world", world,
            "--dump", dump]
    if script:
        path = os.path.join(tree, "input.txt")
        with open(path, "w") as f:
            f.write(script)
        args += ["--input", path]
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(tree, "saves"), SDL_AUDIODRIVER="dummy")
    run = subprocess.run(args, env=env, capture_output=True, text=True, timeout=60)
    if run.returncode != 0:
        raise AssertionError(f"{' '.join(args)}: exit code {run.returncode}\n{run.stderr}")
    with open(dump) as f:
        state = json.load(f)
    state["stderr"] = run.stderr
    return state


def records(dump):
    return [(o["source"], o["x"], o["y"], o["layer"], o["w"], o["h"], o["full_screen"]) for o in dump["objects"]]


def what_matters(dump):
    """The parts of a dump that a world file decides: every record, the world's switches and offsets, the quest
    counters, the view size and whether the load found problems."""
    return {"objects": dump["objects"], "world": dump["world"], "quests": dump["quests"],
            "offsets": (dump["offset_x"], dump["offset_y"]), "game_state": dump["game_state"],
            "errors": dump["error_count"], "view": (dump["run"]["engine_internal_screen_w"],
                                                    dump["run"]["engine_internal_screen_h"])}


class TiledTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tiled = Tiled()
        cls.tmp = tempfile.TemporaryDirectory(prefix="velmoor-tiled-test-")

    @classmethod
    def tearDownClass(cls):
        cls.tiled.close()
        cls.tmp.cleanup()

    def export(self, fmt, source, target):
        done = self.tiled.export_map(fmt, source, target)
        self.assertEqual(done.returncode, 0, f"{source} -> {target}: {done.stderr}")

    def folder(self, name):
        path = os.path.join(self.tmp.name, name)
        os.makedirs(path)
        return path


class DemoWorldsTest(TiledTest):
    """Every demo world opens as the engine reads it and saves byte for byte as it was."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        # The TMX files lie in a data tree of their own, where the extension finds the palette.
        cls.tree = data_tree(os.path.join(cls.tmp.name, "tree"))
        tiled_dir = os.path.join(cls.tree, "data", "tiled")

        def convert(name):
            base = os.path.splitext(name)[0]
            tmx = os.path.join(tiled_dir, base + ".tmx")
            results = []
            for fmt, source, target in (("tmx", os.path.join(WORLDS, name), tmx),
                                        ("velmoor", tmx, os.path.join(cls.tmp.name, base + ".via-tmx.worldmap")),
                                        ("velmoor", os.path.join(WORLDS, name), os.path.join(cls.tmp.name, base + ".direct.worldmap"))):
                done = cls.tiled.export_map(fmt, source, target)
                results.append((target, done.returncode, done.stderr))
            return name, results

        cls.converted = dict(parallel(convert, demo_worlds()))

    def test_saving_an_opened_world_writes_it_byte_for_byte(self):
        self.assertEqual(len(self.converted), len(demo_worlds()))
        for name, results in self.converted.items():
            for target, code, stderr in results:
                self.assertEqual(code, 0, f"{name} -> {target}: {stderr}")
            with open(os.path.join(WORLDS, name), "rb") as f:
                original = f.read()
            for target, _, _ in results[1:]:
                with open(target, "rb") as f:
                    self.assertEqual(f.read(), original, f"{name}: {os.path.basename(target)} differs")

    def test_an_opened_world_shows_every_record_on_its_layer(self):
        ids = {i: d for d, i in tile_ids().items()}
        for name in demo_worlds():
            settings, wanted = datafiles.read_world(os.path.join(WORLDS, name))
            root = ET.parse(os.path.join(self.tree, "data", "tiled", os.path.splitext(name)[0] + ".tmx")).getroot()
            tileset = root.find("tileset")
            here = os.path.join(self.tree, "data", "tiled")
            self.assertEqual(os.path.realpath(os.path.join(here, tileset.get("source"))), os.path.realpath(TILESET),
                             f"{name}: the palette is not referred to")
            first = int(tileset.get("firstgid"))
            layers = [int(g.get("name")) for g in root.iter("objectgroup")]
            self.assertEqual(layers, sorted({r["layer"] for r in wanted}), f"{name}: one layer per value, in order")
            shown = []
            for group in root.iter("objectgroup"):
                self.assertEqual(group.get("draworder"), "index", name)
                for o in group.iter("object"):
                    x, y, w, h = (int(float(o.get(a))) for a in ("x", "y", "width", "height"))
                    self.assertIsNotNone(o.get("gid"), f"{name}: {o.get('type')} shows no picture")
                    self.assertEqual(ids[int(o.get("gid")) - first], o.get("type"), f"{name}: picture of another definition")
                    full = {p.get("name"): p.get("value") for p in o.iter("property")}.get("FULLSCREEN:")
                    # A tile object stands on its bottom-left corner.
                    shown.append({"source": o.get("type"), "x": x, "y": y - h, "layer": int(group.get("name")), "w": w,
                                  "h": h, "full_screen": 1 if full and int(full) > 0 else 0})
            by_layer = sorted(wanted, key=lambda r: r["layer"])
            self.assertEqual(shown, by_layer, name)
            properties = {p.get("name"): p.get("value") for p in root.find("properties").iter("property")}
            for key in ("WORLD_GLOBAL_SOUND", "OFFSETX:", "OFFSETY:", "MAP_CAN_PAUSE", "MAP_USE_RESPAWN", "MAP_FIGHT",
                        "MAP_USE_QUEST_SYSTEM", "QUESTBOOK_CHAPTERS", "WORLD_VIEW_W", "WORLD_VIEW_H"):
                self.assertEqual(properties.get(key), str(settings[key]), f"{name}: {key}")


class HandWrittenWorldTest(TiledTest):
    """A world that does not follow the engine writer's layout comes back with the same records and switches."""

    WORLD = "\n".join([
        "A garden written by hand, LF line ends", "MAP OBJECTS: ", "99", "WORLD_VIEW_W", "800.6",
        "WORLD_START:",
        "OBJECT_X:", "99",                               # no record yet: the engine skips it
        "MAP_CAN_PAUSE", "NO", "a note among the keys", "OFFSETX:", "$20",
        "NEXTELEMENT:", "OBJECTSOURCE:", "meadow.def", "OBJECT_X:", "\t%101", "OBJECT_Y:", "-0", "OBJECTLAYER:", "200",
        "NEXTELEMENT:", "OBJECTSOURCE:", "spider.def", "OBJECTLAYER:", "10", "OBJECT_X:", "80", "OBJECT_Y:", "300",
        "MAP_CAN_PAUSE", "YES",                          # stays NO: only NO sets the switch
        "a stray line",
        "NEXTELEMENT:", "OBJECTSOURCE:", "title_screen.def", "OBJECTLAYER:", "60", "FULLSCREEN:", "1", "FULLSCREEN:", "0",
        "NEXTELEMENT:", "OBJECTSOURCE:", "coin.def", "OBJECT_X:", "360", "OBJECT_Y:", "120", "OBJECTLAYER:", "10",
        "OBJECT_W:", "32", "OBJECT_H:", "32",
        "NEXTELEMENT:", "OBJECT_X:", "7",                # a record without a definition
        "QUESTBOOK_CHAPTERS", "2", "OBJECTLAYER:", "-3",  # still the last record's layer
    ]) + "\n"

    def test_records_and_switches_survive_tmx(self):
        original = data_tree(self.folder("original"))
        saved = data_tree(self.folder("saved"))
        source = os.path.join(original, "data", "worlds", "garden.worldmap")
        with open(source, "w") as f:
            f.write(self.WORLD)
        tmx = os.path.join(saved, "data", "tiled", "garden.tmx")
        self.export("tmx", source, tmx)
        self.export("velmoor", tmx, os.path.join(saved, "data", "worlds", "garden.worldmap"))
        a, b = play(original, "garden.worldmap"), play(saved, "garden.worldmap")
        self.assertEqual(what_matters(b), what_matters(a))
        # Saved sorted by layer as the engine's writer sorts, stable within a layer.
        written = os.path.join(saved, "data", "worlds", "garden.worldmap")
        self.assertEqual([(r["source"], r["x"], r["layer"]) for r in datafiles.read_world(written)[1]],
                         [("meadow.def", 5, -56), ("", 7, -3), ("spider.def", 80, 10), ("coin.def", 360, 10),
                          ("title_screen.def", 0, 60)])
        with open(written, "rb") as f:
            text = f.read()
        self.assertNotIn(b"\n", text.replace(b"\r\n", b""), "every line ends with CR LF")
        self.assertIn(b"a note among the keys\r\n", text)


# A map drawn in Tiled: a painted floor of grass with a path picture larger than a cell (tile layer) under a coin,
# a sign and the player (object layers).
DRAWN = """<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" renderorder="right-down" width="4" height="3"
     tilewidth="64" tileheight="64" infinite="0" nextlayerid="4" nextobjectid="4">
 <properties>
  <property name="OFFSETX:" value="384"/>
  <property name="OFFSETY:" value="104"/>
  <property name="MAP_USE_RESPAWN" value="NO"/>
 </properties>
 <tileset firstgid="1" source="velmoor.tsx"/>
 <layer id="1" name="0 ground" width="4" height="3">
  <data encoding="csv">{grass},{grass},{grass},{grass},{grass},{grass},{grass},{path},0,{grass},{grass},{grass}</data>
 </layer>
 <objectgroup id="2" name="10 things" draworder="index">
  <object id="1" gid="{coin}" x="{coin_x}" y="152" width="32" height="32"/>
  <object id="2" type="npc_sign.def" x="8" y="136" width="48" height="48"/>
 </objectgroup>
 <objectgroup id="3" name="20 player" offsetx="0" offsety="0">
  <object id="3" gid="{player}" x="72" y="128" width="48" height="64"/>
 </objectgroup>
</map>
"""


def drawn_map(coin_x=200, **cells):
    first = {d: i + 1 for d, i in tile_ids().items()}
    gids = dict(grass=first["grass_0.def"], path=first["path.def"], coin=first["coin.def"], player=first["player.def"])
    gids.update({k: first[v] for k, v in cells.items()})
    return DRAWN.format(coin_x=coin_x, **gids)


class DrawnInTiledTest(TiledTest):
    def world_from(self, tmx_text, name="garden", folder=None):
        tree = data_tree(self.folder(folder or name))
        tmx = os.path.join(tree, "data", "tiled", name + ".tmx")
        with open(tmx, "w") as f:
            f.write(tmx_text)
        self.export("velmoor", tmx, os.path.join(tree, "data", "worlds", name + ".worldmap"))
        return tree

    def test_a_map_drawn_in_tiled_plays(self):
        tree = self.world_from(drawn_map())
        start = play(tree, "garden.worldmap")
        # Each painted tile is its definition at its cell, row by row; objects follow, layer by layer.
        floor = [("data/gfx/grass_0.def", x * 64, y * 64, 0, 64.0, 64.0, 0)
                 for y in range(3) for x in range(4) if (x, y) not in ((0, 2), (3, 1))]
        # The 80-pixel path stands where Tiled draws it: on the bottom-left corner of its cell.
        floor.insert(7, ("data/gfx/path.def", 192, 48, 0, 80.0, 80.0, 0))
        self.assertEqual(records(start), floor + [("data/gfx/coin.def", 200, 120, 10, 32.0, 32.0, 0),
                                                  ("data/gfx/npc_sign.def", 8, 136, 10, 48.0, 48.0, 0),
                                                  ("data/gfx/player.def", 72, 64, 20, 48.0, 64.0, 0)])
        self.assertEqual(start["game_state"], 3)
        self.assertEqual(start["error_count"], 0)
        self.assertNotIn("garden.worldmap", start["stderr"], "the engine finds no problem in the world")
        self.assertEqual((start["offset_x"], start["offset_y"]), (384.0, 104.0))
        # The player walks right for half a second.
        walked = play(tree, "garden.worldmap", frames=40, script="2 key RIGHT down\n")
        player = [o for o in walked["objects"] if o["source"] == "data/gfx/player.def"]
        self.assertEqual(len(player), 1)
        self.assertGreater(player[0]["x"], 72)

    def test_layer_names_decide_the_order_and_repeated_values_all_count(self):
        # The player's layer drawn lowest in Tiled, a second layer of value 10 above the first, and a key of
        # two values (one line each), as a key standing twice in a world file.
        text = drawn_map()
        player = text[text.index(' <objectgroup id="3"'):text.index("</map>")]
        text = text.replace(player, "").replace(' <layer id="1"', player + ' <layer id="1"')
        # The new layer draws top-down, so the lower barrel (drawn over the upper one) comes later.
        text = text.replace("</map>", ' <objectgroup id="4" name="10 more">\n  <object id="4" type="barrel.def" x="0" '
                                      'y="64" width="64" height="64"/>\n  <object id="5" type="crate_attack.def" x="0" '
                                      'y="0" width="64" height="64"/>\n </objectgroup>\n</map>')
        text = text.replace('<property name="MAP_USE_RESPAWN" value="NO"/>',
                            '<property name="MAP_USE_RESPAWN" value="NO"/>\n  <property name="QUESTBOOK_CHAPTERS">5\n2</property>')
        tree = self.world_from(text, "layered")
        world = os.path.join(tree, "data", "worlds", "layered.worldmap")
        settings, written = datafiles.read_world(world)
        self.assertEqual([r["layer"] for r in written], [0] * 11 + [10] * 4 + [20])
        self.assertEqual([r["source"] for r in written if r["layer"] == 10],
                         ["coin.def", "npc_sign.def", "crate_attack.def", "barrel.def"])
        self.assertEqual(settings["QUESTBOOK_CHAPTERS"], 2)
        self.assertEqual(play(tree, "layered.worldmap")["quests"]["quests_remaining"], 2)

    def test_infinite_maps_group_offsets_and_render_order(self):
        grass = tile_ids()["grass_0.def"] + 1
        chunk = ",".join(str(grass) if (x, y) in ((15, 0), (14, 0), (15, 1)) else "0" for y in range(16) for x in range(16))
        tree = self.world_from(
            '<?xml version="1.0" encoding="UTF-8"?>\n<map version="1.8" orientation="orthogonal" renderorder="left-up" '
            'width="30" height="20" tilewidth="64" tileheight="64" infinite="1" nextlayerid="3" nextobjectid="1">\n'
            ' <tileset firstgid="1" source="velmoor.tsx"/>\n <group id="2" name="moved" offsetx="10" offsety="20">\n'
            '  <layer id="1" name="0 ground" width="30" height="20">\n   <data encoding="csv">\n'
            f'    <chunk x="-16" y="0" width="16" height="16">{chunk}</chunk>\n   </data>\n  </layer>\n </group>\n</map>\n',
            "endless")
        _, written = datafiles.read_world(os.path.join(tree, "data", "worlds", "endless.worldmap"))
        # Left-up: the bottom row first, each row from the right.
        self.assertEqual([(r["x"], r["y"]) for r in written], [(-54, 84), (-54, 20), (-118, 20)])

    def test_a_large_painted_floor_arrives_whole(self):
        # Some thousand painted cells, as a room with rock around it has: every one becomes its record (Tiled's
        # scripts lose a tile's tileset now and then after a few hundred tiles, which once failed the save).
        grass, rock = tile_ids()["grass_0.def"] + 1, tile_ids()["bedrock.def"] + 1
        w, h = 40, 25
        cells = ",".join(str(grass if 5 <= x < 35 and 5 <= y < 20 else rock) for y in range(h) for x in range(w))
        text = drawn_map().replace('width="4" height="3"\n', f'width="{w}" height="{h}"\n').replace(
            '<layer id="1" name="0 ground" width="4" height="3">', f'<layer id="1" name="0 ground" width="{w}" height="{h}">')
        text = text[:text.index('<data encoding="csv">') + len('<data encoding="csv">')] + cells + text[text.index("</data>"):]
        tree = self.world_from(text, "large")
        _, written = datafiles.read_world(os.path.join(tree, "data", "worlds", "large.worldmap"))
        floor = [(r["source"], r["x"], r["y"]) for r in written if r["layer"] == 0]
        self.assertEqual(len(floor), w * h)
        self.assertEqual(sum(1 for r in floor if r[0] == "bedrock.def"), w * h - 30 * 15)
        self.assertEqual(floor[-1], ("bedrock.def", (w - 1) * 64, (h - 1) * 64))

    def test_a_moved_object_arrives_moved(self):
        before = play(self.world_from(drawn_map(coin_x=200), folder="before"), "garden.worldmap")
        after = play(self.world_from(drawn_map(coin_x=136), folder="after"), "garden.worldmap")
        moved = [(a, b) for a, b in zip(records(before), records(after)) if a != b]
        self.assertEqual(moved, [(("data/gfx/coin.def", 200, 120, 10, 32.0, 32.0, 0),
                                  ("data/gfx/coin.def", 136, 120, 10, 32.0, 32.0, 0))])

    def test_a_moved_object_of_a_demo_world_arrives_moved(self):
        tree = data_tree(self.folder("demo"))
        tmx = os.path.join(tree, "data", "tiled", REMADE + ".tmx")
        shutil.copy(os.path.join(DEMO_TILED, REMADE + ".tmx"), tmx)
        self.export("velmoor", tmx, os.path.join(tree, "data", "worlds", REMADE + ".worldmap"))
        before = play(tree, REMADE + ".worldmap")
        root = ET.parse(tmx)
        barrel = next(o for o in root.iter("object") if o.get("type") == "barrel.def")
        barrel.set("x", str(int(barrel.get("x")) + 64))
        # A world key changed, another one removed: the file says so where the keys stood.
        properties = root.find("properties")
        for p in list(properties):
            if p.get("name") == "MAP_CAN_PAUSE":
                p.set("value", "NO")
            elif p.get("name") == "USE_AUTO_LAYER":
                properties.remove(p)
        root.write(tmx, encoding="UTF-8", xml_declaration=True)
        world = os.path.join(tree, "data", "worlds", REMADE + ".worldmap")
        self.export("velmoor", tmx, world)
        shutil.rmtree(os.path.join(tree, "saves"), ignore_errors=True)
        after = play(tree, REMADE + ".worldmap")
        moved = [(a, b) for a, b in zip(records(before), records(after)) if a != b]
        self.assertEqual(len(moved), 1)
        self.assertEqual(moved[0][0][0], "data/gfx/barrel.def")
        self.assertEqual(moved[0][1][1], moved[0][0][1] + 64)
        self.assertEqual((before["world"]["switches"]["map_can_pause"], after["world"]["switches"]["map_can_pause"]), (1, 0))
        with open(world, "rb") as f:
            text = f.read()
        self.assertIn(b"\r\nWORLD_GLOBAL_SOUND\r\nhouses.ogg\r\nOFFSETX:\r\n", text)
        self.assertIn(b"\r\nMAP_CAN_PAUSE\r\nNO\r\n", text)

    def test_what_the_engine_cannot_show_is_refused_and_the_world_kept(self):
        sign = '<object id="2" type="npc_sign.def" x="8" y="136" width="48" height="48"/>'
        cases = [
            ("a layer not named by its value", ('name="10 things"', 'name="Object Layer 1"'), "OBJECTLAYER: value"),
            ("a layer value out of range", ('name="10 things"', 'name="300"'), "-128 to 127"),
            ("a polygon", (sign, '<object id="2" x="8" y="8"><polygon points="0,0 9,0 9,9"/></object>'), "is a polygon"),
            ("a rotated object", (sign, sign.replace("/>", ' rotation="90"/>')), "is rotated"),
            ("a flipped tile", ("<data encoding=\"csv\">{grass}", "<data encoding=\"csv\">2147483649"), "flipped"),
            ("an unknown map property", ('<property name="MAP_USE_RESPAWN" value="NO"/>',
                                          '<property name="note" value="my garden"/>'), "no key of a world file"),
            ("an unknown object property", (sign, sign.replace("/>", '><properties><property name="speed" value="2"/>'
                                                                     '</properties></object>')), "no key of a world record"),
            ("an image layer", ('<objectgroup id="3"', '<imagelayer id="4" name="5 sky"><image source="../gfx/coin.png"/>'
                                                       '</imagelayer>\n <objectgroup id="3"'), "image layer"),
        ]
        for what, (old, new), message in cases:
            with self.subTest(what):
                text = DRAWN.replace(old, new)
                self.assertNotEqual(text, DRAWN, what)
                first = {d: i + 1 for d, i in tile_ids().items()}
                text = text.replace("{grass}", str(first["grass_0.def"])).format(
                    coin_x=200, path=first["path.def"], coin=first["coin.def"], player=first["player.def"])
                tree = os.path.join(self.tmp.name, "refused")
                tmx, world = os.path.join(tree, "bad.tmx"), os.path.join(tree, "bad.worldmap")
                os.makedirs(tree, exist_ok=True)
                shutil.copy(TILESET, os.path.join(tree, TILESET_NAME))
                with open(tmx, "w") as f:
                    f.write(text)
                with open(world, "w") as f:
                    f.write("the world as it was\n")
                done = self.tiled.export_map("velmoor", tmx, world)
                self.assertNotEqual(done.returncode, 0)
                self.assertIn(message, done.stderr)
                with open(world) as f:
                    self.assertEqual(f.read(), "the world as it was\n")

    def test_a_tile_without_a_definition_is_refused(self):
        tree = self.folder("classless")
        shutil.copy(os.path.join(DATA, "gfx", "coin.png"), tree)
        with open(os.path.join(tree, "own.tsx"), "w") as f:
            f.write('<?xml version="1.0" encoding="UTF-8"?>\n<tileset version="1.8" name="own" tilewidth="32" '
                    'tileheight="32" tilecount="1" columns="0">\n <tile id="0">\n  <image width="32" height="32" '
                    'source="coin.png"/>\n </tile>\n</tileset>\n')
        tmx = os.path.join(tree, "own.tmx")
        with open(tmx, "w") as f:
            f.write(DRAWN.split(" <tileset")[0] + ' <tileset firstgid="1" source="own.tsx"/>\n <layer id="1" name="0" '
                    'width="4" height="3">\n  <data encoding="csv">0,1,0,0,0,0,0,0,0,0,0,0</data>\n </layer>\n</map>\n')
        done = self.tiled.export_map("velmoor", tmx, os.path.join(tree, "own.worldmap"))
        self.assertNotEqual(done.returncode, 0)
        self.assertIn("has no class", done.stderr)
        self.assertFalse(os.path.exists(os.path.join(tree, "own.worldmap")))

    def test_a_world_that_is_no_text_is_refused(self):
        tree = self.folder("binary")
        world = os.path.join(tree, "bad.worldmap")
        with open(world, "wb") as f:
            f.write(b"WORLD_START:\r\nNEXTELEMENT:\r\nOBJECTSOURCE:\r\ncoin\xff.def\r\n")
        done = self.tiled.export_map("tmx", world, os.path.join(tree, "bad.tmx"))
        self.assertNotEqual(done.returncode, 0)
        self.assertIn("not UTF-8 text", done.stderr)


class CommittedFilesTest(TiledTest):
    """The files beside the extension and in data/tiled/ are what their commands and Tiled write now."""

    def test_key_tables_are_the_engines(self):
        with open(KEYS_FILE) as f:
            self.assertEqual(f.read(), keys_text(), "run python3 -m tools.tiled keys")

    def test_tileset_is_up_to_date(self):
        with open(TILESET) as f:
            self.assertEqual(f.read(), tileset_text(DATA, TILESET)[0], "run python3 -m tools.tiled tileset")

    def test_every_world_drawn_in_tiled_is_its_tmx(self):
        maps = sorted(f[:-4] for f in os.listdir(DEMO_TILED) if f.endswith(".tmx"))
        self.assertIn(REMADE, maps)
        for name in maps:
            with self.subTest(name):
                target = os.path.join(self.tmp.name, name + ".worldmap")
                self.export("velmoor", os.path.join(DEMO_TILED, name + ".tmx"), target)
                with open(target, "rb") as a, open(os.path.join(WORLDS, name + ".worldmap"), "rb") as b:
                    self.assertEqual(a.read(), b.read(), "run python3 -m tools.tiled export")


class TilesetTest(unittest.TestCase):
    """Tile ids stay with their definitions as definitions come and go, since maps refer to tiles by id."""

    def tree(self, folder, definitions):
        data = os.path.join(folder, "data")
        gfx = os.path.join(data, "gfx")
        os.makedirs(os.path.join(data, "ini"), exist_ok=True)
        os.makedirs(os.path.join(gfx, "anim", "#FLAME", "DEFAULT"), exist_ok=True)
        with open(os.path.join(data, "ini", "ini.ini"), "w") as f:
            f.write("GRAPHIC_PATH\ndata/gfx/\nANIM_PATH\ndata/gfx/anim/\nGFX_PLACE_HOLDER\ndata/gfx/placeholder.png\n")
        for name in os.listdir(gfx):
            if name.endswith(".def"):
                os.remove(os.path.join(gfx, name))
        shutil.copy(os.path.join(DATA, "gfx", "coin.png"), os.path.join(gfx, "coin.png"))
        shutil.copy(os.path.join(DATA, "gfx", "placeholder.png"), os.path.join(gfx, "placeholder.png"))
        shutil.copy(os.path.join(DATA, "gfx", "coin.png"), os.path.join(gfx, "anim", "#FLAME", "DEFAULT", "0.png"))
        for name, text in definitions.items():
            with open(os.path.join(gfx, name), "w") as f:
                f.write(text)
        return data

    def tiles(self, target):
        root = ET.parse(target).getroot()
        next_id = int(next(p.get("value") for p in root.iter("property") if p.get("name") == NEXT_ID))
        return {t.get("type"): (int(t.get("id")), t.find("image").get("source")) for t in root.iter("tile")}, next_id

    def test_ids_stay_and_are_never_given_twice(self):
        coin = "object_file#\ncoin\nobject_type#\npng\n"
        with tempfile.TemporaryDirectory() as tmp:
            target = os.path.join(tmp, "data", "tiled", TILESET_NAME)
            from .tileset import write_tileset
            data = self.tree(tmp, {"b.def": coin, "c.def": coin, "d.def": coin})
            write_tileset(data)
            first, _ = self.tiles(target)
            self.assertEqual({k: v[0] for k, v in first.items()}, {"b.def": 0, "c.def": 1, "d.def": 2})
            # a.def sorts first, d.def goes: the others keep their ids and d's is not given again.
            data = self.tree(tmp, {"a.def": coin, "b.def": coin, "c.def": coin,
                                   "flame.def": "object_file#\ncoin\nobject_type#\npng\nobject_is_anim.yes\n1\n"
                                                "object_internal_name.name\n#FLAME\n",
                                   "lost.def": "object_file#\nnothing\nobject_type#\npng\n"})
            write_tileset(data)
            second, next_id = self.tiles(target)
            self.assertEqual({k: v[0] for k, v in second.items()},
                             {"b.def": 0, "c.def": 1, "a.def": 3, "flame.def": 4, "lost.def": 5})
            self.assertEqual(next_id, 6)
            # Pictures: the main one, frame 0 of an animation's DEFAULT set, the placeholder for a missing one.
            self.assertEqual(second["a.def"][1], "../gfx/coin.png")
            self.assertEqual(second["flame.def"][1], "../gfx/anim/#FLAME/DEFAULT/0.png")
            self.assertEqual(second["lost.def"][1], "../gfx/placeholder.png")


if __name__ == "__main__":
    unittest.main()
