"""Records the demo playthrough: an input script that plays from the title to the end screen.

The script is built step by step against the real binary: play it headless as it grows, look at the
state dump after its last pass, read the player's world, position and hit points from the dump,
plan the next straight walk (a breadth-first search over the player's box against the blocking
objects of the dump) towards the next door or enemy, append its key lines, and repeat. Headless runs use a virtual clock, and the
world change seeds the random generator from that clock, so the same script always gives the same run.

    VELMOOR_BINARY=build/test/velmoor python3 -m tools.checks.record_playthrough [--data DIR] [--out FILE] [--resume]

The looks go on in one run that reads the script as it grows (tools/checks/engine_session.py), so
each pass is played once; --resume goes on from the script written so far (it notes each world as
"# in WORLD at pass N"), e.g. after a change to a later world: cut the script back to the last line
of the leg before the change, then resume.

It writes tests/e2e/demo_playthrough.txt and prints the worlds passed in order, each with the pass at
which it was entered (the test adds dump and screenshot lines a few passes later and checks the world there).
"""

import argparse
import collections
import json
import os
import sys

from tools.checks.engine_session import EngineSession

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
STEP = 4            # player speed in map pixels per pass
GRID = 4            # search grid: one step
MARGIN = 0          # clearance kept from blockers (a gate in a side wall is exactly as high as the player)

# The journey: per world, what to do there. ("door", n): walk into #DUNGEON_PORTALn;
# ("quest",): beat the quest enemies; ("clear", def): beat the enemies of that definition; ("take", def):
# walk onto the nearest such thing; ("open", def): walk into a chest or crate until it opens; ("throw",
# lever, gate): throw the axe at the lever until the gate opens; ("rest", def): rest at the rune stone;
# ("title",): new game with SPACE; ("guard",): mind stones and flames and beat what hunts the player on every walk
# in this world; ("clear", def, def, ...): beat the enemies of those definitions, nearest first.
LEGS = [
    ("intro.worldmap", [("title",)]),
    # two coins by the start pay for the armourer's crate: two more axe power for the fights ahead
    ("town.worldmap", [("take", "coin.def"), ("take", "coin.def"), ("open", "crate_attack.def"),
                       ("take", "power_up_attack.def"), ("door", 9)]),
    # the meadow's east gate is barred: past the young spiders down into the cave
    ("0.worldmap", [("take", "heal_potion.def"), ("clear", "spider_meadow.def"), ("door", 2)]),
    # the spiders and their mother guard the iron gate, which the lever in the hall below opens
    ("dungeon_0_2.worldmap", [("clear", "spider_cave.def"), ("clear", "spider_mother.def"),
                              ("throw", "lever.def", "iron_gate.def"), ("take", "heal_potion.def"), ("door", 1)]),
    # the three chests; the axe chest moves the stone before the stairs up to the fen road
    ("dungeon_0_2_01.worldmap", [("clear", "spider_cave.def"), ("open", "chest_shield.def"),
                                 ("take", "power_up_shield.def"), ("open", "chest_health.def"),
                                 ("take", "power_up_health.def"), ("open", "chest_attack_key.def"),
                                 ("take", "power_up_attack.def"), ("door", 3)]),
    # the fen spiders, the chest Tamsin tells of, a rest at the rune stone, then their mother before
    # Fenwick's gate
    ("fen_road.worldmap", [("clear", "spider_fen.def"), ("open", "chest_attack.def"),
                           ("take", "power_up_attack.def"), ("rest", "save_point.def"),
                           ("clear", "spider_mother_fen.def"), ("door", 4)]),
    # the herbalist's crate (gold from the way here) and her herb; her door opens onto the attack
    ("swamptown.worldmap", [("door", 3)]),
    ("swamp_power_up_house.worldmap", [("open", "crate_health.def"), ("take", "power_up_health.def"),
                                       ("take", "heal_herb.def"), ("door", 0)]),
    ("swamptown_attack.worldmap", [("take", "heal_potion.def"), ("quest",)]),
    # the attack leaves the player weak: rest at the rune stone before the temple
    ("swamptown_win.worldmap", [("rest", "save_point.def"), ("door", 5)]),
    # the dark temple: ("guard",) makes every walk there mind the stones and flames and beat what hunts the
    # player first. The entrance hall's red spider and what hatches, a rest, then across the stones' row
    ("dark_temple.worldmap", [("guard",), ("clear", "temple_spider.def", "temple_spider_young.def"),
                              ("rest", "save_point.def"), ("door", 1)]),
    # the two halls of fire; what the flames hatch is beaten where it meets the player
    ("temple_fire.worldmap", [("guard",), ("take", "heal_potion.def"), ("clear", "temple_spider_young.def"),
                              ("door", 1)]),
    # the seal key among the eggs, the healer's chest, the lever beyond the rune road (thrown at from the
    # road's far side, some 130 pixels away), then through both seal gates
    ("temple_seals.worldmap", [("guard",), ("take", "temple_seal_key.def"),
                               ("clear", "temple_spider_young.def", "temple_spider.def"), ("open", "chest_health.def"),
                               ("take", "power_up_health.def"), ("throw", "temple_lever.def", "temple_gate_east.def", 160),
                               ("door", 1)]),
    # the red mother's guards and brood first, then the mother
    ("temple_brood.worldmap", [("guard",), ("rest", "save_point.def"),
                               ("clear", "temple_spider.def", "temple_spider_young.def", "spider_evil_brood.def"),
                               ("clear", "spider_mother_red.def"), ("clear", "spider_evil_brood.def"), ("door", 1)]),
    # a rest, the great roach, its key (the stairs' gate opens), the stairs down
    ("temple_roach.worldmap", [("guard",), ("rest", "save_point.def"), ("clear", "cockroach.def"),
                               ("take", "roach_key.def"), ("door", 1)]),
    ("endofworld.worldmap", [("end",)]),
]

