#!/usr/bin/env bash
# The game's own test suite, compiled to wasm by the browser build, run under node on the
# machine's files (the asset pack, the sources, temporary saves). Tests that need what the
# browser build has not (other processes, mounts, a second program on the save, threads, hard
# links) are left out, by name, below, each group with why.
# Prints the suites' counts as "N passed, N failed".
#
#   hosts/web/run_tests.sh [BUILD_DIR]        (default build-web)
set -uo pipefail
cd "$(dirname "$0")/../.."
B=${1:-build-web}

LEFT_OUT=(
  # A second process (the host or the test itself) reads or holds the save.
  LaunchTest.ASecondProcessReadsExactlyTheSeededSave
  LaunchTest.ASaveLockedByAnotherProgramKeepsItsProgressAndThePlayerIsToldOnce
  # Each case in a process of its own, some on a full or read-only file system mounted in a
  # namespace of its own: the browser build starts no processes (fork fails, and the test says so).
  StorePlaces.TroubleAroundAGoodSaveNeverSetsItAsideAndNonFilesAreRefused
  # A second connection writes the save beside the game's: the browser build keeps its save
  # locked for itself (there is no other program in a page), so the writes are refused as busy.
  LaunchTest.CraftedSavedValuesAreKeptOrReadIntoTheirRanges
  MenusTest.ABrokenReachLevelOpensTheFirstLevelOfTheMapInsteadOfLockingIt
  MenusTest.ABrokenStartOfTheRefillTimerStartsItAgainFromNow
  MenusTest.EveryKeyReadsIntoItsRangeAndSaysWhatItRepaired
  Store.ASecondGameOnTheSameSaveReadsItButNeverWritesIt
  StoreNumbers.EveryStoredFormReadsAsTheNumberItSpellsOrAsTheDefault
  # Sets TZ: the browser build's local time is the JavaScript engine's time zone.
  WalletTest.StartTimeIsReadWithTodaysDaylightSavingState
  # Sound through a mixer: node has no Web Audio (the page's sound), and SDL's silent driver
  # plays on a thread of its own, which the browser build (no threads) cannot start.
  SdlFixture.SoundsHaveHandlesThatOnlyStopTheirOwnSound
  SdlFixture.EveryChannelBusyTheOldestOneShotMakesRoom
  SdlFixture.SoundsAskedForBeforeTheMixerOpensPlayOnceItIs
  SdlFixture.PausesAndStopsBeforeTheMixerOpensStillHold
  # A screenshot or a recording written: an output file that must not replace one is put in
  # place by a hard link where there is no rename that refuses to replace, and the browser
  # build's file layer makes no hard links (the page offers neither option; the browser tests
  # look at the page's own frames).
  DesktopAppTest.AHeadlessRunDrawsOnlyTheScreenshotsFrame
  DesktopAppTest.TheHintOverlaySpotlightsItsPointOnScreen
  DesktopInputTest.ARecordedRunReplaysToTheSamePixelsAndScore
  DesktopAppTest.ScreenshotIsTakenAfterTheGameTimeAskedFor
  # Hard links and named pipes: the browser build's file layer makes no hard links (so neither
  # the tests' own nor the one that puts a new output file in place), and a named pipe made
  # there is an ordinary file.
  OutputFilesTest.OutputsAreRefusedWhenTheyAreTheSaveOrOneAnotherOrAlreadyThere
  OutputFilesTest.AWholeFileReplacesAnOldOneOnlyWhenToldTo
  OutputFilesTest.AFileIsReadWholeUpToItsLimitAndOnlyWhenRegular
  DesktopHostBridge.AnAnalyticsLogThatIsAPipeIsNeverWaitedOn
)
filter="-$(IFS=:; echo "${LEFT_OUT[*]}")"
echo "Left out (${#LEFT_OUT[@]}, see ${BASH_SOURCE[0]} for why): ${LEFT_OUT[*]}"

export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
# The desktop host finds this build's pack beside the program when the program lies in the build
# tree; under node the program has no folder of its own, so the run names the pack's folders (the
# ones a desktop test program finds by itself).
case $B in /*) built=$B ;; *) built=$PWD/$B ;; esac
export CURBSIDE_ASSET_DIR="$built/assets" CURBSIDE_ASSET_MANIFEST_DIR="$PWD/assets/manifest"
# emscripten 3.1.6's output reads files through node's own fetch unless told not to.
NODE=(node --no-experimental-fetch)
passed=0 failed=0
for suite in curbside_tests layers_tests; do
  log=$(mktemp)
  # Plain lines (the counts are read from them; the program sees the terminal's TERM).
  "${NODE[@]}" "$B/tests/$suite.js" --gtest_color=no --gtest_filter="$filter" >"$log" 2>&1
  rc=$?
  p=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\{0,1\}\..*/\1/p' "$log" | tail -1)
  f=$(sed -n 's/^\[  FAILED  \] \([0-9]*\) tests\{0,1\}, listed below.*/\1/p' "$log" | tail -1)
  p=${p:-0} f=${f:-0}
  if [ "$rc" -ne 0 ] && [ "$f" -eq 0 ]; then
    # Stopped before its summary (an abort): the run counts as one failure.
    f=1
    echo "$suite stopped before its end (exit $rc):"
    tail -5 "$log"
  fi
  grep '^\[  FAILED  \] [A-Za-z]' "$log" | sort -u
  echo "$suite: $p passed, $f failed"
  passed=$((passed + p)) failed=$((failed + f))
  rm -f "$log"
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
