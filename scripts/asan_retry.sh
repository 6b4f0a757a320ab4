#!/usr/bin/env bash
# asan_retry.sh BUILD_DIR: after the sanitizer build's ctest run has failed, looks at each test it
# names as failed. The leak checker sometimes crashes in its own tracer while it stops the program
# at exit ("Tracer caught signal 11"), after every assertion has passed; a test that fails only
# that way is run once more with the address and undefined-behaviour checks still on and only the
# exit leak scan off, and must pass. Any other failure is printed and fails the run.
set -euo pipefail
B=$1
failed=$(mktemp)
log=$(mktemp)
trap 'rm -f "$failed" "$log"' EXIT
# Every ctest run below writes this file again: read it once, first.
cp "$B/Testing/Temporary/LastTestsFailed.log" "$failed" 2>/dev/null || {
  echo "asan: the run failed without naming a failed test" >&2
  exit 1
}
status=0
while IFS=: read -r _ name; do
  [ -n "$name" ] || continue
  re="^$(printf '%s' "$name" | sed 's/[][\.*^$+?(){}|]/\\&/g')\$"
  if (cd "$B" && ASAN_OPTIONS=detect_leaks=1 ctest -R "$re" --output-on-failure) >"$log" 2>&1; then
    echo "asan: $name passed when run alone"
  elif grep -q "Tracer caught signal" "$log" && grep -q "^\[  PASSED  \]" "$log" &&
       ! grep -q "ERROR: AddressSanitizer\|runtime error:\|ERROR: LeakSanitizer: detected" "$log"; then
    echo "asan: $name passed, then the leak checker's tracer crashed at exit; once more without the exit leak scan"
    (cd "$B" && ASAN_OPTIONS=detect_leaks=0 ctest -R "$re" --output-on-failure) || status=1
  else
    cat "$log"
    status=1
  fi
done <"$failed"
exit "$status"
