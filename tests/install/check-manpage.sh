#!/usr/bin/env bash
# check-manpage.sh PAGE SECTION...: the page formats with man -l without a single warning and
# shows each SECTION heading.
set -u
page=$1; shift
err=$(mktemp)
trap 'rm -f "$err"' EXIT
text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=all -l "$page" 2>"$err")
status=$?
if [ "$status" != 0 ] || [ -s "$err" ]; then
  echo "man -l $page: status $status"; cat "$err"; exit 1
fi
for section in "$@"; do
  grep -qx "$section" <<<"$text" || { echo "$page: no section $section"; exit 1; }
done
echo "$page: $(wc -l <<<"$text") lines, no warnings"
