#!/usr/bin/env bash
# staged-install.sh BUILD_DIR VERSION: installs the build into a staging folder (DESTDIR, prefix
# /usr) and runs the installed quorvale-batch from there, as a user on a fresh account would:
# the first start lays out the data root from the installed parts, and a script opens the
# installed sample photo and stamps an installed part.
set -euo pipefail
build=$1 version=$2
stage=$(mktemp -d "${TMPDIR:-/tmp}/quorvale-stage.XXXXXX")
trap 'rm -rf "$stage"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR=$stage/dest cmake --install "$build" --prefix /usr >/dev/null
usr=$stage/dest/usr
batch=$usr/bin/quorvale-batch
[ -x "$batch" ] || fail "no installed quorvale-batch"
for f in share/man/man1/quorvale-batch.1.gz share/man/man1/quorvale.1.gz share/quorvale/sample/face.bmp; do
  [ -f "$usr/$f" ] || fail "$f not installed"
done
for g in eye eyebrow mouth body; do
  ls "$usr/share/quorvale/parts/$g"/*.bmp >/dev/null || fail "no $g parts installed"
done

[ "$("$batch" --version)" = "quorvale-batch (Quorvale) $version" ] || fail "--version: $("$batch" --version)"
"$batch" --help | grep -q '^Usage: quorvale-batch ' || fail "--help"
status=0; err=$("$batch" --frobnicate x.txt 2>&1 >/dev/null) || status=$?
[ "$status" = 2 ] && [ "$err" = "quorvale-batch: unrecognized option '--frobnicate'
Try 'quorvale-batch --help' for more information." ] || fail "unknown option: status $status, $err"

# A fresh account: no data root yet, none chosen.
export HOME=$stage/home
unset QUORVALE_ROOT XDG_DATA_HOME
mkdir -p "$HOME" "$stage/work"
root=$HOME/.local/share/quorvale
cd "$stage/work"
cat >script.txt <<SCRIPT
print Form3.ListView1
answer $root/photos/face.bmp
click Form1.Open1
print Form1.Image2
click Form1.OpenForm
click Form2.Button1
drag Form3.ListView1 eye_dot.bmp Form2.Image2 120 140
mouse down Form2.Image2 120 140
export Form2.Image2 cartoon.bmp
SCRIPT
out=$("$batch" script.txt 2>&1) || fail "script exit status $?: $out"
eyes=$(cd "$usr/share/quorvale/parts/eye" && LC_ALL=C ls | LC_ALL=C sort -f | paste -sd'|' | sed 's/|/ | /g')
expected="Form3.ListView1 = $eyes
Form1.Image2 = 212x160"
[ "$out" = "$expected" ] || fail "script printed
$out
expected
$expected"
[ -d "$root/D/RG" ] && [ -f "$root/D/RG/1.bmp" ] || fail "no work folder or work file in the prepared root"
cmp -s "$root/photos/face.bmp" "$usr/share/quorvale/sample/face.bmp" || fail "sample photo not in photos/"
[ -s cartoon.bmp ] || fail "no cartoon written"

# A default root that cannot be laid out (a file where a folder on its way should be) is said,
# not run on with empty galleries.
status=0; out=$(XDG_DATA_HOME=$stage/work/script.txt "$batch" script.txt 2>&1) || status=$?
[ "$status" = 1 ] || fail "an unpreparable root: status $status"
[ "$out" = "quorvale-batch: cannot prepare the data root $stage/work/script.txt/quorvale: Not a directory; QUORVALE_ROOT chooses another folder" ] \
  || fail "an unpreparable root: $out"

# A root someone chose is never prepared: the work folder is missing there, as before.
out=$(QUORVALE_ROOT=$stage/chosen "$batch" script.txt 2>&1) && fail "expected status 1 without a work folder"
[ ! -e "$stage/chosen" ] || fail "a chosen root was made"
grep -q "^error: Cannot create file $stage/chosen/D/RG/1.bmp" <<<"$out" || fail "chosen root: $out"

if [ -x "$usr/bin/quorvale" ]; then
  # No display is needed for these.
  v=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$usr/bin/quorvale" --version)
  [ "$v" = "quorvale (Quorvale) $version" ] || fail "quorvale --version: $v"
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$usr/bin/quorvale" --help | grep -q '^Usage: quorvale ' \
    || fail "quorvale --help"
  status=0; env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$usr/bin/quorvale" --frobnicate 2>/dev/null || status=$?
  [ "$status" = 2 ] || fail "quorvale with an unknown option: status $status"
  for f in share/applications/org.quorvale.Quorvale.desktop share/metainfo/org.quorvale.Quorvale.metainfo.xml \
           share/icons/hicolor/scalable/apps/org.quorvale.Quorvale.svg \
           share/icons/hicolor/48x48/apps/org.quorvale.Quorvale.png; do
    [ -f "$usr/$f" ] || fail "$f not installed"
  done
fi
echo "staged install under $stage: passed"
