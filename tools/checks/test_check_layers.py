"""The layer check catches upward includes and leaves the allowed ones alone."""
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
            ("downward and sideways includes pass",
             {"player/a.cpp": '#include "world/b.h"\n#include "simulation/c.h"\n#include "core/d.h"\n'}, 0),
            ("an upward include fails", {"world/a.cpp": '#include "player/b.h"\n'}, 1),
            ("the platform knows no game", {"platform/a.cpp": '#include "core/b.h"\n'}, 1),
            ("any layer reads the state instance", {"core/a.cpp": '#include "engine/engine_state.h"\n'}, 0),
            ("the state instance gathers only state headers",
             {"engine/engine_state.h": '#include "player/player_state.h"\n#include "player/world_pass.h"\n'}, 1),
            ("a state header never includes the instance",
             {"world/world_state.h": '#include "engine/engine_state.h"\n'}, 1),
        ]
        for name, files, expected in cases:
            with self.subTest(name):
                self.assertEqual(len(self.tree(files)), expected)

    def test_the_engine_itself_passes(self):
        src = pathlib.Path(__file__).resolve().parents[2] / "src"
        self.assertEqual(check_layers.violations(src), [])


if __name__ == "__main__":
    unittest.main()
