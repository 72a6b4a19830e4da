#!/bin/sh
# Runs one GoogleTest program whole as one CTest test: every case in one
# process, in shuffled order, QUORVAN_TEST_REPEAT times (default 2). The full
# output goes to <log>; on failure the seed, the failing cases with their own
# output, and the lines that replay the run are printed.
#   RunTestProgram.sh <program> <log> [more GoogleTest options...]
# QUORVAN_TEST_SEED replays a run (1..99999); QUORVAN_TEST_LIMIT bounds the run
# in seconds (default 1700, under CTest's own limit of the program).
set -u
program=$1
log=$2
shift 2
mkdir -p "$(dirname "$log")"

seed=${QUORVAN_TEST_SEED:-$(( $(od -An -N4 -tu4 /dev/urandom) % 99999 + 1 ))}
repeat=${QUORVAN_TEST_REPEAT:-2}
set -- --gtest_shuffle --gtest_random_seed="$seed" --gtest_repeat="$repeat" "$@"
name=$(basename "$program")
echo "$name: shuffled with seed $seed, $repeat times (output in $log)"

timeout -k 10 "${QUORVAN_TEST_LIMIT:-1700}" "$program" "$@" >"$log" 2>&1
status=$?
if [ "$status" -eq 0 ]; then
    exit 0
fi

# The failing cases, each with the output of its failed run.
running=$(sed -n 's/^\[ RUN      \] //p' "$log" | tail -n 1)
failed=$(sed -n 's/^\[  FAILED  \] \([^ ,]*\).* ([0-9]* ms)$/\1/p' "$log" | sort -u)
if [ -n "$failed" ]; then
    # Each failing case once, with the output of its first failed run.
    awk '
        /^\[ RUN      \] / { block = $0 "\n"; lines = 1; running = $4; next }
        /^\[  FAILED  \] .* \([0-9]+ ms\)$/ {
            if (!(running in shown)) printf "%s%s\n\n", block, $0
            shown[running] = 1; block = ""; next
        }
        /^\[       OK \] / { block = ""; next }
        block != "" && lines < 80 { block = block $0 "\n"; lines++ }
    ' "$log"
    echo "$name failed with seed $seed:"
    echo "$failed" | sed 's/^/    /'
else
    # No case failed: the program stopped (a crash, an abort or the time
    # limit) in the case it was running.
    tail -n 40 "$log"
    if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
        echo "$name ran out of time with seed $seed${running:+, in $running}"
    else
        echo "$name stopped with status $status with seed $seed${running:+, in $running}"
    fi
fi
echo "Replay the run (under Xvfb, see README): QUORVAN_HEADLESS=1 QUORVAN_TEST_DATA=\"${QUORVAN_TEST_DATA:-}\" $program $*"
first=${failed%%
*}
echo "One case alone: $program --gtest_filter=${first:-$running}"
exit 1
