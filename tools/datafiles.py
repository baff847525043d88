"""Readers for the demo game's text data (object definitions, world maps), following the engine's rules.

Used by gen_worlds.py (picture sizes for OBJECT_W/OBJECT_H), preview_world.py and the data checks, so
that the tools read a file exactly the way the engine will.
"""

import os
import re
import struct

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


DEFINITION_KEYS = None


def definition_keys():
    """Every key the engine's definition reader knows (parsed once from the list below)."""
    global DEFINITION_KEYS
    if DEFINITION_KEYS is None:
        DEFINITION_KEYS = frozenset(_KNOWN_KEYS.split())
    return DEFINITION_KEYS


_KNOWN_KEYS = """
object_file# object_type# object_follow_player object_gold_value object_health_bar_path object_danger_gfx_path
object_is_amor_up_potion object_is_power_up_potion object_is_poison_potion object_is_heal_potion
object_add_to_inventory object_inventory_object_path object_spawn_offset_x object_spawn_offset_y
object_set_child_direction object_use_parent_direction object_need_gold object_health_bar_back_path
object_use_price_tag object_health_bar_size_w object_health_bar_size_h object_random_xp object_full_screen
object_use_random_pause object_play_random_sound object_use_indexer object_use_random_shadow_color
object_fade_out_per_tick object_loot_chance object_loot1_ai42 object_loot2_ai42 object_loot3_ai42
object_loot4_ai42 object_NPC_internal_name object_NPC_text_path object_NPC_show_text_on_collision
object_do_not_save object_weapon_timeout object_transparency object_add_to_quest object_touch_collision
object_random_flee object_random_anim_start object_is_screen_text object_fade_out_per_frame object_fight_timer
object_random_size_on_start object_NPC_text_pic_path object_weapon_create_paths_ai42 object_use_shadow
object_shadow_intense object_shadow_offset_x object_shadow_offset_y object_ontrigger_move_x
object_ontrigger_move_y object_ontrigger_activate object_is_trigger object_area_no_limit object_do_not_show
object_is_active object_is_player object_move_x object_move_y object_collision object_internal_name
object_is_enemy object_use_ai object_is_anim object_use_default_direction object_remove_on_fade_out
object_fade_out object_use_random_angle object_random_transparency object_random_rotate object_manual_rotate
object_auto_rotate object_blink_timer object_autotransport_x object_autotransport_y object_is_auto_scroll_x
object_is_auto_scroll_y object_create_new object_sound_path object_create_child_sound object_child_total
object_create_child_sound_volume object_play_sound_on_rotate object_sound_on_collision
object_sound_on_random_path object_does_attack object_ingame_name object_sound_play_random object_sound_volume
object_collision_transparency object_play_sound_on_move object_sound_on_move_path
object_collision_tractor_object object_sound_on_remove_path object_procedural_new_object_random_seed
object_use_random_alternative_gfx object_alternative_gfx_ai object_alternative_random_gfx_ai0
object_alternative_random_gfx_ai1 object_alternative_random_gfx_ai2 object_alternative_random_gfx_ai3
object_change_on_collision object_auto_layer object_change_on_random object_sound_on_collision_path
object_sound_on_rotate_path object_is_key_for_gate object_auto_move_x object_auto_move_y object_life_time
object_sound_on_create_path object_force_own_layer object_hp object_defence object_attack object_level
object_flee object_create_child object_child0_gfx_ai42 object_child1_gfx_ai42 object_child2_gfx_ai42
object_child3_gfx_ai42 object_child4_gfx_ai42 object_create_child_random
"""

# Values the reader trims before use; every other value is taken as read.
TRIMMED_KEYS = frozenset("""object_health_bar_path object_danger_gfx_path object_health_bar_back_path
object_use_price_tag object_internal_name object_is_key_for_gate object_child0_gfx_ai42 object_child1_gfx_ai42
object_child2_gfx_ai42 object_child3_gfx_ai42 object_child4_gfx_ai42""".split())


def read_definition(path):
    """Recognised (key, value) pairs of a definition file in file order, read as the engine reads them."""
    lines = text_lines(path)
    pairs, i, keys = [], 0, definition_keys()
    while i < len(lines):
        key = definition_key(lines[i])
        i += 1
        if key in keys:
            value = lines[i] if i < len(lines) else ""
            i += 1
            pairs.append((key, value.strip(" ") if key in TRIMMED_KEYS else value))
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


WORLD_BODY_KEYS_WITH_VALUE = ("WORLD_GLOBAL_SOUND", "USE_AUTO_LAYER", "MAP_CAN_PAUSE", "MAP_USE_RESPAWN",
                              "MAP_USE_QUEST_SYSTEM", "MAP_FIGHT", "OFFSETX:", "OFFSETY:", "OBJECTSOURCE:",
                              "OBJECT_X:", "OBJECT_Y:", "OBJECTLAYER:", "OBJECT_W:", "OBJECT_H:", "FULLSCREEN:",
                              "QUESTBOOK_CHAPTERS")


def read_world(path):
    """(settings, records) of a world map file, read like the engine: head keys, then body pairs.

    records are dicts with source, x, y, layer (signed 8-bit), w, h, full_screen.
    """
    lines = text_lines(path)
    settings = {"started": False}
    records = []
    i = 0
    while i < len(lines):
        line = lines[i].rstrip(" ")
        i += 1
        if line in ("WORLD_VIEW_W", "WORLD_VIEW_H", "MAP OBJECTS:"):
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
        if key not in WORLD_BODY_KEYS_WITH_VALUE:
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
