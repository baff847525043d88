"""Every word drawn into a picture, in English and German: a picture with words is made once per language,
the German one as its `.de` twin (`pause.de.png` beside `pause.png`), which the engine shows with `LANGUAGE` `DE`."""

import functools
import os

LANGUAGES = ("en", "de")

WORDS = {
    # Screens of the configuration.
    "loading": ("loading...", "lädt ..."),
    "pause": ("PAUSE", "PAUSE"),
    "pause_keys": ("A or ESC: resume    B: title", "A oder ESC: weiter    B: zum Titel"),
    "continue": ("CONTINUE?", "WEITERSPIELEN?"),
    "continue_keys": ("A: yes   B: no", "A: ja   B: nein"),
    "game_over": ("GAME OVER", "VERLOREN"),
    "game_over_keys": ("A: try again    B or ESC: title", "A: noch einmal    B oder ESC: zum Titel"),
    "controller_lost": ("CONTROLLER LOST", "CONTROLLER GETRENNT"),
    "controller_keys": ("connect a controller to play on", "Controller anschließen, dann geht es weiter"),
    # The title.
    "tagline": ("a tale of the heather and the stones", "eine Sage von Heide und Steinen"),
    "title_keys": ("SPACE: new game    A: continue    O: options    Y: quit",
                   "LEERTASTE: neues Spiel    A: weiter    O: Optionen    Y: beenden"),
    # The end.
    "the_end": ("THE END", "ENDE"),
    "end_lines": (("the temple is quiet, the swamp is safe", "thank you for playing"),
                  ("der Tempel schweigt, der Sumpf ist sicher", "danke fürs Spielen")),
    "end_keys": ("B or ESC: title    Y: quit", "B oder ESC: zum Titel    Y: beenden"),
    # World banners: (name, subtitle).
    "town_banner": (("BRACKENFORD", "a village on the moor"), ("BRACKENFORD", "ein Dorf im Moor")),
    "quarter_banner": (("INNER QUARTER", "four shops behind the north gate"),
                       ("INNERES VIERTEL", "vier Läden hinter dem Nordtor")),
    "meadow_banner": (("WILD MEADOW", "catch the four spiders"), ("WILDE WIESE", "fang die vier Spinnen")),
    "swamp_banner": (("FENWICK", "a village in the reeds"), ("FENWICK", "ein Dorf im Schilf")),
    "swamp_attack_banner": (("FENWICK", "the spiders are coming: beat them!"),
                            ("FENWICK", "die Spinnen kommen: schlag sie zurück!")),
    "swamp_win_banner": (("FENWICK", "saved: the temple gate stands open"),
                         ("FENWICK", "gerettet: das Tempeltor steht offen")),
    "dungeon_banner": (("SPIDER CAVE", "eggs, webs and an iron gate"), ("SPINNENHÖHLE", "Eier, Netze und ein Eisentor")),
    "vault_banner": (("THE VAULT", "three chests and a stubborn stone"),
                     ("DAS GEWÖLBE", "drei Truhen und ein störrischer Stein")),
    "temple_banner": (("DARK TEMPLE", "fire, rolling stone and the great roach"),
                      ("DUNKLER TEMPEL", "Feuer, ein Rollstein, die große Schabe")),
    "moor_banner": (("THE HIGH MOOR", "slimes in the heather"), ("DAS HOCHMOOR", "Schleime im Heidekraut")),
    "fen_banner": (("THE FEN ROAD", "the way to Fenwick"), ("DER FENNWEG", "der Weg nach Fenwick")),
    # The dark temple's rooms past its entrance hall.
    "fire_hall_banner": (("HALL OF FIRE", "braziers, flames and hatching eggs"),
                         ("FEUERHALLE", "Feuerschalen, Flammen, schlüpfende Eier")),
    "seals_banner": (("HALL OF SEALS", "two seals bar the way on"),
                     ("HALLE DER SIEGEL", "zwei Siegel versperren den Weg")),
    "brood_banner": (("THE BROOD HALL", "the red mother and her young"),
                     ("DIE BRUTHALLE", "die rote Mutter und ihre Jungen")),
    "roach_banner": (("THE ROACH'S LAIR", "beat the great roach, take its key"),
                     ("DER SCHABENHORT", "besiege die Schabe, hol den Schlüssel")),
}


def word(key, lang):
    """The text of key in lang ("en" or "de")."""
    en, de = WORDS[key]
    return de if lang == "de" else en


def twin_path(rel, lang):
    """Where the picture of lang lies: the English one under rel, the German one as its .de twin."""
    if lang == "en":
        return rel
    stem, ext = os.path.splitext(rel)
    return f"{stem}.{lang}{ext}"


def in_both_languages(rel, recipe):
    """(path, recipe) pairs of a picture with words: one per language, recipe taking the language."""
    return [(twin_path(rel, lang), functools.partial(recipe, lang)) for lang in LANGUAGES]


# The options screen: a table of what each control does, in whose keyboard and controller columns the
# engine writes the keys and buttons in effect (options_screen.def's object_controls_rows names the
# controls of each row, in this order), then the settings, whose values the engine writes too.
OPTIONS = {
    "title": ("OPTIONS", "OPTIONEN"),
    "keyboard": ("KEYBOARD", "TASTATUR"),
    "controller": ("CONTROLLER", "CONTROLLER"),
    "rows": (
        # (what it does, in English and German; the controls or settings the engine shows beside it)
        ("walk", "gehen", "walk_up walk_down walk_left walk_right"),
        ("throw the axe (while walking)", "Axt werfen (beim Gehen)", "attack"),
        ("pause", "Pause", "pause menu"),
        ("go on, continue", "weiter", "a"),
        ("back, close a text", "zurück, Text schließen", "b menu"),
        ("quit (title, end)", "beenden (Titel, Ende)", "y"),
        ("options (title)", "Optionen (Titel)", "options"),
        ("sound on or off", "Ton an oder aus", "sound"),
        ("save", "speichern", "save"),
        ("full screen", "Vollbild", "fullscreen"),
        ("screenshot", "Bildschirmfoto", "screenshot"),
    ),
    "settings": ("SETTINGS", "EINSTELLUNGEN"),
    "setting_rows": (
        ("language", "Sprache", "language"),
        ("sound", "Ton", "sound_on"),
        ("keys and buttons", "Tasten und Knöpfe", "controls_file"),
    ),
    # Beside the settings' values: where each is changed.
    "setting_hints": (
        ("LANGUAGE EN or DE in data/ini/ini.ini", "LANGUAGE EN oder DE in data/ini/ini.ini"),
        ("M switches it, in play too", "M schaltet ihn, auch im Spiel"),
    ),
    "controls_hint": ("velmoor --controls writes a controls file to start from",
                      "velmoor --controls schreibt eine Steuerungsdatei zum Anpassen"),
    "keys": ("B or ESC: back to the title", "B oder ESC: zurück zum Titel"),
}


def options_word(key, lang):
    """An entry of OPTIONS in lang; the rows come as (what, controls) pairs, the hints as a list."""
    value = OPTIONS[key]
    if key in ("rows", "setting_rows"):
        return [(row[1] if lang == "de" else row[0], row[2]) for row in value]
    if key == "setting_hints":
        return [hint[1] if lang == "de" else hint[0] for hint in value]
    return value[1] if lang == "de" else value[0]
