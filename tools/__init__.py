"""The demo data's generators and checks, run as packages from the repository root (python3 -m tools.NAME)."""
