#!/bin/bash
# The q7 program on the orders demo in a temporary folder, one case a run:
#   cases.sh <q7> <q7-codeimport> <case>
# A case fails with a line saying why.
set -u
Q7=$1
IMPORT=$2
CASE=$3
HERE=$(cd "$(dirname "$0")" && pwd)
DEMO=$HERE/../../../examples/orders
WORK=$(mktemp -d)
PID=
trap '[ -n "$PID" ] && kill -KILL $PID 2>/dev/null; rm -rf "$WORK"' EXIT
cd "$WORK" || exit 1
export XDG_CONFIG_HOME=$WORK/config XDG_DATA_HOME=$WORK/share

fail() {
  echo "FAIL ($CASE): $*"
  echo "--- stdout"; cat out 2>/dev/null
  echo "--- stderr"; cat err 2>/dev/null
  echo "--- log"; cat Logs/q7.log 2>/dev/null
  exit 1
}
# The demo's export and a shortcut that makes its structure and data file here.
prepare() {  # [<methods folder>]
  "$IMPORT" "$DEMO/structure.xml" "${1:-$DEMO/methods}" export >out 2>err || return 1
  cat >orders.q7link <<XML
<?xml version="1.0" encoding="UTF-8"?>
<database_shortcut structure_file="file://$WORK/Orders.Q7B" create_structure_file="true" data_file="file://$WORK/Orders.Q7D" create_data_file="true" definition_import_file="file://$DEMO/structure.xml" resources_import_file="file://$WORK/export/AllResources.xml"/>
XML
}
# Starts q7 on the demo and waits until it serves.
start() {  # [<q7>]
  "${1:-$Q7}" orders.q7link >out 2>err &
  PID=$!
  for _ in $(seq 500); do
    grep -q "^q7: serving" out && return 0
    kill -0 $PID 2>/dev/null || fail "q7 ended before serving"
    sleep 0.02
  done
  fail "q7 did not serve within 10 s"
}
# Sends the signal and expects q7 to end within 2 s with status 0.
stop_with() {  # <signal>
  kill -"$1" $PID
  for _ in $(seq 100); do
    kill -0 $PID 2>/dev/null || break
    sleep 0.02
  done
  kill -0 $PID 2>/dev/null && fail "q7 still runs 2 s after SIG$1"
  wait $PID
  RC=$?
  PID=
  [ "$RC" = 0 ] || fail "exit status $RC after SIG$1, expected 0"
}
orders() { sqlite3 Orders.Q7D "SELECT F1 || ':' || F6 FROM T3 ORDER BY F1" | tr '\n' ' '; }
# The data after a run: sound, every record the log reports there, On Exit logged.
check_data() {
  [ "$(sqlite3 Orders.Q7D 'PRAGMA integrity_check')" = ok ] || fail "the data file is damaged"
  [ "$(sqlite3 Orders.Q7D 'SELECT count(*) FROM T1')" = 3 ] || fail "not 3 customers"
  [ "$(orders)" = "1:60.0 2:99.0 3:50.0 4:30.0 " ] || fail "orders (number:total) are $(orders)"
  grep -q "On Startup: order 1 of Ada Byron totals 60" Logs/q7.log || fail "order 1 not reported"
  grep -q "On Startup: order 2 of Ada Byron totals 99" Logs/q7.log || fail "order 2 not reported"
  grep -q "On Startup: 4 orders, 3 customers, sum 239" Logs/q7.log || fail "no summary in the log"
  grep -q "On Exit: 4 orders kept" Logs/q7.log || fail "On Exit did not log"
}

case $CASE in
pipe_then_int)
  # SIGPIPE changes nothing; SIGINT ends the run cleanly; the next run keeps the data.
  prepare || fail "the demo's texts do not import"
  start
  grep -q "created 3 customers" Logs/q7.log || fail "the first start did not fill the tables"
  kill -PIPE $PID
  sleep 0.3
  kill -0 $PID 2>/dev/null || fail "SIGPIPE ended q7"
  stop_with INT
  check_data
  [ ! -s err ] || fail "errors on the first run"
  start
  stop_with INT
  [ "$(grep -c "created 3 customers" Logs/q7.log)" = 1 ] || fail "the second start filled the tables again"
  check_data
  [ ! -s err ] || fail "errors on reopening (a journal to integrate?)"
  ;;
term)
  prepare || fail "the demo's texts do not import"
  start
  stop_with TERM
  check_data
  ;;
no_ldap)
  # The program without its components folder's 'LDAP': status 1 and one line naming it.
  mkdir -p bin
  cp "$Q7" bin/q7
  prepare || fail "the demo's texts do not import"
  bin/q7 orders.q7link >out 2>err
  RC=$?
  [ "$RC" = 1 ] || fail "exit status $RC without 'LDAP', expected 1"
  [ "$(wc -l <err)" = 1 ] && grep -q "'LDAP'" err || fail "not one line naming 'LDAP'"
  [ ! -e Orders.Q7B ] || fail "a database was made without 'LDAP'"
  ;;
on_exit_never_ends)
  # An On Exit that never ends is aborted 10 s into the quit; the data is closed sound.
  cp -r "$DEMO/methods" methods
  printf 'LOG EVENT(5;"On Exit: looping")\nWhile (True)\nEnd while\n' >"methods/[databaseMethod]/onExit.q7m"
  prepare methods || fail "the texts do not import"
  start
  kill -TERM $PID
  SECONDS=0
  wait $PID
  RC=$?
  PID=
  [ "$RC" = 0 ] || fail "exit status $RC, expected 0"
  [ $SECONDS -ge 9 ] && [ $SECONDS -le 13 ] || fail "ended after $SECONDS s, not 10"
  grep -q "method_name=\"onExit\"" err || fail "the aborted On Exit is not reported"
  [ "$(sqlite3 Orders.Q7D 'PRAGMA integrity_check')" = ok ] || fail "the data file is damaged"
  [ "$(sqlite3 Orders.Q7D 'SELECT count(*) FROM T3')" = 4 ] || fail "orders lost"
  ;;
bad_texts)
  # A method that does not load stops the import (so tools/run before q7), naming its file
  # and line.
  cp -r "$DEMO/methods" methods
  printf 'If (1=1)\n\t$x:=[Nowhere]Name\nEnd if\n' >methods/Broken.q7m
  prepare methods && fail "a method that does not parse was imported"
  grep -q "Broken.q7m: line 2" err || fail "the error does not name the file and line"
  [ ! -e export ] || fail "an export was written"
  # A definition that does not load stops it too, naming the definition.
  echo '<base name="x"><table' >bad.xml
  "$IMPORT" bad.xml "$DEMO/methods" export >out 2>err && fail "a definition that does not load was imported"
  grep -q "bad.xml" err || fail "the error does not name the definition"
  [ ! -e export ] || fail "an export was written"
  ;;
*)
  fail "unknown case"
  ;;
esac
exit 0
