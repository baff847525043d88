"""Readers for the demo game's text data (object definitions, world maps), with the key tables and kinds
the engine lists (engine.py), so that the tools read a file the way the engine will.

Used by the world generator (picture sizes for OBJECT_W/OBJECT_H), the world preview and the data checks.
"""

import os
import re
import struct

from .engine import ROOT, ai_kinds, find_portal_link, key_tables, portal_links, velmoor_binary, world_changes

__all__ = ["ROOT", "ai_kinds", "find_portal_link", "key_tables", "portal_links", "velmoor_binary"]

_LINE_ENDS = re.compile(r"\r\n|\n|\r")


def text_lines(path):
    """Lines of a UTF-8 file; a line ends at CR LF, LF or CR (a final line end adds no empty line)."""
    with open(path, "rb") as f:
        text = f.read().decode("utf-8")
    lines = _LINE_ENDS.split(text)
    if lines and lines[-1] == "":
        lines.pop()
    return lines


def definition_key(line):
    """Key of a definition key line: trimmed; without "#" only the text before the first "." counts."""
    s = line.strip(" ")
    if "#" in s:
        return s
    return s.split(".", 1)[0] if "." in s else ""


def definition_keys():
    """Every key the engine's definition reader knows."""
    return frozenset(key_tables()["definition"])


def procedural_keys():
    """Keys of a definition that the procedural step reads (its own pass over the file, when a world is
    first entered), as the engine's definition table lists them."""
    return frozenset(k for k in key_tables()["definition"] if k.startswith("object_procedural_"))


def procedural_values(path):
    """{key: trimmed value} of the procedural keys of a definition file, read as the procedural step does."""
    lines = text_lines(path)
    out, i = {}, 0
    while i < len(lines):
        key = definition_key(lines[i]).strip(" ")
        i += 1
        if key in procedural_keys():
            out[key] = (lines[i] if i < len(lines) else "").strip(" ")
            i += 1
    return out


def trimmed_definition_keys():
    """Definition keys whose values the reader trims before use; every other value is taken as read."""
    return frozenset(k for k, kind in key_tables()["definition"].items() if kind == "trimmed")


def world_keys_with_value(part):
    """Keys of a world file's "head" or "body" that take the following line as their value."""
    return frozenset(k for k, kind in key_tables()["world_" + part].items() if kind != "none")


def read_definition(path):
    """Recognised (key, value) pairs of a definition file in file order, read as the engine reads them."""
    lines = text_lines(path)
    pairs, i, keys, trimmed = [], 0, definition_keys(), trimmed_definition_keys()
    while i < len(lines):
        key = definition_key(lines[i])
        i += 1
        if key in keys:
            value = lines[i] if i < len(lines) else ""
            i += 1
            pairs.append((key, value.strip(" ") if key in trimmed else value))
    return pairs


def definition_values(path):
    """Last value of every recognised key (a later occurrence overwrites an earlier one)."""
    return dict(read_definition(path))


def parse_int(text):
    """Integer as the engine reads it: optional sign, decimal, "$" hexadecimal or "%" binary, else 0."""
    s = text.lstrip(" \t")
    sign = 1
    if s[:1] in "+-" and s:
        sign = -1 if s[0] == "-" else 1
        s = s[1:]
    base, digits = 10, "0123456789"
    if s[:1] == "$":
        base, digits, s = 16, "0123456789abcdefABCDEF", s[1:]
    elif s[:1] == "%":
        base, digits, s = 2, "01", s[1:]
    n = 0
    for ch in s:
        if ch not in digits:
            break
        n = n * base + int(ch, 16)
    return sign * n


def parse_float(text):
    m = re.match(r"\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?", text)
    return float(m.group(0)) if m else 0.0


def read_world(path):
    """(settings, records) of a world map file, read like the engine: head keys, then body pairs.

    records are dicts with source, x, y, layer (signed 8-bit), w, h, full_screen.
    """
    lines = text_lines(path)
    head_keys, body_keys = world_keys_with_value("head"), world_keys_with_value("body")
    settings = {"started": False}
    records = []
    i = 0
    while i < len(lines):
        line = lines[i].rstrip(" ")
        i += 1
        if line in head_keys:
            value = lines[i] if i < len(lines) else ""
            i += 1
            settings[line] = round(parse_float(value)) if line != "MAP OBJECTS:" else parse_int(value)
        elif line == "WORLD_START:":
            settings["started"] = True
            break
    while settings["started"] and i < len(lines):
        key = lines[i]
        i += 1
        if key == "NEXTELEMENT:":
            records.append({"source": "", "x": 0, "y": 0, "layer": 0, "w": 64, "h": 64, "full_screen": 0})
            continue
        if key not in body_keys:
            continue
        value = lines[i] if i < len(lines) else ""
        i += 1
        rec = records[-1] if records else None
        if key == "OBJECTSOURCE:" and rec is not None:
            rec["source"] = value
        elif key in ("OBJECT_X:", "OBJECT_Y:", "OBJECT_W:", "OBJECT_H:") and rec is not None:
            rec[key[7].lower()] = parse_int(value)
        elif key == "OBJECTLAYER:" and rec is not None:
            v = parse_int(value) & 255
            rec["layer"] = v - 256 if v > 127 else v
        elif key == "FULLSCREEN:" and rec is not None:
            if parse_int(value) > 0:
                rec["full_screen"] = 1
        elif key in ("OFFSETX:", "OFFSETY:", "QUESTBOOK_CHAPTERS"):
            settings[key] = parse_int(value)
        elif key == "MAP_USE_QUEST_SYSTEM":
            settings[key] = parse_int(value)
        else:
            settings[key] = value
    return settings, records


def png_size(path):
    """(width, height) from a PNG file's header."""
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise ValueError(f"{path}: not a PNG file")
    return struct.unpack(">II", head[16:24])


def definition_picture(gfx_dir, def_name):
    """Path of the main picture a definition names (object_file# + "." + object_type#)."""
    values = definition_values(os.path.join(gfx_dir, def_name))
    return os.path.join(gfx_dir, values.get("object_file#", "") + "." + values.get("object_type#", ""))
