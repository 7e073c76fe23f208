#!/bin/sh
# Compiles sources with clang, front end only, four at a time, so code gcc takes but the
# distribution's clang refuses is caught. Usage: syntax_check.sh CLANG FLAG... -- FILE...
set -eu
clang=$1
shift
flags=""
while [ "$1" != "--" ]; do
  flags="$flags $1"
  shift
done
shift
# shellcheck disable=SC2086 # the flags are words on purpose
printf '%s\n' "$@" | xargs -P 4 -I{} sh -c "$clang -std=c++20 -fsyntax-only $flags {} || exit 255"
