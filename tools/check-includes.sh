#!/usr/bin/env bash
# Fails, naming file and line, when a source file includes a folder its layer may not, and,
# naming the library, when a library's CMake link list and its folder's includes disagree.
#
# Layers: a folder may include itself and any folder on a lower floor; folders on the same floor
# are siblings and may not include each other. qtcodecs stands beside the floors: it includes
# only platform and is included only by cli and the two front ends. Toolkit and OpenCV headers
# are held to their folders too. Quoted and angle-bracket includes are read alike, so
# <session/Session.h> is held to the table as "session/Session.h" is, and every toolkit form
# (<QString>, <QtCore/QString>, <qglobal.h>) counts as the toolkit.
#
# Links: each library (and program) made from a folder of src/ links exactly the project
# libraries whose folders its files include: one it links but never includes is a dependency
# nobody uses, one it includes but does not link works only while something else happens to
# bring it in. assist/opencv counts as a folder of its own.
#
# Usage: tools/check-includes.sh [ROOT]   (ROOT holds CMakeLists.txt and src/)
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
[[ -d $root/src ]] || { echo "check-includes: no src/ in $root" >&2; exit 2; }
root=$(cd "$root" && pwd)

# The floors, bottom to top (a folder not in the table has none).
declare -A floor=([platform]=0 [image]=1 [ops]=2 [region]=2 [face]=2 [compose]=2 [assist]=3 [script]=4
    [app]=5 [session]=6 [cli]=7 [qtshell]=8 [batch]=8)

# Sets why: the reason `from` may not include `to`, or nothing when it may. (Results go through
# variables, not output: a subshell for each of a thousand includes is most of the run.)
refusal() {
    local from=$1 to=$2
    why=""
    [[ $from == "$to" ]] && return 0
    if [[ $from == qtcodecs ]]; then
        [[ $to == platform ]] || why="qtcodecs includes only platform"
        return 0
    fi
    if [[ $to == qtcodecs ]]; then
        case $from in cli | qtshell | batch) ;; *) why="only cli, qtshell and batch include qtcodecs" ;; esac
        return 0
    fi
    local f=${floor[$from]:-} t=${floor[$to]:-}
    if [[ -z $f ]]; then why="folder $from is not in the layer table"; return 0; fi
    if [[ -z $t ]]; then why="folder $to is not in the layer table"; return 0; fi
    if ((t == f)); then why="$from and $to are siblings"; elif ((t > f)); then why="$to is above $from"; fi
    return 0
}

# Sets folder: the library folder a path under src/ belongs to (assist/opencv apart from assist).
library_folder() {
    case $1 in
        assist/opencv/*) folder=assist/opencv ;;
        */*) folder=${1%%/*} ;;
        *) folder="" ;;
    esac
}

toolkit_header='^(Q[A-Za-z0-9]+|Qt[A-Za-z0-9]*/.*|q[a-z0-9_]+\.h)$'
include_line='^[[:space:]]*#[[:space:]]*include[[:space:]]*(["<])([^">]+)[">]'

status=0
declare -A includes=()  # "folder included-folder" -> 1

