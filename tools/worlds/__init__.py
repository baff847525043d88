"""World generators of the demo game (python3 -m tools.worlds) and the preview (python3 -m tools.worlds.preview)."""
