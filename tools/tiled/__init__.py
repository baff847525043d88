"""Worlds in the Tiled map editor: the extension (velmoor.js) with the engine's world-file key tables beside it
(velmoor_keys.json), the tileset of the object definitions, and running Tiled without a display.

Commands: python3 -m tools.tiled keys | tileset [DATADIR] | export [TMX ...]   (see __main__.py)
"""

import os
import shutil
import subprocess
import tempfile

from ..datafiles import ROOT, text_lines

EXTENSION_DIR = os.path.dirname(os.path.abspath(__file__))
KEYS_FILE = os.path.join(EXTENSION_DIR, "velmoor_keys.json")
# Where the demo keeps its Tiled files: the tileset and the maps drawn in Tiled.
DEMO_TILED = os.path.join(ROOT, "data", "tiled")
TILESET_NAME = "velmoor.tsx"


def configuration(data_dir):
    """{key: trimmed value} of DATADIR/ini/ini.ini, read as strict key and value line pairs (last one counts)."""
    lines = text_lines(os.path.join(data_dir, "ini", "ini.ini"))
    return {k.strip(" "): v.strip(" ") for k, v in zip(lines[0::2], lines[1::2])}


def working_dir(data_dir):
    """The folder the engine runs in: paths of the configuration are relative to it (data/ lies inside)."""
    return os.path.dirname(os.path.abspath(data_dir))


class Tiled:
    """Tiled run without a display, with this folder's extension and a settings folder of its own, so that
    neither the user's own extensions nor their preferences take part."""

    def __init__(self):
        self.program = shutil.which("tiled")
        if not self.program:
            raise FileNotFoundError("the map editor Tiled is not installed: run tools/deps.sh (Debian package tiled)")
        self._home = tempfile.TemporaryDirectory(prefix="velmoor-tiled-")
        extensions = os.path.join(self._home.name, "config", "tiled", "extensions")
        os.makedirs(extensions)
        os.symlink(EXTENSION_DIR, os.path.join(extensions, "velmoor"))
        runtime = os.path.join(self._home.name, "runtime")
        os.makedirs(runtime, mode=0o700)
        self.env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_CONFIG_HOME=os.path.join(self._home.name, "config"),
                        XDG_RUNTIME_DIR=runtime)

    def export_map(self, fmt, source, target):
        """Converts source to target in format fmt ("velmoor", "tmx", ...); returns the completed process, whose
        stderr carries the extension's messages when it failed."""
        return subprocess.run([self.program, "--export-map", fmt, source, target], env=self.env, capture_output=True,
                              text=True, timeout=120)

    def close(self):
        self._home.cleanup()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
