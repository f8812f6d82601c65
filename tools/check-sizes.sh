#!/usr/bin/env bash
# Fails, naming file and line, when a function of src/ runs over 80 lines or a source file over
# 450: past that a function does more than one thing and a file holds more than one idea.
#
# Functions are read by Universal Ctags (the Debian package universal-ctags), which gives each
# definition's first and last line; a lambda counts within the function that holds it. Files are
# the C++ sources and headers (the toolkit's translation catalogues are data, not code).
#
# Usage: tools/check-sizes.sh [ROOT]   (ROOT holds src/)
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
[[ -d $root/src ]] || { echo "check-sizes: no src/ in $root" >&2; exit 2; }
root=$(cd "$root" && pwd)
max_function=80
max_file=450

ctags_bin=$(command -v ctags-universal || command -v ctags || true)
if [[ -z $ctags_bin ]] || ! "$ctags_bin" --version 2>/dev/null | grep -q '^Universal Ctags'; then
    echo "check-sizes: Universal Ctags is needed (the universal-ctags package)" >&2
    exit 2
fi

cd "$root"
failures=0

too_long=$(find src -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' \) -print0 |
    sort -z | xargs -0 -r wc -l | awk -v max="$max_file" '$2 != "total" && $1 > max {
        printf "%s: %d lines (at most %d)\n", $2, $1, max
    }')
if [[ -n $too_long ]]; then
    echo "$too_long"
    failures=$((failures + $(wc -l <<<"$too_long")))
fi

# One line a function: NAME, FILE, then the fields; line: and end: are its first and last line.
too_long=$("$ctags_bin" --sort=no --languages=C++ --langmap=C++:+.h --c++-kinds=f --fields=+ne \
    -R -f - src | awk -F'\t' -v max="$max_function" '
    {
        name = $1 ~ /^__anon/ ? "(a lambda)" : $1
        first = ""; last = ""
        for (i = 4; i <= NF; i++) {
            if ($i ~ /^line:/) first = substr($i, 6)
            else if ($i ~ /^end:/) last = substr($i, 5)
        }
        if (first != "" && last == "")
            printf "%s:%d: function %s: its end cannot be read\n", $2, first, name
        else if (first != "" && last - first + 1 > max)
            printf "%s:%d: function %s is %d lines (at most %d)\n", $2, first, name, last - first + 1, max
    }' | sort -t: -k1,1 -k2,2n)
if [[ -n $too_long ]]; then
    echo "$too_long"
    failures=$((failures + $(wc -l <<<"$too_long")))
fi

exit $((failures > 0))
