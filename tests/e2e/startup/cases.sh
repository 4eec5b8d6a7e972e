#!/bin/bash
# The q7 program's start-up choice on real files in a temporary folder, one case a run:
#   cases.sh <q7> <case>
# A case fails with a line saying why.
set -u
Q7=$1
CASE=$2
HERE=$(cd "$(dirname "$0")" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK" || exit 1
export XDG_CONFIG_HOME=$WORK/config XDG_DATA_HOME=$WORK/share

fail() {
  echo "FAIL ($CASE): $*"
  echo "--- stdout"; cat out 2>/dev/null
  echo "--- stderr"; cat err 2>/dev/null
  exit 1
}
run() { "$HERE/../run_q7.sh" "$Q7" "$@" >out 2>err; RC=$?; }
expect_status() { [ "$RC" = "$1" ] || fail "exit status $RC, expected $1"; }
expect_error() { grep -qF -- "$1" err || fail "no \"$1\" on the standard error"; }
# A new database: structure $1, data file $2 (made by q7 through a shortcut).
new_db() {
  cat >new.q7link <<XML
<?xml version="1.0" encoding="UTF-8"?>
<database_shortcut structure_file="file://$WORK/$1" create_structure_file="true" data_file="file://$WORK/$2" create_data_file="true"/>
XML
  run new.q7link
  expect_status 0
  rm -f new.q7link
}
# The structure's resources as "TYPE ID" lines.
resources() {
  sqlite3 "$1" "SELECT char((F1>>24)&255,(F1>>16)&255,(F1>>8)&255,F1&255) || ' ' || F2 FROM T1 WHERE F1 > 1 ORDER BY 1"
}
# The data file the structure records after the last open.
recorded() {
  sqlite3 "$1" "SELECT hex(value) FROM q7_info WHERE key='extra'" |
    python3 -c 'import sys; print(bytes(c for c in bytes.fromhex(sys.stdin.read().strip()) if c >= 32).decode("latin-1"))' |
    grep -o "$2" | head -1
}

case $CASE in
positional)
  # Positional paths win over the options; with three, only the first counts.
  mkdir a b
  new_db a/A.Q7B a/A.Q7D
  new_db b/B.Q7B b/B.Q7D
  cp b/B.Q7D b/Y.Q7D
  run -s a/A.Q7B -d a/A.Q7D b/B.Q7B b/Y.Q7D
  expect_status 0
  grep -q "opened B" out || fail "the positional structure did not win"
  recorded b/B.Q7B Y.Q7D | grep -q . || fail "the positional data file did not win"
  run -s a/A.Q7B --data a/A.Q7D
  expect_status 0
  grep -q "opened A" out || fail "the options did not open A"
  run b/B.Q7B a/A.Q7D b/Y.Q7D
  expect_status 0
  recorded b/B.Q7B Y.Q7D | grep -q . || fail "with three paths the structure did not keep the data file it records"
  ;;
package_folders)
  # Q7B before Q7C, in any case of the extension; a folder holding only another name's
  # compiled structure; a folder that is no package is refused, launch documents unread.
  mkdir -p Shop.q7base Only.Q7BASE Plain
  new_db Shop.q7base/Shop.Q7C Shop.q7base/Compiled.Q7D
  new_db Shop.q7base/Shop.Q7B Shop.q7base/Shop.Q7D
  run Shop.q7base
  expect_status 0
  grep -q "opened Shop" out || fail "the package did not open"
  recorded Shop.q7base/Shop.Q7B Shop.Q7D | grep -q . || fail "the interpreted structure was not chosen"
  new_db Only.Q7BASE/Other.Q7C Only.Q7BASE/Other.Q7D
  run "$WORK/Only.Q7BASE/"
  expect_status 0
  grep -q "opened Only" out || fail "the compiled structure of another name was not chosen"
  run -s Plain
  expect_status 1
  expect_error "Plain: no database structure, package folder or shortcut to open"
  ;;
