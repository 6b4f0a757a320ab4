#!/bin/sh
# Runs the JVM bridge test under -Xcheck:jni and fails on any JNI warning, which the JVM only
# prints.   run_bridge_test.sh JAVA CLASSPATH LIBRARY with-services|without-services
set -u
java=$1 classpath=$2 library=$3 mode=$4
out=$(mktemp)
trap 'rm -f "$out"' EXIT
SDL_AUDIODRIVER=dummy "$java" -Xcheck:jni -cp "$classpath" org.curbside.kitchen.BridgeTest \
  "$library" "$mode" >"$out" 2>&1
status=$?
cat "$out"
if grep -q "WARNING in native method\|FATAL ERROR in native method\|^WARNING: JNI" "$out"; then
  echo "JNI warnings above: failing"
  exit 1
fi
exit $status
