#!/usr/bin/env bash
# The program's only command line: --help and --version print to standard output and end with 0;
# any other argument ends with a one-line message on standard error and a non-zero status.
# None of them needs a display.
#   command_line.sh PROGRAM VERSION
set -euo pipefail
exe=${1:?usage: command_line.sh PROGRAM VERSION}
version=${2:?usage: command_line.sh PROGRAM VERSION}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail=0
check() { if eval "$2"; then echo "ok: $1"; else echo "FAIL: $1"; fail=1; fi; }
run() { rc=0; env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$exe" "$@" >"$work/out" 2>"$work/err" || rc=$?; }

run --help
check "--help ends with 0" "[ $rc = 0 ]"
check "--help writes nothing to stderr" "[ ! -s '$work/err' ]"
check "--help shows both options" "grep -q -- '--help' '$work/out' && grep -q -- '--version' '$work/out'"
check "--help points to the man page" "grep -q 'schaubild(1)' '$work/out'"

run --version
check "--version ends with 0" "[ $rc = 0 ]"
check "--version writes nothing to stderr" "[ ! -s '$work/err' ]"
check "--version prints 'Schaubild $version'" "[ \"\$(cat '$work/out')\" = 'Schaubild $version' ]"

# Unknown options, Qt's own options, a file name, an empty argument, and the good ones with more.
for args in "--hilfe" "-h" "-platform offscreen" "liste.txt" "''" "--help --version" "--version x"; do
  eval "run $args"
  check "'$args' ends with a non-zero status" "[ $rc != 0 ]"
  check "'$args' prints nothing to stdout" "[ ! -s '$work/out' ]"
  check "'$args' gives one line on stderr" "[ \"\$(wc -l <'$work/err')\" = 1 ] && grep -q '^schaubild: ' '$work/err'"
done

# Printing into a closed pipe or a full device is an error, not a silent success.
if [ -w /dev/full ]; then
  rc=0; "$exe" --version >/dev/full 2>/dev/null || rc=$?
  check "--version into a full device fails" "[ $rc != 0 ]"
fi
exit $fail
