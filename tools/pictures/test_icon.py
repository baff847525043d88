"""The game's icon: every size of the icon theme is committed as the generator draws it, square, with
transparent corners (the desktop shows it on any background)."""

import os
import tempfile
import unittest

from ..raster import read_png
from .icon import SIZES, pictures

DATA = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "data")


class IconTest(unittest.TestCase):
    def test_committed_icons_are_what_the_generator_draws(self):
        with tempfile.TemporaryDirectory() as tmp:
            for rel, make in pictures():
                path = os.path.join(tmp, "icon.png")
                make().save(path)
                with open(path, "rb") as a, open(os.path.join(DATA, rel), "rb") as b:
                    self.assertEqual(a.read(), b.read(), rel)

    def test_every_size_is_square_with_transparent_corners_and_an_opaque_middle(self):
        for n in SIZES:
            c = read_png(os.path.join(DATA, f"icons/velmoor-{n}.png"))
            self.assertEqual((c.w, c.h), (n, n))
            for x, y in ((0, 0), (n - 1, 0), (0, n - 1), (n - 1, n - 1)):
                self.assertEqual(c.get(x, y)[3], 0, f"{n}: corner {x},{y}")
            self.assertEqual(c.get(n // 2, n // 2)[3], 255, f"{n}: middle")


if __name__ == "__main__":
    unittest.main()
