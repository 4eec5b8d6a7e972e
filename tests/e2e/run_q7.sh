#!/bin/bash
# Runs q7 with the arguments to the end: once it serves (its "q7: serving" line), it is
# stopped with SIGTERM as a service manager would. Its standard output is passed on, its
# standard error goes through, its exit status is this script's.
#   run_q7.sh <q7> [arguments...]
Q7=$1
shift
OUT=$(mktemp)
trap 'rm -f "$OUT"' EXIT
"$Q7" "$@" >"$OUT" &
PID=$!
for _ in $(seq 3000); do
  kill -0 "$PID" 2>/dev/null || break
  if grep -q "^q7: serving" "$OUT"; then
    kill -TERM "$PID"
    break
  fi
  sleep 0.02
done
wait "$PID"
RC=$?
cat "$OUT"
exit $RC
