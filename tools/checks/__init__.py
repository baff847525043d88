"""Data and source checks: the demo data against the engine, and the layer rule of src/."""
