# Sourced by the tests of the tree checks, after they define make_tree, $checker, $work and the
# array `cases`, each entry "name|commands that break a fresh tree|a line the check must print".
# check_trees WHAT: the fresh tree must pass "$checker"; every broken one must fail it and print
# its line. Says what was refused (WHAT names the broken trees) and returns 1 on any failure.
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

check_trees() {
    local what=$1 entry name breakage expected out tree="$work/case"
    make_tree "$work/plain"
    if ! out=$(bash "$checker" "$work/plain" 2>&1); then fail "the tree as it stands: $out"; fi
    for entry in "${cases[@]}"; do
        IFS='|' read -r name breakage expected <<<"$entry"
        rm -rf "$tree"
        make_tree "$tree"
        (cd "$tree" && eval "$breakage")
        if out=$(bash "$checker" "$tree" 2>&1); then
            fail "$name: the check passed"
        elif ! grep -qxF -- "$expected" <<<"$out"; then
            fail "$name: expected \"$expected\", got: $out"
        fi
    done
    ((failures == 0)) && echo "all ${#cases[@]} $what refused, the plain one passed"
    ((failures == 0))
}
