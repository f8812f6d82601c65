#!/usr/bin/env bash
# check-silent.sh COMMAND [ARGS...]: passes when COMMAND succeeds and prints nothing (validators
# print their warnings and hints but exit 0 on them).
out=$("$@" 2>&1)
status=$?
[ -n "$out" ] && printf '%s\n' "$out"
[ "$status" = 0 ] && [ -z "$out" ]