# Things the player may walk into on the way; everything else that collides is walked around.
PASSABLE = {"#COIN", "#COIN_ATTACK_UP", "#COIN_LIVE_UP", "#COIN_SHIELD_UP", "#REMOVE_OBJECT", "#AXE",
            "#TRIGGER"}
KEYS = {(1, 0): "RIGHT", (-1, 0): "LEFT", (0, 1): "DOWN", (0, -1): "UP"}


def binary():
    return os.environ.get("VELMOOR_BINARY") or os.path.join(ROOT, "build", "test", "velmoor")


def player_of(state):
    for o in state["objects"]:
        if o["is_player"] and not o["remove"]:
            return o
    return None


_DEFS = {}


def definition(data, source):
    """The keys the planner needs from a definition file, for objects whose definition is not read yet."""
    if source not in _DEFS:
        keys = {}
        try:
            with open(os.path.join(data, source), encoding="latin-1") as f:
                lines = [l.strip() for l in f]
        except OSError:
            lines = []
        for i, line in enumerate(lines[:-1]):
            key = line if "#" in line else line.split(".")[0]
            if key in ("object_internal_name", "object_collision", "object_touch_collision", "object_is_enemy",
                       "object_NPC_show_text_on_collision", "object_add_to_quest", "object_hp"):
                keys.setdefault(key, lines[i + 1])
        _DEFS[source] = keys
    return _DEFS[source]


def boxes(state, data):
    out = []
    for o in state["objects"]:
        if o["remove"] or not o["is_active"]:
            continue
        if not o["details"] and o["source"]:
            d = definition(data, o["source"])
            o = dict(o, internal_name=d.get("object_internal_name", ""),
                     collision=int(d.get("object_collision", "0") or 0),
                     touch_collision=int(d.get("object_touch_collision", "0") or 0),
                     is_enemy=int(d.get("object_is_enemy", "0") or 0),
                     npc_show_text_on_collision=int(d.get("object_NPC_show_text_on_collision", "0") or 0),
                     add_to_quest=int(d.get("object_add_to_quest", "0") or 0),
                     hp=float(d.get("object_hp", "0") or 0))
        out.append(o)
    return out


