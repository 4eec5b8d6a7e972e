#!/bin/bash
# Drives the real q7 program on real files in a temporary folder, one case a run:
#   cases.sh <q7> <case> [<set_database_methods>]
# Files are checked with sqlite3 and cmp; a case fails with a line saying why.
set -u
Q7=$1
CASE=$2
SET_METHODS=${3:-}
HERE=$(cd "$(dirname "$0")" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK" || exit 1
# The user's own preferences stay out of the runs.
export XDG_CONFIG_HOME="$WORK/user-config"

fail() {
  echo "FAIL ($CASE): $*"
  echo "--- stdout"; cat out 2>/dev/null
  echo "--- stderr"; cat err 2>/dev/null
  exit 1
}
# Runs q7 with the arguments; its status in RC, its output in out and err.
run() {
  "$HERE/../run_q7.sh" "$Q7" "$@" >out 2>err
  RC=$?
}
expect_status() { [ "$RC" = "$1" ] || fail "exit status $RC, expected $1"; }
expect_error() { grep -qF -- "$1" err || fail "no \"$1\" on the standard error"; }
# A shortcut that asks for a new structure (and its data file beside it).
new_shortcut() {  # <shortcut> <structure path>
  cat >"$1" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<database_shortcut structure_file="file://$2" create_structure_file="true"/>
XML
}
# A fresh application database Shop in a package folder.
make_shop() {
  mkdir -p Shop.q7base
  new_shortcut new.q7link "$WORK/Shop.q7base/Shop.Q7B"
  run new.q7link
  expect_status 0
}
# Keeps copies of files to compare after a run, and the folder's listing.
listing() { find . -not -name '*.kept' -not -name 'listing.*' -not -name out -not -name err | sort; }
keep() { for f in "$@"; do cp "$f" "$f.kept"; done; listing >listing.kept; }
unchanged() {
  for f in "$@"; do cmp -s "$f" "$f.kept" || fail "$f changed"; done
  listing | diff listing.kept - >/dev/null || fail "files appeared or disappeared"
}
# The structure's resources as "TYPE ID" lines.
resources() {
  sqlite3 "$1" "SELECT char((F1>>24)&255,(F1>>16)&255,(F1>>8)&255,F1&255) || ' ' || F2 FROM T1
                WHERE F1 > 1 ORDER BY 1"
}

case $CASE in
new_and_reopen)
  make_shop
  grep -q "opened Shop" out || fail "the database name is not Shop"
  for r in "DBSt 0" "PAQ7 0" "PAQ7 1" "PAQ7 2" "PAQ7 3" "PRQ7 0" "PRQ7 1" "TPQ7 0"; do
    resources Shop.q7base/Shop.Q7B | grep -qx "$r" || fail "no resource $r in the new structure"
  done
  resources Shop.q7base/Shop.Q7B | grep -q "^TFQ7 " || fail "no project form catalogue"
  [ -f Shop.q7base/Shop.journal ] || fail "no journal beside the new data file"
  journal=$(sqlite3 Shop.q7base/Shop.Q7D "SELECT value FROM q7_data WHERE key='journal_path'")
  [ "$journal" = "$WORK/Shop.q7base/Shop.journal" ] || fail "the data file names the journal \"$journal\""
  run new.q7link
  expect_status 0
  run Shop.q7base/Shop.Q7B
  expect_status 0
  run Shop.q7base/Shop.Q7B Shop.q7base/Shop.Q7D
  expect_status 0
  ;;
in_use)
  make_shop
  keep Shop.q7base/Shop.Q7D Shop.q7base/Shop.journal
  # Another program holds the data file while q7 tries it.
  flock -x Shop.q7base/Shop.Q7D -c "\"$HERE/../run_q7.sh\" \"$Q7\" Shop.q7base/Shop.Q7B >out 2>err"
  RC=$?
  expect_status 1
  expect_error "$WORK/Shop.q7base/Shop.Q7D"
  expect_error "is open in another program"
  unchanged Shop.q7base/Shop.Q7D Shop.q7base/Shop.journal
  run Shop.q7base/Shop.Q7B
  expect_status 0
  ;;
