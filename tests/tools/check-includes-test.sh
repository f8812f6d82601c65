#!/usr/bin/env bash
# check-includes-test.sh CHECKER: runs the include check on a small tree of three layers, first
# as it stands (it passes), then once for each way of breaking it, each of which must fail the
# check with the line that names the fault.
set -uo pipefail
checker=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# platform <- image <- session, each linking exactly what it includes.
make_tree() {
    local t=$1
    mkdir -p "$t/src/platform" "$t/src/image" "$t/src/session"
    cat >"$t/CMakeLists.txt" <<'EOF'
quorvale_layer(qv_platform platform)
quorvale_layer(qv_image image qv_platform)  # a comment (with parentheses)
quorvale_layer(qv_session session qv_image)
target_link_libraries(qv_session
  PUBLIC qv_platform
  PRIVATE ZLIB::ZLIB)
EOF
    printf '#include <string>\n#include <sys/stat.h>\n' >"$t/src/platform/Color.h"
    printf '#include "platform/Color.h"\n' >"$t/src/image/Luma.h"
    printf '#include "Luma.h"\n#include <vector>\n' >"$t/src/image/Luma.cpp"
    printf '#include <image/Luma.h>\n#  include "platform/Color.h"\n' >"$t/src/session/Session.cpp"
}

# name | what breaks it | a line the check must print
cases=(
"angle-bracket include from a lower floor|printf '#include <session/Session.h>\n' >>src/platform/Color.h|src/platform/Color.h:3: includes session/Session.h: session is above platform"
"angle-bracket include upward from a source file|printf '#include <session/X.h>\n' >>src/image/Luma.cpp|src/image/Luma.cpp:3: includes session/X.h: session is above image"
"toolkit header by its module folder|printf '#include <QtCore/QString>\n' >>src/image/Luma.h|src/image/Luma.h:2: includes QtCore/QString: only qtshell and qtcodecs use the toolkit"
"toolkit header by class name|printf '#include <QImage>\n' >>src/platform/Color.h|src/platform/Color.h:3: includes QImage: only qtshell and qtcodecs use the toolkit"
"toolkit header in its old lower-case form|printf '#include <qglobal.h>\n' >>src/session/Session.cpp|src/session/Session.cpp:3: includes qglobal.h: only qtshell and qtcodecs use the toolkit"
"OpenCV outside its folder|printf '#include <opencv2/core.hpp>\n' >>src/image/Luma.cpp|src/image/Luma.cpp:3: includes opencv2/core.hpp: only assist/opencv uses OpenCV"
"an include through a macro|printf '#include HEADER\n' >>src/image/Luma.cpp|src/image/Luma.cpp:3: an include the check cannot read: #include HEADER"
"a link line without its includes|sed -i 's/^#include <image.*//' src/session/Session.cpp|src/session links src/image but includes nothing of it"
"a link added on a later line without its includes|printf 'target_link_libraries(qv_image PUBLIC qv_session)\n' >>CMakeLists.txt|src/image links src/session but includes nothing of it"
"an include without its link line|sed -i 's/ qv_platform)  #/)  #/' CMakeLists.txt|src/image includes src/platform but does not link it"
"an include whose link sits in a multi-line call|sed -i 's/PUBLIC qv_platform/PUBLIC/' CMakeLists.txt|src/session includes src/platform but does not link it"
)

source "$(dirname "${BASH_SOURCE[0]}")/refuse-each.sh"
check_trees "broken trees"
