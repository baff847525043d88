"""A tiny deterministic RGBA raster library for the picture generators and the world preview: canvas,
masks, paints, noise, a bitmap font and a reproducible PNG writer."""

from .canvas import Canvas, read_png
from .mask import Mask, ellipse_points, polygon_bbox, rounded_rect_points, thick_segment, translate
from .paint import (FuncPaint, LinearGradient, RadialGradient, Solid, ValueNoise, as_paint, hgradient, mix, rgba,
                    shade, vgradient, with_alpha)
from .png import decode_png, encode_png, write_png
from .text import CAP_ROWS, GLYPH_ROWS, GLYPHS, draw_text, text_layout, text_mask, text_width

__all__ = ["Canvas", "read_png", "Mask", "ellipse_points", "polygon_bbox", "rounded_rect_points", "thick_segment",
           "translate", "FuncPaint", "LinearGradient", "RadialGradient", "Solid", "ValueNoise", "as_paint",
           "hgradient", "mix", "rgba", "shade", "vgradient", "with_alpha", "decode_png", "encode_png", "write_png",
           "CAP_ROWS", "GLYPH_ROWS", "GLYPHS", "draw_text", "text_layout", "text_mask", "text_width"]
