#!/bin/sh
# Runs the BMP decoder fuzzer: run_bmp_fuzzer.sh BUILD_DIR [SECONDS]
# BUILD_DIR was configured with -DQUORVALE_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++.
# New inputs go to BUILD_DIR/bmp-corpus; the seeds are our fixtures (corpus/bmp) and the
# BMP suite from the shared test data when it is there. Findings land in BUILD_DIR as
# crash-*/timeout-*/oom-* files: add each as a fixture to the decoder tests.
set -eu
build=$1
seconds=${2:-600}
here=$(cd "$(dirname "$0")" && pwd)
suite="$here/../../shared/testdata/bmpsuite"
ninja -C "$build" bmp_decode_fuzzer
mkdir -p "$build/bmp-corpus"
seeds="$here/corpus/bmp"
for d in g q b x; do
  if [ -d "$suite/$d" ]; then seeds="$seeds $suite/$d"; fi
done
cd "$build"
exec ./fuzz/bmp_decode_fuzzer -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=70000 \
  -print_final_stats=1 bmp-corpus $seeds
