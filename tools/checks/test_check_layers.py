"""The layer check catches upward includes and upward uses of the state instance, and leaves the
allowed ones alone."""
import pathlib
import tempfile
import unittest

from . import check_layers


class CheckLayers(unittest.TestCase):
    def tree(self, files):
        root = pathlib.Path(self.enterContext(tempfile.TemporaryDirectory()))
        for name, text in files.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text)
        return check_layers.violations(root)

    def test_cases(self):
        cases = [
            ("downward includes pass",
             {"simulation/a.cpp": '#include "world/b.h"\n#include "player/c.h"\n#include "core/d.h"\n'}, 0),
            ("an upward include fails", {"world/a.cpp": '#include "player/b.h"\n'}, 1),
            ("no two layers share a rank", {"player/a.cpp": '#include "simulation/b.h"\n'}, 1),
            ("the platform knows no game", {"platform/a.cpp": '#include "core/b.h"\n'}, 1),
            ("any layer reads the state instance", {"core/a.cpp": '#include "engine/engine_state.h"\n'}, 0),
            ("the state instance gathers only state headers",
             {"engine/engine_state.h": '#include "player/player_state.h"\n#include "player/world_pass.h"\n'}, 1),
            ("a state header never includes the instance",
             {"world/world_state.h": '#include "engine/engine_state.h"\n'}, 1),
        ]
        instance = {
            "engine/engine_state.h": '#include "player/player_state.h"\n'
                                     "struct engine_t {\n    player_t player;  // the player\n};\n",
            "player/player_state.h": "struct player_t {\n    int hp;\n};\n",
        }
        cases += [
            ("a layer touches its own state", {**instance, "player/a.cpp": "void f() { g.player.hp = 1; }\n"}, 0),
            ("a higher layer reads lower state", {**instance, "presentation/a.cpp": "int f() { return g.player.hp; }\n"},
             0),
            ("a lower layer reading higher state fails once per member",
             {**instance, "world/a.cpp": "int f() { return g.player.hp + velmoor::g.player.hp; }\n"}, 1),
            ("comments and strings do not count",
             {**instance, "core/a.cpp": '// g.player.hp\nconst char* s = "g.player";\n'}, 0),
        ]
        for name, files, expected in cases:
            with self.subTest(name):
                self.assertEqual(len(self.tree(files)), expected)

    def test_the_engine_itself_passes(self):
        src = pathlib.Path(__file__).resolve().parents[2] / "src"
        self.assertEqual(check_layers.violations(src), [])


if __name__ == "__main__":
    unittest.main()
