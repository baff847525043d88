"""Picture recipes of the demo game, drawn with tools.raster; __main__.py writes them all."""