shortcuts)
  # A local shortcut opens its structure; a remote one names a server (none can be reached:
  # -10509 naming it); a damaged one opens nothing.
  mkdir s
  new_db s/S.Q7B s/S.Q7D
  cat >local.q7link <<XML
<?xml version="1.0" encoding="UTF-8"?>
<database_shortcut structure_file="file://$WORK/s/S.Q7B" data_file="file://$WORK/s/S.Q7D"/>
XML
  run local.q7link
  expect_status 0
  grep -q "opened S" out || fail "the local shortcut did not open"
  cat >remote.q7link <<XML
<?xml version="1.0" encoding="UTF-8"?>
<database_shortcut is_remote="true" server_database_name="Books" server_path="db.example:19812" user_name="ann" password="pw-kept-away"/>
XML
  run remote.q7link
  expect_status 1
  expect_error 'Q7RT 10509 database_name="Books"'
  # The older shortcut's password went to the credential store, and nowhere else.
  [ "$(grep -rl pw-kept-away .)" = "./share/Q7/credentials" ] || fail "the password is in $(grep -rl pw-kept-away .)"
  grep -q 'user_name="ann"' remote.q7link || fail "the shortcut lost its user name"
  echo '<database_shortcut structure_file=' >broken.q7link
  run broken.q7link
  expect_status 1
  expect_error "no database structure, package folder or shortcut to open"
  ;;
launch_documents)
  # The data file before its structure; two structures: the first wins, the second is not
  # taken as data.
  mkdir l
  new_db l/L.Q7B l/L.Q7D
  new_db l/M.Q7B l/M.Q7D
  cp l/L.Q7D l/Z.Q7D
  run l/Z.Q7D l/L.Q7B
  expect_status 0
  grep -q "opened L" out || fail "the structure given second did not open"
  recorded l/L.Q7B Z.Q7D | grep -q . || fail "the data file given first was not used"
  run l/M.Q7B l/L.Q7B l/Z.Q7D
  expect_status 0
  grep -q "opened M" out || fail "the first structure did not win"
  recorded l/M.Q7B M.Q7D | grep -q . || fail "the first structure did not keep its data file"
  ;;
urls)
  # URLs handed over at launch: a file URL opens its structure; a "q7" URL names a server
  # database (none can be reached: -10509 naming its host), and its password is neither
  # shown nor written; another scheme opens nothing.
  mkdir u
  new_db u/U.Q7B u/U.Q7D
  run "file://$WORK/u/U.Q7B"
  expect_status 0
  grep -q "opened U" out || fail "the file URL did not open"
  run "q7://ann:pw-of-url@db.example:19812"
  expect_status 1
  expect_error 'Q7RT 10509 database_name="db.example"'
  run "http://ann:pw-of-url@db.example"
  expect_status 1
  expect_error "the URL given names no database to open"
  ! grep -rq pw-of-url . || fail "the URL's password was shown or written"
  ;;
refused)
  # A foreign structure, a data file too new, a missing data file: -10509 naming the
  # database, a clear message, nothing created.
  mkdir r
  new_db r/R.Q7B r/R.Q7D
  before=$(ls -R r)
  sqlite3 r/R.Q7D "PRAGMA user_version=196608"
  run r/R.Q7B
  expect_status 1
  expect_error 'Q7RT 10509 database_name="R.Q7B"'
  expect_error "made by a newer version"
  sqlite3 r/R.Q7D "PRAGMA user_version=0"
  mv r/R.Q7D r/gone.Q7D
  run r/R.Q7B r/R.Q7D
  expect_status 1
  expect_error 'Q7RT 10509 database_name="R.Q7B"'
  expect_error "R.Q7D: no such data file"
  [ ! -e r/R.Q7D ] || fail "a missing data file was created"
  mv r/gone.Q7D r/R.Q7D
  sqlite3 foreign.Q7B "CREATE TABLE t(x)"
  run -s foreign.Q7B
  expect_status 1
  expect_error "foreign.Q7B: no database structure"
  # (SQLite's own side files of a read of the structure aside.)
  [ "$(ls -R r | grep -v -e '-shm$' -e '-wal$')" = "$before" ] || fail "files appeared or disappeared: $(ls -R r)"
  ;;
