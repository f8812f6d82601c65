#!/usr/bin/env bash
# Fails, naming file and line, when a source file includes a folder its layer may not.
# A folder may include itself and any folder on a lower floor; folders on the same floor are
# siblings and may not include each other. qtcodecs stands beside the floors: it includes only
# platform and is included only by cli and the two front ends. Toolkit and OpenCV headers are
# held to their folders too. Usage: tools/check-includes.sh [SRC_DIR]
set -euo pipefail
src=${1:-"$(dirname "$0")/../src"}

# The floors, bottom to top.
floor_of() {
    case $1 in
        platform) echo 0 ;;
        image) echo 1 ;;
        ops | region | face | compose) echo 2 ;;
        assist) echo 3 ;;
        script) echo 4 ;;
        app) echo 5 ;;
        session) echo 6 ;;
        cli) echo 7 ;;
        qtshell | batch) echo 8 ;;
        *) echo "" ;;
    esac
}

# Why `from` may not include `to`, or nothing when it may.
refusal() {
    local from=$1 to=$2
    [[ $from == "$to" ]] && return 0
    if [[ $from == qtcodecs ]]; then
        [[ $to == platform ]] || echo "qtcodecs includes only platform"
        return 0
    fi
    if [[ $to == qtcodecs ]]; then
        case $from in cli | qtshell | batch) ;; *) echo "only cli, qtshell and batch include qtcodecs" ;; esac
        return 0
    fi
    local f t
    f=$(floor_of "$from")
    t=$(floor_of "$to")
    if [[ -z $f ]]; then echo "folder $from is not in the layer table"; return 0; fi
    if [[ -z $t ]]; then echo "folder $to is not in the layer table"; return 0; fi
    if ((t == f)); then echo "$from and $to are siblings"; elif ((t > f)); then echo "$to is above $from"; fi
}

status=0
cd "$src"
while IFS=: read -r file lineno line; do
    file=${file#./}
    from=${file%%/*}
    [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*([\"\<])([^\"\>]+) ]] || continue
    quote=${BASH_REMATCH[1]} target=${BASH_REMATCH[2]}
    why=""
    if [[ $quote == '"' ]]; then
        [[ $target == */* ]] || continue  # a header beside the file
        why=$(refusal "$from" "${target%%/*}")
    elif [[ $target =~ ^(Q[A-Za-z]+|qdrawutil\.h)$ && $from != qtshell && $from != qtcodecs ]]; then
        why="only qtshell and qtcodecs use the toolkit"
    elif [[ $target == opencv2/* && $file != assist/opencv/* ]]; then
        why="only assist/opencv uses OpenCV"
    fi
    if [[ -n $why ]]; then
        echo "src/$file:$lineno: includes $target: $why"
        status=1
    fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include' --include='*.h' --include='*.cpp' --include='*.h.in' . | sort -t: -k1,1 -k2,2n)
exit $status
