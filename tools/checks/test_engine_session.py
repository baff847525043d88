"""Checks of the engine session: its looks give the dumps that whole runs of the same lines give, and
misuse or a run that ends is reported instead of waited for.

Run from the repository root: python3 -m unittest tools.checks.test_engine_session
"""

import json
import os
import subprocess
import tempfile
import unittest

from ..datafiles.engine import velmoor_binary
from ..raster import write_png
from .engine_session import EngineSession

# A town with a player that walks 4 pixels a step, and an empty title world.
FILES = {
    "data/ini/ini.ini": "ENGINE_INTERNAL_SCREEN_W\n64\nENGINE_INTERNAL_SCREEN_H\n48\nWORLD_SOURCE\ndata/worlds/\n"
                        "WORLD_MAP\n*.worldmap\nGFXGAMEOVER\ndata/gfx/gameover.png\nENGINE_SNAP_SHOT\nvelmoor/\n"
                        "GRAPHIC_PATH\ndata/gfx/\nENTRYPOINT\ntown.worldmap\n",
    "data/worlds/intro.worldmap": "",
    "data/gfx/player.def": "object_file#\r\nbox\r\nobject_type#\r\npng\r\nobject_internal_name.\r\n#PLAYER\r\n"
                           "object_collision.\r\n1\r\nobject_is_player.\r\n1\r\nobject_use_indexer.\r\n1\r\n"
                           "object_move_x.\r\n4\r\nobject_move_y.\r\n4\r\n",
    "data/worlds/town.worldmap": "WORLD_START:\r\nNEXTELEMENT:\r\nOBJECTSOURCE:\r\nplayer.def\r\nOBJECT_X:\r\n40\r\n"
                                 "OBJECT_Y:\r\n40\r\nOBJECT_W:\r\n8\r\nOBJECT_H:\r\n8\r\n",
}

# The parts of a dump that the run decides (the rest names the run's own folders and options).
PLAYED = ("current_world", "objects", "frame", "random", "player", "input")


class EngineSessionTest(unittest.TestCase):
    def setUp(self):
        self._tmp = tempfile.TemporaryDirectory()
        self.data = self._tmp.name
        for name, text in FILES.items():
            path = os.path.join(self.data, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", newline="") as f:
                f.write(text)
        os.makedirs(os.path.join(self.data, "data", "LOG"))
        for name in ("box.png", "gameover.png"):
            write_png(os.path.join(self.data, "data", "gfx", name), 8, 8, bytes([200, 120, 40, 255] * 64))

    def tearDown(self):
        self._tmp.cleanup()

    def whole_run(self, lines, frames):
        """The played part of the dump after `frames` passes of one run of the lines as an --input file."""
        with tempfile.TemporaryDirectory() as tmp:
            script, dump = os.path.join(tmp, "script.txt"), os.path.join(tmp, "dump.json")
            with open(script, "w") as f:
                f.write("\n".join(lines) + "\n")
            env = dict(os.environ, XDG_DATA_HOME=os.path.join(tmp, "profile"), HOME=tmp)
            subprocess.run([velmoor_binary(), "--headless", "--data", self.data, "--world", "town.worldmap",
                            "--frames", str(frames), "--input", script, "--dump", dump],
                           env=env, check=True, capture_output=True)
            with open(dump) as f:
                state = json.load(f)
        return {key: state[key] for key in PLAYED}

    def test_looks_give_the_dumps_of_whole_runs(self):
        looks = [(["# walk", "2 key RIGHT down"], 5), (["6 key RIGHT up", "8 key DOWN down"], 12), ([], 12),
                 (["13 key DOWN up", "15 key X down"], 15), (["17 key X up"], 30)]
        sent = []
        with EngineSession(self.data, velmoor_binary(), ["--world", "town.worldmap"]) as session:
            for lines, at in looks:
                sent += lines
                state = session.look(lines, at)
                with self.subTest(at=at):
                    self.assertEqual({key: state[key] for key in PLAYED}, self.whole_run(sent, at))
        self.assertNotEqual(state["objects"][0]["x"], 40)  # the player walked

    def test_lines_for_passes_played_are_refused(self):
        with EngineSession(self.data, velmoor_binary(), ["--world", "town.worldmap"]) as session:
            session.look(["2 key RIGHT down", "4 key RIGHT up"], 10)
            for lines, at in ((["10 key LEFT down"], 12), (["3 key LEFT down"], 12), ([], 9), (["key LEFT down"], 12)):
                with self.subTest(lines=lines, at=at), self.assertRaises(ValueError):
                    session.look(lines, at)
            # Refused lines were not sent: the run goes on.
            self.assertEqual(session.look(["11 key LEFT down"], 14)["current_world"], "town.worldmap")

    def test_a_run_that_ends_is_reported(self):
        with EngineSession(self.data, velmoor_binary(), ["--world", "town.worldmap"]) as session:
            with self.assertRaisesRegex(RuntimeError, "velmoor exited 0"):
                session.look(["2 key LCTRL down", "3 key E down", "4 key E up"], 10)  # the end keys end the program


if __name__ == "__main__":
    unittest.main()
