#!/usr/bin/env bash
# The figure data compiled into the game must be what the authoring files
# say: regenerate it (the tool checks every figure first) and compare.
set -u
root=$1
out=$(mktemp)
trap 'rm -f "$out"' EXIT
python3 "$root/tools/figures/velquin_figures.py" generate "$out" || exit 1
if ! cmp -s "$out" "$root/core/figure_data.cpp"; then
    echo "FAIL: core/figure_data.cpp is not what tools/figures/library/ gives; run:"
    echo "  /usr/bin/python3 tools/figures/velquin_figures.py generate"
    diff -u "$root/core/figure_data.cpp" "$out" | head -40
    exit 1
fi
echo "figure data matches its authoring files"
