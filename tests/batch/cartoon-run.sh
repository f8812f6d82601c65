#!/usr/bin/env bash
# A small quorvale-batch --cartoon run as the build made it (the sanitizer build included, which
# has neither a face detector nor a PNG writer, hence --format bmp): the photos and a missing one
# each settle with a summary that counts them all, the status is 0 or 1, no private root stays
# and no sanitizer report was written. Usage: cartoon-run.sh QUORVALE-BATCH ASSETS
set -euo pipefail
batch=$1 assets=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/root/D/RG" "$work/tmp" "$work/photos"
for g in eye eyebrow mouth body; do cp -r "$assets/parts/$g" "$work/root/D/"; done
cp "$assets/sample/face.bmp" "$work/photos/a.bmp"
cp "$assets/sample/face.bmp" "$work/photos/b.bmp"
status=0
(cd "$work" && QUORVALE_ROOT="$work/root" TMPDIR="$work/tmp" ASAN_OPTIONS=log_path="$work/asan" \
    UBSAN_OPTIONS=log_path="$work/ubsan" "$batch" --cartoon --format bmp --jobs 2 --out out photos missing.bmp \
    >"$work/stdout" 2>"$work/stderr") || status=$?
cat "$work/stdout" "$work/stderr"
fail() { echo "cartoon-run: $*" >&2; exit 1; }
[[ $status == 0 || $status == 1 ]] || fail "exit status $status"
summary=$(tail -n 1 "$work/stdout")
[[ $summary =~ ^([0-9]+)\ cartoons,\ ([0-9]+)\ failed$ ]] || fail "no summary line: $summary"
((BASH_REMATCH[1] + BASH_REMATCH[2] == 3)) || fail "three photos, but: $summary"
grep -q "missing.bmp: no such photo" "$work/stderr" || fail "the missing photo is not named"
for n in a b; do
    if [[ -e $work/out/$n.bmp ]]; then
        for f in $n.face.bmp $n.qvb $n.json; do [[ -s $work/out/$f ]] || fail "$n.bmp made $n.bmp but not $f"; done
    else
        grep -q "^photos/$n.bmp: ." "$work/stderr" || fail "photos/$n.bmp neither made nor failed with a reason"
    fi
done
[[ -z $(ls -A "$work/tmp") ]] || fail "left in the temporary folder: $(ls -A "$work/tmp")"
if compgen -G "$work/asan*" >/dev/null || compgen -G "$work/ubsan*" >/dev/null; then
    cat "$work"/asan* "$work"/ubsan* 2>/dev/null >&2
    fail "a sanitizer report"
fi
echo "cartoon-run: $summary"
