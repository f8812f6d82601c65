#!/usr/bin/env bash
# Prepares the default data root for a run: the work folder, the four gallery folders with the
# sample parts, and a sample photograph where the open dialog starts. Never replaces a file
# that is already there.
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
if [ -n "${QUORVALE_ROOT:-}" ]; then
  root=$QUORVALE_ROOT
elif [ -n "${XDG_DATA_HOME:-}" ]; then
  root=$XDG_DATA_HOME/quorvale
else
  root=$HOME/.local/share/quorvale
fi

mkdir -p "$root/D/RG" "$root/photos"

for gallery in eye eyebrow mouth body; do
  dir=$root/D/$gallery
  mkdir -p "$dir"
  src=$here/assets/parts/$gallery
  # A gallery the user has filled is left as it is.
  if [ -d "$src" ] && [ -z "$(ls -A "$dir")" ]; then
    cp -n "$src"/* "$dir"/ 2>/dev/null || true
  fi
done

if [ -f "$here/assets/sample/face.bmp" ] && [ ! -e "$root/photos/face.bmp" ]; then
  cp "$here/assets/sample/face.bmp" "$root/photos/face.bmp"
fi

echo "data root: $root"
