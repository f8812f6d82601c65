#!/bin/sh
# Runs the picture loader fuzzer: run_picture_fuzzer.sh BUILD_DIR [SECONDS]
# BUILD_DIR was configured with -DQUORVALE_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ (and the window
# on, so the toolkit's readers take part). An input's first byte picks the file extension
# (0 bmp, 1 png, 2 jpg, 3 gif, 4 ico, 5 emf, 6 xyz, modulo 7). Seeds: corpus/picture, and
# every BMP seed of the decoder fuzzer tagged as a .bmp file. New inputs go to
# BUILD_DIR/picture-corpus; findings land in BUILD_DIR as crash-*/timeout-*/oom-* files.
set -eu
build=$1
seconds=${2:-600}
here=$(cd "$(dirname "$0")" && pwd)
suite="$here/../../shared/testdata/bmpsuite"
ninja -C "$build" picture_load_fuzzer
mkdir -p "$build/picture-corpus" "$build/picture-seeds"
for f in "$here"/corpus/bmp/*.bmp "$suite"/g/*.bmp "$suite"/q/*.bmp "$suite"/b/*.bmp; do
  [ -f "$f" ] || continue
  { printf '\000'; cat "$f"; } > "$build/picture-seeds/bmp_$(basename "$f")"
done
# The toolkit reports every damaged file it meets; thousands a second drown the fuzzer's own lines.
export QT_LOGGING_RULES="${QT_LOGGING_RULES:-qt.gui.imageio*=false}"
cd "$build"
exec ./fuzz/picture_load_fuzzer -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=70000 \
  -print_final_stats=1 picture-corpus "$here/corpus/picture" picture-seeds