def blocked_grid(state, data, player, target, avoid_enemies=True):
    """Bitmap over the search grid (origin: the player's position) of places the player may not stand."""
    px, py, pw, ph = player["x"], player["y"], int(player["w"]), int(player["h"])
    objs = boxes(state, data)
    xs = [o["x"] for o in objs] + [o["x"] + o["w"] for o in objs]
    ys = [o["y"] for o in objs] + [o["y"] + o["h"] for o in objs]
    x0 = int(min(xs)) - pw
    y0 = int(min(ys)) - ph
    x0 -= (x0 - px) % GRID
    y0 -= (y0 - py) % GRID
    cols = (int(max(xs)) - x0) // GRID + 1
    rows = (int(max(ys)) - y0) // GRID + 1
    grid = [bytearray(cols) for _ in range(rows)]
    for o in objs:
        if o["is_player"] or (target is not None and o["x"] == target["x"] and o["y"] == target["y"]) or not o["collision"] or o["touch_collision"]:
            continue
        name = o["internal_name"]
        if name in PASSABLE:
            continue
        if o["is_enemy"] and not avoid_enemies:
            continue
        # enemies wander and bite, villagers open a text: keep away from both
        # and a little room from doors that are not the way: a walk drifts by a step or two
        portal = name.startswith("#DUNGEON_PORTAL")
        m = MARGIN + (24 if o["is_enemy"] else 12 if o["npc_show_text_on_collision"] else 8 if portal else 0)
        # top-left corners whose player box overlaps the object's box grown by the margin
        gx0 = max(0, (int(o["x"]) - m - pw - x0) // GRID + 1)
        gx1 = min(cols - 1, (int(o["x"] + o["w"]) + m - x0 - 1) // GRID)
        gy0 = max(0, (int(o["y"]) - m - ph - y0) // GRID + 1)
        gy1 = min(rows - 1, (int(o["y"] + o["h"]) + m - y0 - 1) // GRID)
        if gx1 < gx0:
            continue
        ones = b"\x01" * (gx1 - gx0 + 1)
        for gy in range(gy0, gy1 + 1):
            grid[gy][gx0:gx1 + 1] = ones
    return grid, x0, y0


def plan(state, data, goal_test, avoid_enemies=True, target=None):
    """Shortest walk (as (direction, steps) segments) to a place where goal_test(x, y) holds."""
    p = player_of(state)
    grid, x0, y0 = blocked_grid(state, data, p, target, avoid_enemies)
    rows, cols = len(grid), len(grid[0])
    start = ((p["x"] - x0) // GRID, (p["y"] - y0) // GRID)
    prev = {start: None}
    queue = collections.deque([start])
    end = None
    while queue:
        c = queue.popleft()
        if goal_test(x0 + c[0] * GRID, y0 + c[1] * GRID):
            end = c
            break
        for d in KEYS:
            n = (c[0] + d[0], c[1] + d[1])
            if n in prev or not (0 <= n[0] < cols and 0 <= n[1] < rows):
                continue
            if grid[n[1]][n[0]] and c != start:
                continue
            if grid[n[1]][n[0]] and grid[start[1]][start[0]] == 0:
                continue
            prev[n] = c
            queue.append(n)
    if end is None:
        return None
    path = []
    while prev[end] is not None:
        path.append((end[0] - prev[end][0], end[1] - prev[end][1]))
        end = prev[end]
    path.reverse()
    segs = []
    for d in path:
        if segs and segs[-1][0] == d:
            segs[-1][1] += GRID // STEP
        else:
            segs.append([d, GRID // STEP])
    return segs


def door_side(x, y, w, h, door):
    """The way into the door from a player box that stands right before it, lined up; else None."""
    dx, dy, dw, dh = door["x"], door["y"], door["w"], door["h"]
    if dx <= x and x + w <= dx + dw:
        if dy - STEP <= y + h <= dy:
            return (0, 1)
        if dy + dh <= y <= dy + dh + STEP:
            return (0, -1)
    if dy <= y and y + h <= dy + dh:
        if dx - STEP <= x + w <= dx:
            return (1, 0)
        if dx + dw <= x <= dx + dw + STEP:
            return (-1, 0)
    return None


def overlaps(x, y, w, h, o, grow=0):
    return (x < o["x"] + o["w"] + grow and o["x"] - grow < x + w and
            y < o["y"] + o["h"] + grow and o["y"] - grow < y + h)


# Stones and flames move by a fixed rule and hurt (a stone kills): in a guarded world the recorder walks in short
# stretches and waits, or steps back, where one would meet the player.
HAZARDS = {"#MOVING_ROCK", "#ATTACK_FLAME"}
DIRECTIONS = {1: (0, -1), 2: (0, 1), 3: (-1, 0), 4: (1, 0)}
MOVES = {"RIGHT": (1, 0), "LEFT": (-1, 0), "DOWN": (0, 1), "UP": (0, -1)}
BACK = {"UP": "DOWN", "DOWN": "UP", "LEFT": "RIGHT", "RIGHT": "LEFT"}
CHUNK = 12          # passes walked between looks in a guarded world
AFTER = 10          # passes after a stretch that must stay clear too (the next look comes then)
# A place where flames come out of a brazier at any moment (below it): the planner walks round it.
HOT = {"source": "", "internal_name": "#FLAMES_COME_OUT_HERE", "details": True, "collision": 1, "is_active": 1,
       "remove": 0, "is_player": 0, "touch_collision": 0, "is_enemy": 0, "npc_show_text_on_collision": 0,
       "add_to_quest": 0, "hp": 0.0, "direction": 19, "move_x": 0.0, "move_y": 0.0}


def hazards(state):
    """(x, y, w, h, vx, vy) of every stone and flame on its way and of the places below braziers."""
    out = []
    for o in state["objects"]:
        if o["remove"] or not o["is_active"] or not o.get("details") or o.get("internal_name") not in HAZARDS:
            continue
        dx, dy = DIRECTIONS.get(o["direction"], (0, 0))
        out.append((o["x"], o["y"], o["w"], o["h"], dx * abs(o["move_x"]), dy * abs(o["move_y"])))
    return out + [(o["x"], o["y"], o["w"], o["h"], 0, 0) for o in state.get("hot", [])]


def clear_of(state, player, key, passes, grow=6):
    """Whether the player walking `passes` steps by `key` (None: standing), then standing AFTER passes more,
    meets no stone or flame as they move on."""
    found = hazards(state)
    dx, dy = MOVES[key] if key else (0, 0)
    px, py, pw, ph = player["x"], player["y"], player["w"], player["h"]
    for t in range(1, passes + AFTER + 1):
        k = min(t, passes)
        x, y = px + dx * STEP * k, py + dy * STEP * k
        for (hx, hy, hw, hh, vx, vy) in found:
            ax, ay = hx + vx * t, hy + vy * t
            if x < ax + hw + grow and ax - grow < x + pw and y < ay + hh + grow and ay - grow < y + ph:
                return False
    return True


class Recorder:
    def __init__(self, data, out):
        self.data = data
        self.out = out
        self.lines = ["# The demo from the title to the end screen, recorded by tools/checks/record_playthrough.py."]
        self.pass_no = 1      # next free pass
        self.worlds = []      # (world, pass at which it was current first)
        self.session = None   # the run that plays the script as it grows
        self.seen_world = None  # the world of the last look
        self.sent = 0         # lines of the script the session has had
        self.guard_world = None   # the world in which walks mind stones and flames and beat hunters first
        self.skip = False     # presses of a plan that a fight or a world change made stale are dropped
        self.defending = False    # beating what hunts the player in the middle of a walk

    def press(self, key, passes):
        """Holds a key; in a guarded world a walk goes in short stretches, looking between them."""
        if self.skip:
            return
        if key not in MOVES or self.guard_world is None:
            return self.hold(key, passes)
        world, owed, waited = self.guard_world, passes, 0
        while owed > 0:
            n = min(CHUNK, owed)
            st = self.state(inner=True)
            p = player_of(st)
            if st["current_world"] != world or st["game_state"] != 3 or p is None:
                self.skip = True
                return
            if not self.defending and self.hunters(st, p, 200):
                self.defend(world)
                self.skip = True
                return
            if clear_of(st, p, key, n) or waited >= 300 or self.hunters(st, p, 110):
                self.hold(key, n)
                owed -= n
            elif clear_of(st, p, None, 4):
                self.wait(4)
            elif clear_of(st, p, BACK[key], 4):
                self.hold(BACK[key], 4)
                owed += 4
            else:
                self.hold(key, n)
                owed -= n
            waited += 4

    def hold(self, key, passes):
        self.lines.append(f"{self.pass_no} key {key} down")
        self.lines.append(f"{self.pass_no + passes} key {key} up")
        self.pass_no += passes + 1

    def wait(self, passes):
        self.pass_no += passes

    def state(self, inner=False):
        """The game as it stands now (inner: a look in the middle of a guarded walk, whose plan stays)."""
        if not inner:
            self.skip = False
        with open(self.out, "w") as f:
            f.write("\n".join(self.lines) + "\n")
        st = self.look()
        p = player_of(st)
        print(f"  pass {self.pass_no - 1}: {st['current_world']} state {st['game_state']} "
              f"at {p and (p['x'], p['y'])} hp {st['player']['hp']} quest left {st['quests']['quests_remaining']}", file=sys.stderr, flush=True)
        if st["npc_text"]["npc_window_open"]:
            self.hold("B", 1)
            return self.state(inner)
        if st["current_world"] != self.seen_world:
            # the first passes of a world that was just entered take no step: look again a little later
            self.seen_world = st["current_world"]
            self.wait(5)
            return self.state(inner)
        if st["game_state"] == 12:
            raise RuntimeError(f"the player died in {st['current_world']} at pass {self.pass_no - 1}")
        if self.guard_world == st["current_world"]:
            return self.guarded(st, inner)
        return st

    def guarded(self, st, inner):
        """A look in a guarded world: the places below braziers block the planner (but for one the player
        stands in), and a stone or flame on its way to the player is stepped out of first."""
        p = player_of(st)
        hot = [dict(HOT, x=o["x"] + 8, y=o["y"] + o["h"], w=48.0, h=96.0)
               for o in boxes(st, self.data) if o["internal_name"] == "#BRAZIER"]
        st["objects"] += [h for h in hot if p is None or not overlaps(p["x"], p["y"], p["w"], p["h"], h, grow=4)]
        st["hot"] = hot
        if st["game_state"] == 3 and p is not None and not clear_of(st, p, None, 20) and not self.hunters(st, p, 110):
            for key, n in [(k, n) for n in (8, 16, 28) for k in ("UP", "DOWN", "LEFT", "RIGHT")]:
                if clear_of(st, p, key, n):
                    self.hold(key, n)
                    st = self.state(inner)
                    if inner:
                        self.skip = True
                    return st
        return st

    def hunters(self, st, p, reach):
        """The enemies that hunt and bite within `reach` (steps of both axes) of the player."""
        return [o for o in boxes(st, self.data) if o["is_enemy"] and o["hp"] > 0 and o.get("does_attack") == 1
                and o.get("follow_player", 0) > 0 and abs(o["x"] - p["x"]) + abs(o["y"] - p["y"]) < reach]

    def defend(self, world):
        """Beats what hunts the player before a walk goes on."""
        self.defending = True
        try:
            self.fight(world, lambda o: o.get("does_attack") == 1 and o.get("follow_player", 0) > 0, until_gone=True)
        finally:
            self.defending = False

    def look(self):
        """The state after the last pass so far, from the one run that plays the script as it grows."""
        if self.session is None:
            self.session = EngineSession(self.data, binary())
        st = self.session.look(self.lines[self.sent:], self.pass_no - 1)
        self.sent = len(self.lines)
        return st

    def close(self):
        if self.session is not None:
            self.session.close()
            self.session = None

    def note_world(self, st):
        w = st["current_world"]
        if not self.worlds or self.worlds[-1][0] != w:
            self.worlds.append((w, self.pass_no - 1))
            self.lines.append(f"# in {w} at pass {self.pass_no - 1}")
            print(f"pass {self.pass_no - 1}: {w}", flush=True)

    def walk_to_door(self, number, world):
        name = f"#DUNGEON_PORTAL{number}"
        for _ in range(200):
            st = self.state()
            self.note_world(st)
            if st["current_world"] != world:
                return st
            p = player_of(st)
            if p is None or st["game_state"] != 3:
                self.wait(10)
                continue
            door = [o for o in boxes(st, self.data) if o["internal_name"] == name][0]
            pw, ph = p["w"], p["h"]
            segs = plan(st, self.data, lambda x, y: door_side(x, y, pw, ph, door) is not None, target=door)
            if segs is None:
                # an enemy stands in the only way (the temple's roach before its stairs): through it
                segs = plan(st, self.data, lambda x, y: door_side(x, y, pw, ph, door) is not None, avoid_enemies=False,
                            target=door)
            if segs == [] and st["player"]["in_fight"]:
                # no door opens during a fight: it ends ten seconds after the last blow
                self.wait(30)
                continue
            if segs == []:
                # before the door: step into it
                self.press(KEYS[door_side(p["x"], p["y"], pw, ph, door)], 8)
                continue
            if not segs:
                raise RuntimeError(f"no way to {name} in {world} from {p['x']},{p['y']}")
            # the whole way at once (fewer looks), but only a short way
            # while enemies roam close by
            near = any(o["is_enemy"] and o["hp"] > 0 and abs(o["x"] - p["x"]) + abs(o["y"] - p["y"]) < 500
                       for o in boxes(st, self.data) if o["internal_name"] != "#AXE")
            budget = 48 if near else 10 ** 6
            for d, n in segs:
                if budget <= 0:
                    break
                self.press(KEYS[d], min(n, budget))
                budget -= n
        raise RuntimeError(f"gave up walking to {name} in {world}")

    def walk_into(self, st, p, thing, source, world):
        """One look's walk into a thing that answers contact (a rune stone, a chest): the whole way to
        it, or, standing beside it already, a push into it; True when it was the push."""
        pw, ph = p["w"], p["h"]
        segs = plan(st, self.data, lambda x, y: door_side(x, y, pw, ph, thing) is not None)
        if segs == []:
            self.press(KEYS[door_side(p["x"], p["y"], pw, ph, thing)], 4)
            return True
        if not segs:
            raise RuntimeError(f"no way to {source} in {world} from {p['x']},{p['y']}")
        for d, n in segs:
            self.press(KEYS[d], n)
        return False

    def rest(self, source, world):
        """Walks into the rune stone placed from data/gfx/<source> until the hit points are full."""
        for _ in range(50):
            st = self.state()
            p = player_of(st)
            if st["player"]["hp"] >= st["player"]["hp_max"]:
                return
            if st["player"]["in_fight"]:
                # no rest during a fight: it ends ten seconds after the last blow
                self.wait(60)
                continue
            stone = [o for o in boxes(st, self.data) if o["source"].endswith("/" + source)][0]
            if self.walk_into(st, p, stone, source, world):
                self.wait(20)
        raise RuntimeError(f"could not rest in {world}")

    def take(self, source, world):
        """Walks onto the nearest thing placed from data/gfx/<source> (a potion, a coin) to pick it up."""
        chosen = None
        for _ in range(100):
            st = self.state()
            self.note_world(st)
            p = player_of(st)
            things = [o for o in boxes(st, self.data) if o["source"].endswith("/" + source)]
            if chosen is None and things:
                chosen = min(things, key=lambda o: abs(o["x"] - p["x"]) + abs(o["y"] - p["y"]))
            things = [o for o in things if chosen and (o["x"], o["y"]) == (chosen["x"], chosen["y"])]
            if not things:
                return
            thing = things[0]
            pw, ph = p["w"], p["h"]
            segs = plan(st, self.data, lambda x, y: overlaps(x, y, pw, ph, thing), target=thing)
            if not segs:
                raise RuntimeError(f"no way to {source} in {world} from {p['x']},{p['y']}")
            for d, n in segs:
                self.press(KEYS[d], n)
        raise RuntimeError(f"gave up taking {source} in {world}")

    def fight_quest(self, world):
        """Beats the quest enemies; the quest's completion leaves the world."""
        return self.fight(world, lambda o: o["add_to_quest"], until_gone=False)

    def clear(self, source, world):
        """Beats every enemy placed from data/gfx/<source> (those that guard the way)."""
        return self.fight(world, lambda o: o["source"].endswith("/" + source), until_gone=True)

    def fight(self, world, pick, until_gone):
        """Beats the enemies pick() chooses: the evil spiders hunt the player, so mostly line up and throw."""
        stuck = 0
        for _ in range(400):
            st = self.state()
            self.note_world(st)
            if st["current_world"] != world:
                return st
            p = player_of(st)
            if st["game_state"] == 12:
                raise RuntimeError(f"the player died in {world}")
            if p is None or st["game_state"] != 3:
                self.wait(10)
                continue
            enemies = [o for o in boxes(st, self.data) if o["is_enemy"] and pick(o) and o["hp"] > 0]
            if not enemies:
                if until_gone:
                    return st
                self.wait(20)
                continue
            cx, cy = p["x"] + p["w"] / 2, p["y"] + p["h"] / 2
            e = min(enemies, key=lambda o: abs(o["x"] + o["w"] / 2 - cx) + abs(o["y"] + o["h"] / 2 - cy))
            dx, dy = e["x"] + e["w"] / 2 - cx, e["y"] + e["h"] / 2 - cy
            # lined up and within the axe's flight (some 120 pixels): turn and throw once; one that
            # hunts and stands too close bites while the axe flies, so first step back from it
            back = e["follow_player"] if "follow_player" in e else 1
            # in a guarded world whatever darts about bites as well when it comes close
            back = back or self.guard_world == world
            # centres closer than this touch (a 48-pixel spider: 56; the roach is larger)
            touch_x, touch_y = (e["w"] + p["w"]) / 2 + 8, (e["h"] + p["h"]) / 2 + 8
            if self.guard_world != world:
                touch_x = touch_y = 56
            if abs(dx) < 20 and abs(dy) < 110:
                if abs(dy) < touch_y and back:
                    self.press("UP" if dy > 0 else "DOWN", 8)
                self.press("DOWN" if dy > 0 else "UP", 1)
                self.press("X", 10)
                continue
            if abs(dy) < 20 and abs(dx) < 110:
                if abs(dx) < touch_x and back:
                    self.press("LEFT" if dx > 0 else "RIGHT", 8)
                self.press("RIGHT" if dx > 0 else "LEFT", 1)
                self.press("X", 10)
                continue
            if abs(dx) + abs(dy) < 160 and abs(dx) >= 20 and abs(dy) >= 20:
                # close but not lined up: a short step sideways onto its line
                if abs(dx) < abs(dy):
                    self.press("RIGHT" if dx > 0 else "LEFT", max(1, min(6, int(abs(dx)) // STEP)))
                else:
                    self.press("DOWN" if dy > 0 else "UP", max(1, min(6, int(abs(dy)) // STEP)))
                continue
            pw, ph = p["w"], p["h"]
            ex, ey = cx + dx, cy + dy

            def lined_up(x, y):
                mx, my = x + pw / 2, y + ph / 2
                return ((abs(mx - ex) < 12 and 60 < abs(my - ey) < 100) or
                        (abs(my - ey) < 12 and 60 < abs(mx - ex) < 100))
            segs = plan(st, self.data, lined_up, avoid_enemies=False)
            if not segs:
                # out of reach (behind water, or caught in a wall it walked into with another spider):
                # it comes out in time, or, when the way is to be cleared, does not stand in it
                stuck += 1
                if until_gone and stuck > 6:
                    return st
                self.wait(10)
                continue
            stuck = 0
            d, n = segs[0]
            # it comes towards the player meanwhile: short steps when it is near
            self.press(KEYS[d], min(n, 24 if abs(dx) + abs(dy) > 250 else 8))
        raise RuntimeError(f"gave up fighting in {world}")

    def open(self, source, world):
        """Walks into the chest or crate placed from data/gfx/<source> until it gives what it holds (its
        contact makes it stop blocking); the thing inside is then taken with its own leg."""
        for _ in range(40):
            st = self.state()
            self.note_world(st)
            p = player_of(st)
            things = [o for o in boxes(st, self.data) if o["source"].endswith("/" + source) and o["collision"]]
            if not things:
                return
            thing = min(things, key=lambda o: abs(o["x"] - p["x"]) + abs(o["y"] - p["y"]))
            self.walk_into(st, p, thing, source, world)
        raise RuntimeError(f"could not open {source} in {world}")

    def throw(self, source, gate, world, reach=100):
        """Throws the axe at the lever placed from data/gfx/<source> until the gate placed from
        data/gfx/<gate> is open (inactive): from a free place on its row, some 80 pixels away (centre to
        centre, less than `reach`)."""
        for _ in range(40):
            st = self.state()
            self.note_world(st)
            p = player_of(st)
            if not [o for o in st["objects"] if o["source"].endswith("/" + gate) and o["is_active"]]:
                return
            lever = [o for o in boxes(st, self.data) if o["source"].endswith("/" + source)][0]
            pw, ph = p["w"], p["h"]
            ly = lever["y"] + lever["h"] / 2

            def facing(x, y):
                return abs(y + ph / 2 - ly) < 8 and 40 < abs(x + pw / 2 - lever["x"] - lever["w"] / 2) < reach
            segs = plan(st, self.data, facing)
            if segs is None:
                # something that wanders stands in the way: through it
                segs = plan(st, self.data, facing, avoid_enemies=False)
            if segs is None:
                raise RuntimeError(f"no place to throw at {source} in {world} from {p['x']},{p['y']}")
            for d, n in segs:
                self.press(KEYS[d], n)
            if segs == []:
                d = "RIGHT" if lever["x"] > p["x"] else "LEFT"
                self.press(d, 1)
                self.press("X", 10)
                self.wait(30)
        raise RuntimeError(f"the lever {source} in {world} did not open {gate}")

    def resume(self):
        """Goes on from the script already written (after a change to a later leg of the journey)."""
        with open(self.out) as f:
            lines = [l.rstrip("\n") for l in f]
        self.lines = [l for l in lines if not l.startswith(("# worlds:", "# end:"))]
        for l in self.lines:
            words = l.split()
            if words and words[0].isdigit():
                self.pass_no = max(self.pass_no, int(words[0]) + 1)
            elif l.startswith("# in "):
                self.worlds.append((words[2], int(words[-1])))

    def record(self):
        done = {w for w, _ in self.worlds[:-1]}
        for world, actions in LEGS:
            if world in done:
                continue
            for what, *arg in actions:
                self.act(world, what, arg)
        self.finish()

    def act(self, world, what, arg):
        if what == "title":
            self.wait(5)
            self.note_world(self.state())
            self.press("SPACE", 1)
            self.wait(60)
        elif what == "door":
            self.walk_to_door(arg[0], world)
        elif what == "rest":
            self.rest(arg[0], world)
        elif what == "take":
            self.take(arg[0], world)
        elif what == "quest":
            self.fight_quest(world)
        elif what == "guard":
            self.guard_world = world
        elif what == "clear" and len(arg) > 1:
            self.fight(world, lambda o: any(o["source"].endswith("/" + s) for s in arg), until_gone=True)
        elif what == "clear":
            self.clear(arg[0], world)
        elif what == "open":
            self.open(arg[0], world)
        elif what == "throw":
            self.throw(arg[0], arg[1], world, *arg[2:])
        elif what == "end":
            self.wait(60)
            st = self.state()
            self.note_world(st)
            if st["game_state"] != 16:
                raise RuntimeError(f"not the end screen: game_state {st['game_state']}")

    def finish(self):
        st = self.state()
        self.lines.append(f"# worlds: " + ", ".join(f"{w}@{p}" for w, p in self.worlds))
        self.lines.append(f"# end: pass {self.pass_no - 1} gold {st['player']['gold']} level {int(st['player']['level'])}")


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--data", default=ROOT)
    ap.add_argument("--out", default=os.path.join(ROOT, "tests", "e2e", "demo_playthrough.txt"))
    ap.add_argument("--resume", action="store_true", help="go on from the script in --out")
    args = ap.parse_args(argv)
    rec = Recorder(args.data, args.out)
    if args.resume:
        rec.resume()
    try:
        rec.record()
    finally:
        rec.close()
        with open(args.out, "w") as f:
            f.write("\n".join(rec.lines) + "\n")
    for w, p in rec.worlds:
        print(w)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