truncated | overwritten | bad_header)
  make_shop
  cp Shop.q7base/Shop.Q7D damaged.Q7D
  case $CASE in
    truncated) truncate -s 5000 damaged.Q7D ;;
    overwritten) head -c 4096 /dev/zero | tr '\0' 'x' | dd of=damaged.Q7D bs=1 seek=4096 conv=notrunc 2>/dev/null ;;
    bad_header) printf 'not a data file!' | dd of=damaged.Q7D bs=1 seek=0 conv=notrunc 2>/dev/null ;;
  esac
  keep damaged.Q7D Shop.q7base/Shop.Q7B
  run Shop.q7base/Shop.Q7B damaged.Q7D
  expect_status 3
  expect_error "$WORK/damaged.Q7D"
  expect_error "restart asked: data_opening_mode 4"
  unchanged damaged.Q7D
  ;;
other_structure)
  make_shop
  mkdir Other
  new_shortcut other.q7link "$WORK/Other/Other.Q7B"
  run other.q7link
  expect_status 0
  keep Other/Other.Q7D
  run Shop.q7base/Shop.Q7B Other/Other.Q7D
  expect_status 1
  expect_error "$WORK/Other/Other.Q7D"
  expect_error "belongs to another structure"
  unchanged Other/Other.Q7D
  ;;
other_journal)
  make_shop
  mkdir Other
  new_shortcut other.q7link "$WORK/Other/Other.Q7B"
  run other.q7link
  expect_status 0
  cp Other/Other.journal Shop.q7base/Shop.journal
  keep Shop.q7base/Shop.Q7D Shop.q7base/Shop.journal
  run Shop.q7base/Shop.Q7B
  expect_status 3
  expect_error "$WORK/Shop.q7base/Shop.journal"
  expect_error "journal of another data file"
  expect_error "restart asked: without the data file"
  unchanged Shop.q7base/Shop.Q7D Shop.q7base/Shop.journal
  ;;
components)
  make_shop
  mkdir -p Made/Lib.q7base Shop.q7base/Components
  new_shortcut lib.q7link "$WORK/Made/Lib.Q7B"
  run lib.q7link
  expect_status 0
  cp Made/Lib.Q7B Shop.q7base/Components/
  run Shop.q7base/Shop.Q7B
  expect_status 0
  grep -q "q7cm" err && fail "one component gave an error"
  # A package of the same name in the same folder.
  new_shortcut lib.q7link "$WORK/Made/Lib.q7base/Lib.Q7B"
  run lib.q7link
  expect_status 0
  cp -r Made/Lib.q7base Shop.q7base/Components/
  keep Shop.q7base/Components/Lib.Q7B Shop.q7base/Components/Lib.q7base/Lib.Q7B
  run Shop.q7base/Shop.Q7B
  expect_status 0
  expect_error 'error q7cm 11 db_name="Lib"'
  cmp -s Shop.q7base/Components/Lib.Q7B Shop.q7base/Components/Lib.Q7B.kept || fail "a component changed"
  cmp -s Shop.q7base/Components/Lib.q7base/Lib.Q7B Shop.q7base/Components/Lib.q7base/Lib.Q7B.kept || fail "a component changed"
  ;;
database_methods)
  # The first process runs "On Startup", then "On Exit" as the program quits; a method's
  # error is reported with its name and the database still closes.
  make_shop
  "$SET_METHODS" "$WORK/Shop.q7base/Shop.Q7B" "$WORK/Shop.q7base/Shop.Q7D" '1=$0:=@NoSuchStartup' '3=$0:=@NoSuchExit' >/dev/null 2>&1 ||
    fail "the database methods were not stored"
  run Shop.q7base/Shop.Q7B
  expect_status 0
  expect_error "database method onStartup ended on error"
  expect_error "database method onExit ended on error"
  expect_error 'method_name="onStartup"'  # raised as its "Q7RT" error
  grep -q "closed Shop" out || fail "the database was not closed"
  # A shortcut may skip the start-up method.
  cat >skip.q7link <<XML
<?xml version="1.0" encoding="UTF-8"?>
<database_shortcut structure_file="file://$WORK/Shop.q7base/Shop.Q7B" skip_onstartup_method="true"/>
XML
  run skip.q7link
  expect_status 0
  grep -q onStartup err && fail "the start-up method ran"
  expect_error "database method onExit ended on error"
  ;;
startup_commands)
  # "On Startup" calls commands of the catalogue q7 loads: a core command, a data command
  # (the trigger level, 0 outside a trigger) and a document command that writes a file.
  make_shop
  "$SET_METHODS" "$WORK/Shop.q7base/Shop.Q7B" "$WORK/Shop.q7base/Shop.Q7D" \
    "1=#1237(\"$WORK/started.txt\";\"level \"+#10(#398))" >/dev/null 2>&1 || fail "the database methods were not stored"
  run Shop.q7base/Shop.Q7B
  expect_status 0
  grep -q "ended on error" err && fail "a database method ended on an error"
  [ "$(cat started.txt 2>/dev/null)" = "level 0" ] || fail "On Startup did not write its file: $(cat started.txt 2>/dev/null)"
  ;;