cd "$root/src"
while IFS=: read -r file lineno line; do
    file=${file#./}
    from=${file%%/*}
    if ! [[ $line =~ $include_line ]]; then
        echo "src/$file:$lineno: an include the check cannot read: $line"
        status=1
        continue
    fi
    quote=${BASH_REMATCH[1]} target=${BASH_REMATCH[2]}
    why=""
    project=""
    top=${target%%/*}
    if [[ $quote == '"' ]]; then
        [[ $target == */* ]] && project=$target  # else a header beside the file
    elif [[ $target == */* && ( $top == qtcodecs || -n ${floor[$top]:-} ) ]]; then
        project=$target
    elif [[ $target =~ $toolkit_header ]]; then
        [[ $from == qtshell || $from == qtcodecs ]] || why="only qtshell and qtcodecs use the toolkit"
    elif [[ $target == opencv2/* || $target == opencv/* ]]; then
        [[ $file == assist/opencv/* ]] || why="only assist/opencv uses OpenCV"
    fi
    if [[ -n $project ]]; then
        refusal "$from" "$top"
        library_folder "$file"
        includer=$folder
        library_folder "$project"
        includes["$includer $folder"]=1
    fi
    if [[ -n $why ]]; then
        echo "src/$file:$lineno: includes $target: $why"
        status=1
    fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include' \
    --include='*.h' --include='*.hpp' --include='*.hh' --include='*.cpp' --include='*.cc' \
    --include='*.cxx' --include='*.inl' --include='*.ipp' --include='*.h.in' . | sort -t: -k1,1 -k2,2n)

# The CMake files that make the libraries of src/ (the top one and those in src/), as one
# command a line ("command arg arg ..."), comments dropped and each command's lines joined,
# every line prefixed with the folder the file sits in.
cmake_commands() {
    local list
    while IFS= read -r list; do
        awk -v dir="$(dirname "$list")" '
            { sub(/#.*/, "") }
            { text = text " " $0; depth += gsub(/\(/, "(") - gsub(/\)/, ")") }
            depth == 0 && text ~ /\(/ {
                gsub(/[()]/, " ", text); gsub(/[[:space:]]+/, " ", text); sub(/^ /, "", text)
                print dir " " text; text = ""
            }
            depth == 0 && text !~ /\(/ { text = "" }' "$root/$list"
    done < <(cd "$root" && { echo CMakeLists.txt; find src -name CMakeLists.txt | sort; })
}

# The folder of src/ a target is made from: a layer names it, qv_NAME is src/NAME (qv_a_b is
# src/a/b), a program is its source file's folder.
declare -A folder_of_target=()
target_folder() {
    local dir=$1 command=$2 name=$3
    shift 3
    if [[ $command == quorvale_layer ]]; then echo "$1"; return; fi
    if [[ $name == qv_* && -d $root/src/${name#qv_} ]]; then echo "${name#qv_}"; return; fi
    local folder=${name#qv_}
    folder=${folder//_//}
    if [[ $name == qv_* && -d $root/src/$folder ]]; then echo "$folder"; return; fi
    local source path
    for source in "$@"; do
        [[ $source == *.cpp && $source != *'$'* ]] || continue
        path=$source
        [[ $dir == . ]] || path=$dir/$source
        path=${path#./}
        if [[ $path == src/*/* ]]; then
            library_folder "${path#src/}"
            echo "$folder"
            return
        fi
    done
    return 0
}

declare -A links=()  # "folder linked-folder" -> 1
link_items=()
while read -r dir command name rest; do
    case $command in
        quorvale_layer | add_library | add_executable)
            [[ $name == *'$'* ]] && continue
            # shellcheck disable=SC2086
            folder=$(target_folder "$dir" "$command" "$name" $rest)
            if [[ -n $folder ]]; then folder_of_target[$name]=$folder; fi
            if [[ $command == quorvale_layer ]]; then
                read -r _ deps <<<"$rest"
                link_items+=("$name $deps")
            fi
            ;;
        target_link_libraries)
            [[ $name == *'$'* ]] || link_items+=("$name $rest")
            ;;
    esac
done < <(cmake_commands)

for entry in "${link_items[@]}"; do
    read -r name items <<<"$entry"
    folder=${folder_of_target[$name]:-}
    [[ -n $folder ]] || continue
    for item in $items; do
        linked=${folder_of_target[$item]:-}
        if [[ -n $linked && $linked != "$folder" ]]; then links["$folder $linked"]=1; fi
    done
done

problems=()
for pair in "${!links[@]}"; do
    [[ -n ${includes[$pair]:-} ]] && continue
    read -r folder linked <<<"$pair"
    problems+=("src/$folder links src/$linked but includes nothing of it")
done
made=" ${folder_of_target[*]} "
for pair in "${!includes[@]}"; do
    read -r folder included <<<"$pair"
    [[ $folder == "$included" || -n ${links[$pair]:-} ]] && continue
    # A folder no library is made of has nothing to link, nor anything to link it.
    [[ $made == *" $included "* && $made == *" $folder "* ]] || continue
    problems+=("src/$folder includes src/$included but does not link it")
done
if ((${#problems[@]})); then
    printf '%s\n' "${problems[@]}" | sort
    status=1
fi
exit $status