definition)
  # A structure from a definition (uuid and collation kept), then with a settings file,
  # then with a resource export; a definition that does not parse fails with its message.
  cat >def.xml <<XML
<?xml version="1.0" encoding="UTF-8"?>
<base name="Shop" uuid="0123456789ABCDEF0123456789ABCDEF" collation_locale="fr">
  <table name="Customers" id="1"><field name="Name" id="1" type="10" limiting_length="40"/><field name="Code" id="2" type="4"/></table>
  <table name="Orders" id="2"><field name="Total" id="1" type="6"/></table>
</base>
XML
  shortcut() {  # <structure> [<third file>]
    local third=""
    [ -n "${2:-}" ] && third=" resources_import_file=\"file://$WORK/$2\""
    cat >make.q7link <<XML
<?xml version="1.0" encoding="UTF-8"?>
<database_shortcut structure_file="file://$WORK/$1" create_structure_file="true" definition_import_file="file://$WORK/def.xml"$third/>
XML
  }
  mkdir d1 d2 d3
  shortcut d1/D.Q7B
  run make.q7link
  expect_status 0
  [ "$(sqlite3 d1/D.Q7B "SELECT name FROM q7_table ORDER BY num" | tr '\n' ' ')" = "Customers Orders " ] ||
    fail "the definition's tables are not in the structure"
  sqlite3 d1/D.Q7D .schema | grep -qF '"T1"("ID" INTEGER PRIMARY KEY,"F1" TEXT COLLATE Q7,"F2" INTEGER)' ||
    fail "the data file has no table for Customers"
  sqlite3 d1/D.Q7D .schema | grep -qF '"T2"("ID" INTEGER PRIMARY KEY,"F1" REAL)' || fail "the data file has no table for Orders"
  sqlite3 d1/D.Q7B "SELECT value FROM q7_info WHERE key='uuid'" | tr -d '-' | grep -qi 0123456789ABCDEF0123456789ABCDEF ||
    fail "the uuid was not kept"
  recorded d1/D.Q7B "collation_locale[^a-z]*fr" | grep -q . || fail "the collation was not kept"
  cat >s.Q7Settings <<XML
<?xml version="1.0" encoding="UTF-8"?>
<preferences><database/></preferences>
XML
  for r in "PRQ7 0" "TPQ7 0" "LIBA 0" "OLGV 0" "LiHe 0"; do
    resources d1/D.Q7B | grep -qx "$r" || fail "no default record $r"
  done
  shortcut d2/D.Q7B s.Q7Settings
  run make.q7link
  expect_status 0
  sqlite3 d2/D.Q7B "SELECT name FROM q7_table" | grep -q Orders || fail "no tables with a settings file"
  resources d2/D.Q7B | grep -qx "LIBA 0" || fail "no default records with a settings file"
  # An export of d1's resources without the three small records, plus one of its own.
  python3 "$HERE/export_resources.py" d1/D.Q7B export LIBA:0 OLGV:0 LiHe:0
  mkdir d4
  shortcut d4/D.Q7B export/AllResources.xml
  run make.q7link
  expect_status 0
  resources d4/D.Q7B | grep -qx "XTRA 7" || fail "the export's own resource is missing"
  ! resources d4/D.Q7B | grep -qx "LIBA 0" || fail "default records were written beside an export"
  echo '<base name="x"><table' >def.xml
  shortcut d3/D.Q7B
  run make.q7link
  expect_status 1
  expect_error "XmlStruct_FailedToParseDefinition"
  [ ! -e d3/D.Q7B ] || fail "a structure was made from a definition that does not parse"
  ;;
*)
  fail "unknown case"
  ;;
esac
echo "ok ($CASE)"
