# Sourced by the tests of the tree checks. Each entry of the array `cases` is
# "name|commands that break a fresh tree|a line the check must print"; every broken tree must
# make "$checker" fail and print that line. Uses the caller's make_tree, fail and $work.
refuse_each() {
    local entry name breakage expected out tree="$work/case"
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
}