startup_saves_a_record)
  # "On Startup" creates a record of a table the structure's definition made and saves it;
  # sqlite3 then finds it in the data file.
  mkdir -p Shop.q7base
  cat >def.xml <<XML
<?xml version="1.0" encoding="UTF-8"?>
<base name="Shop">
  <table name="Orders" id="1"><field name="Code" id="1" type="4"/><field name="Total" id="2" type="6"/></table>
</base>
XML
  cat >new.q7link <<XML
<?xml version="1.0" encoding="UTF-8"?>
<database_shortcut structure_file="file://$WORK/Shop.q7base/Shop.Q7B" create_structure_file="true"
  definition_import_file="file://$WORK/def.xml"/>
XML
  run new.q7link
  expect_status 0
  "$SET_METHODS" "$WORK/Shop.q7base/Shop.Q7B" "$WORK/Shop.q7base/Shop.Q7D" \
    '1=#68(`1.0`)' '1=`1.1`:=4242' '1=`1.2`:=12.5' '1=#53(`1.0`)' >/dev/null 2>&1 ||
    fail "the database methods were not stored"
  run Shop.q7base/Shop.Q7B
  expect_status 0
  grep -q "ended on error" err && fail "a database method ended on an error"
  [ "$(sqlite3 Shop.q7base/Shop.Q7D 'SELECT F1, F2 FROM T1')" = "4242|12.5" ] ||
    fail "the saved record is not in the data file: $(sqlite3 Shop.q7base/Shop.Q7D 'SELECT * FROM T1')"
  ;;
recorded_data)
  # A data file elsewhere is found again from the structure alone, also when the folders move.
  mkdir -p Shop.q7base Data
  cat >new.q7link <<XML
<?xml version="1.0" encoding="UTF-8"?>
<database_shortcut structure_file="file://$WORK/Shop.q7base/Shop.Q7B" create_structure_file="true"
  data_file="file://$WORK/Data/Shop.Q7D" create_data_file="true"/>
XML
  run new.q7link
  expect_status 0
  [ -f Data/Shop.Q7D ] && [ -f Data/Shop.journal ] || fail "the data file or its journal was not made in Data"
  run Shop.q7base/Shop.Q7B
  expect_status 0
  [ -e Shop.q7base/Shop.Q7D ] && fail "a data file was made beside the structure"
  mkdir Inside
  mv Shop.q7base Inside/
  mv Data Inside/Shop.q7base/
  run Inside/Shop.q7base/Shop.Q7B Inside/Shop.q7base/Data/Shop.Q7D
  expect_status 0
  mv Inside Moved
  run Moved/Shop.q7base/Shop.Q7B
  expect_status 0
  ;;
rebuild | rebuild_without_journal)
  make_shop
  truncate -s 5000 Shop.q7base/Shop.Q7D
  cp Shop.q7base/Shop.Q7D damaged.copy
  [ $CASE = rebuild_without_journal ] && mv Shop.q7base/Shop.journal elsewhere.journal
  # The restart the damaged file asks for: the damaged-data opening mode.
  cat >recover.q7link <<XML
<?xml version="1.0" encoding="UTF-8"?>
<database_shortcut structure_file="file://$WORK/Shop.q7base/Shop.Q7B" data_opening_mode="4"/>
XML
  keep Shop.q7base/Shop.Q7D
  run recover.q7link
  if [ $CASE = rebuild_without_journal ]; then
    expect_status 3
    expect_error "restart asked: open_tools"
    expect_error "no journal to rebuild it from"
    unchanged Shop.q7base/Shop.Q7D
  else
    expect_status 0
    kept=$(ls Shop.q7base | grep -E '^Shop [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}h[0-9]{2}m[0-9]{2}\.Q7D$')
    [ -n "$kept" ] || fail "the damaged data file was not kept under a time-stamped name"
    cmp -s "Shop.q7base/$kept" damaged.copy || fail "the kept data file changed"
    run Shop.q7base/Shop.Q7B
    expect_status 0
  fi
  ;;
no_structure)
  run missing.Q7B
  expect_status 1
  expect_error "$WORK/missing.Q7B"
  run
  expect_status 1
  expect_error "no structure file or shortcut file given"
  ;;
*)
  fail "unknown case"
  ;;
esac
echo "ok ($CASE)"
