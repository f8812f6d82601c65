#!/usr/bin/env bash
# check-sizes-test.sh CHECKER: runs the size check on a small tree, first as it stands (every
# function and file at its limit, which passes), then once for each way of going past a limit,
# each of which must fail the check with the line that names the fault.
set -uo pipefail
checker=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A function of BODY lines between its opening and closing lines, named NAME.
function_of() {
    local name=$1 body=$2
    echo "int $name(int x) {"
    for ((i = 0; i < body; i++)); do echo "    x += $i;"; done
    echo "    return x;"
    echo "}"
}

# An 80-line function in a source file, an 80-line inline function in a header, a 450-line file.
make_tree() {
    local t=$1
    mkdir -p "$t/src/image" "$t/src/cli"
    function_of Resample 77 >"$t/src/image/Resample.cpp"
    { echo "#pragma once"; echo "inline"; function_of Parse 77; } >"$t/src/cli/Options.h"
    for ((i = 0; i < 450; i++)); do echo "// $i"; done >"$t/src/cli/Notes.cpp"
}

# name | what breaks it | a line the check must print
cases=(
"a function of 81 lines|sed -i '2i\\    x += 1;' src/image/Resample.cpp|src/image/Resample.cpp:1: function Resample is 81 lines (at most 80)"
"an inline function of 81 lines in a header|sed -i '4i\\    x += 1;' src/cli/Options.h|src/cli/Options.h:3: function Parse is 81 lines (at most 80)"
"a long function after others|function_of Later 90 >>src/image/Resample.cpp|src/image/Resample.cpp:81: function Later is 93 lines (at most 80)"
"a long lambda counts within its function|{ echo 'void Run() {'; echo '  auto f = [](int x) {'; printf '    x += %s;\n' \$(seq 80); echo '  };'; echo '}'; } >src/image/Run.cpp|src/image/Run.cpp:1: function Run is 84 lines (at most 80)"
"a source file of 451 lines|echo '// one more' >>src/cli/Notes.cpp|src/cli/Notes.cpp: 451 lines (at most 450)"
"a header of 451 lines|cp src/cli/Notes.cpp src/image/Big.h && echo '// one more' >>src/image/Big.h|src/image/Big.h: 451 lines (at most 450)"
)

source "$(dirname "${BASH_SOURCE[0]}")/refuse-each.sh"
check_trees "oversized trees"
