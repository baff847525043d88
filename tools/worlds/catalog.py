"""Every world of the demo game with the song it plays: the town's, the swamp's and the dungeon's builders.
The dark temple's rooms and the armourer's room are drawn in Tiled instead (data/tiled/)."""

from . import dungeon, swamp, town


# The song each world plays (files in data/sound/, written by tools/sounds/make_sounds.sh): the engine takes
# the file part of WORLD_GLOBAL_SOUND below SOUNDPATH. The inner quarter shares its houses' song, the
# swamp houses their village's, and the options screen the title's. Worlds drawn in Tiled (data/tiled/) name
# their song in the map's WORLD_GLOBAL_SOUND property.
SONGS = {"intro.worldmap": "title.ogg", "town.worldmap": "town.ogg", "in_town_town.worldmap": "houses.ogg",
         "0.worldmap": "meadow.ogg", "def_house.worldmap": "houses.ogg",
         "power_up_house.worldmap": "houses.ogg", "shield_up_house.worldmap": "houses.ogg",
         "options.worldmap": "title.ogg", "endofworld.worldmap": "end.ogg", "1.worldmap": "moor.ogg",
         "swamptown.worldmap": "swamp.ogg", "swamptown_attack.worldmap": "swamp_attack.ogg",
         "swamptown_win.worldmap": "swamp.ogg", "swamp_house.worldmap": "swamp.ogg",
         "swamp_house_fight_win.worldmap": "swamp.ogg", "swamp_attack_up_house.worldmap": "swamp.ogg",
         "swamp_shield_up_house.worldmap": "swamp.ogg", "swamp_power_up_house.worldmap": "swamp.ogg",
         "swamp_attack_up_house_win.worldmap": "swamp.ogg", "swamp_shield_up_house_win.worldmap": "swamp.ogg",
         "swamp_power_up_house_win.worldmap": "swamp.ogg", "dungeon_0_2.worldmap": "dungeon.ogg",
         "dungeon_0_2_01.worldmap": "dungeon.ogg", "dark_temple.worldmap": "temple.ogg",
         "fen_road.worldmap": "swamp.ogg"}


def with_song(make, song):
    """The world builder `make` with `song` in its header's WORLD_GLOBAL_SOUND (the builders leave it empty)."""
    def make_with_song(gfx_dir):
        text = make(gfx_dir)
        empty = "\r\nWORLD_GLOBAL_SOUND\r\n\r\n"
        if empty not in text:
            raise ValueError("the world header has no empty WORLD_GLOBAL_SOUND line")
        return text.replace(empty, f"\r\nWORLD_GLOBAL_SOUND\r\n{song}\r\n", 1)
    return make_with_song


def all_worlds():
    """(name, builder) of every world, each with its song."""
    return [(name, with_song(make, SONGS[name])) for name, make in town.WORLDS + swamp.WORLDS + dungeon.WORLDS]
