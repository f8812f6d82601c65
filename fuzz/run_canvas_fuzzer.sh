#!/bin/sh
# Runs the canvas fuzzer: run_canvas_fuzzer.sh BUILD_DIR [SECONDS]
# BUILD_DIR was configured with -DQUORVALE_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++. Each input is a
# run of drawing operations on a small picture with coordinates up to the ends of the 32-bit
# range. Seeds: corpus/canvas; new inputs go to BUILD_DIR/canvas-corpus. A primitive must cost
# what the picture holds, not what its coordinates span, so a slow input (-timeout) is a
# finding like a crash; findings land in BUILD_DIR as crash-*/timeout-*/oom-* files.
set -eu
build=$1
seconds=${2:-600}
here=$(cd "$(dirname "$0")" && pwd)
ninja -C "$build" canvas_fuzzer
mkdir -p "$build/canvas-corpus"
cd "$build"
exec ./fuzz/canvas_fuzzer -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -max_len=512 \
  -print_final_stats=1 canvas-corpus "$here/corpus/canvas"
