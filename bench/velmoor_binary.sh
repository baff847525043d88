# Sourced by the benchmark scripts: picks the Velmoor binary to measure.
#   velmoor_binary SCRIPT [BINARY]   prints BINARY, else build/release/velmoor, else build/test/velmoor,
#                                    or names SCRIPT on stderr and fails when none can run
velmoor_binary() {
    local script="$1" bin="${2:-}" root candidate
    root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
    if [ -z "$bin" ]; then
        for candidate in "$root/build/release/velmoor" "$root/build/test/velmoor"; do
            [ -x "$candidate" ] && { bin="$candidate"; break; }
        done
    fi
    [ -n "$bin" ] && [ -x "$bin" ] || { echo "$script: no Velmoor binary (build one, or name it)" >&2; return 2; }
    printf '%s\n' "$bin"
}
