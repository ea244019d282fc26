#!/usr/bin/env bash
# Checks install/make-installation and the base schema it builds.
# Usage: test_make_installation.sh REPO [BINDIR]  (BINDIR: where the built inskel is)
set -uo pipefail

repo="${1:?usage: test_make_installation.sh REPO}"
script="$repo/install/make-installation"
schema="$repo/install/schema.sql"

passed=0
failed=0
ok() { passed=$((passed + 1)); }
bad() {
    failed=$((failed + 1))
    echo "FAIL: $*" >&2
}
check() { # check DESCRIPTION COMMAND...
    local what="$1"
    shift
    if "$@"; then ok; else bad "$what"; fi
}
equals() { # equals DESCRIPTION EXPECTED ACTUAL
    if [ "$2" == "$3" ]; then ok; else bad "$1: expected [$2], got [$3]"; fi
}

command -v sqlite3 >/dev/null || {
    echo "FAIL: the sqlite3 command-line shell is needed" >&2
    exit 1
}

work="$(cd "$(mktemp -d)" && pwd -P)"
trap 'rm -rf -- "$work"' EXIT
folder="$work/inst alación" # blank and accent: both must survive the settings file
db="$folder/QZ900.db"
q() { sqlite3 -batch "$db" "$@"; }

# --- a first run makes the installation ------------------------------------
out="$(QZ_RUN_INSKEL= "$script" "$folder" 2>"$work/err")"
rc=$?
equals "first run exit code (stderr: $(cat "$work/err"))" 0 "$rc"
export_line="$(grep '^export QZ900_INI_DIR=' <<<"$out")"
check "prints the export line" test -n "$export_line"
equals "the export line names the folder" "$folder" "$(eval "${export_line#export }"; echo "$QZ900_INI_DIR")"
check "TMP folder" test -d "$folder/TMP"
check "RPT folder" test -d "$folder/RPT"
check "database file" test -f "$db"
equals "journal mode" wal "$(q 'PRAGMA journal_mode;')"

# --- settings file: Windows-1252, CR LF, four keys ---------------------------
ini="$folder/QZ900.INI"
check "settings file" test -f "$ini"
ini_utf8="$(iconv -f CP1252 -t UTF-8 <"$ini")"
equals "every line ends in CR LF" 0 "$(grep -vc $'\r$' <<<"$ini_utf8")"
ini_utf8="$(tr -d '\r' <<<"$ini_utf8")"
equals "section line" "[Options]" "$(head -n1 <<<"$ini_utf8")"
ini_value() { sed -n "s/^$1=//p" <<<"$ini_utf8"; }
equals "SysPath" "$folder/" "$(ini_value SysPath)"
equals "DBPath" "$folder/" "$(ini_value DBPath)"
equals "DBName" "QZ900.db" "$(ini_value DBName)"
equals "SysUser" "ADMIN" "$(ini_value SysUser)"
check "DBPath followed by DBName is the database" test "$(ini_value DBPath)$(ini_value DBName)" -ef "$db"

# --- sent-table list for the installer ----------------------------------------
env_file="$folder/TMP/env951.txt"
check "sent-table list file" test -f "$env_file"
equals "sent-table list lines end in CR LF" 0 "$(grep -vc $'\r$' "$env_file")"
equals "sent-table list lines with 13 fields" 31 "$(tr -d '\r' <"$env_file" | grep -cE '^([^|]*\|){13}$')"
equals "sent-table list has the CONTROL row" 1 "$(grep -c '^0951|CONTROL|' "$env_file")"

# --- tables, column counts and column order -------------------------------------
expected_tables="ACTA CAB CLAVES CONT DET ERROR HACTA HCAB HDET PARAM Reportes SPOOL envio_t"
equals "base tables" "$expected_tables" \
    "$(q "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name COLLATE BINARY;" | tr '\n' ' ' | sed 's/ $//')"
columns() { q "SELECT name FROM pragma_table_info('$1') ORDER BY cid;" | tr '\n' ' ' | sed 's/ $//'; }
while read -r table count; do
    equals "column count of $table" "$count" "$(q "SELECT count(*) FROM pragma_table_info('$table');")"
    equals "primary key of $table is named PK_$table" 1 \
        "$(grep -c "CONSTRAINT \"PK_$table\" PRIMARY KEY" "$schema")"
done <<'EOF'
CAB 12
HCAB 16
DET 8
HDET 10
ACTA 14
HACTA 15
PARAM 4
CONT 5
CLAVES 2
ERROR 2
SPOOL 7
Reportes 3
envio_t 13
EOF
for table in CAB DET ACTA HCAB HDET HACTA; do
    cols="$(columns "$table")"
    equals "$table opens with the return key" "tip_doc_d doc_id_d periodo formulario" \
        "$(cut -d' ' -f1-4 <<<"${cols,,}")"
    cols="${cols,,}"
    equals "$table ends with cNumero" "cnumero" "${cols##* }"
done
without() { # without "COLUMNS" NAME... : COLUMNS less the named ones
    local cols=" $1 " name
    shift
    for name in "$@"; do cols="${cols/ $name / }"; done
    cols="${cols# }"
    echo "${cols% }"
}
equals "HCAB is CAB plus CORREL and the sending columns" "$(columns CAB)" \
    "$(without "$(columns HCAB)" CORREL NORDEN FEC_ENV CONTROL)"
equals "HDET is DET plus CORREL and estado" "$(columns DET)" "$(without "$(columns HDET)" CORREL estado)"
equals "HACTA is ACTA plus correl" "$(columns ACTA)" "$(without "$(columns HACTA)" correl)"
for table in HCAB HDET HACTA; do
    equals "$table has CORREL fifth" correl "$(q "SELECT lower(name) FROM pragma_table_info('$table') WHERE cid=4;")"
done
equals "PARAM columns" "Numero Argumento Funcion Correl_param" "$(columns PARAM)"
equals "CONT has the number second and the name fourth" "Doc_id_d Nombre" \
    "$(columns CONT | cut -d' ' -f2,4)"

# Every column in one of the data layer's canonical forms, every key named after its table.
name='"([A-Za-z_0-9]+)"'
nn="( NOT NULL)?( DEFAULT ('[^']*'|-?[0-9.]+))?"
canonical=(
    "^  $name TEXT\(([0-9]+)\) COLLATE NOCASE$nn CHECK\(length\(\"\1\"\)<=\2\)( CHECK\(length\(\"\1\"\)>0\))?,?$"
    "^  $name LONGTEXT COLLATE NOCASE$nn( CHECK\(length\(\"\1\"\)>0\))?,?$"
    "^  $name TINYINT$nn CHECK\(\"\1\" BETWEEN 0 AND 255\),?$"
    "^  $name SMALLINT$nn CHECK\(\"\1\" BETWEEN -32768 AND 32767\),?$"
    "^  $name INT$nn CHECK\(\"\1\" BETWEEN -2147483648 AND 2147483647\),?$"
    "^  $name (DOUBLE|FLOAT|CURRENCY|DATETIME|BIT)$nn,?$"
    "^  CONSTRAINT \"PK_[A-Za-z_0-9]+\" PRIMARY KEY \(\"[A-Za-z_0-9]+\"(,\"[A-Za-z_0-9]+\")*\)$"
)
odd="$(grep '^  ' "$schema" | grep -Ev "${canonical[@]/#/-e}")"
equals "columns not in a canonical form" "" "$odd"
equals "key constraints named after another table" "" \
    "$(awk '/^CREATE TABLE/ { t = $3; gsub(/"/, "", t) }
            /CONSTRAINT/ { k = $2; gsub(/"/, "", k); if (k != "PK_" t) print k }' "$schema")"

# --- constraints hold ----------------------------------------------------------
refuses() { ! q "$1" 2>/dev/null; }
check "a taxpayer number of 16 characters is refused" \
    refuses "INSERT INTO DET (TIP_DOC_D,DOC_ID_D,PERIODO,FORMULARIO,CASILLA) VALUES (6,'2050112233612345','2010','0951','101');"
check "a second header with the same key is refused" refuses \
    "BEGIN;
     INSERT INTO CAB (TIP_DOC_D,DOC_ID_D,PERIODO,FORMULARIO,cNumero) VALUES (6,'20501122336','2010','0951','0');
     INSERT INTO CAB (TIP_DOC_D,DOC_ID_D,PERIODO,FORMULARIO,cNumero) VALUES (6,'20501122336','2010','0951','0');"
check "a document type above 255 is refused" \
    refuses "INSERT INTO ACTA (tip_doc_d,doc_id_d,periodo,formulario,per_pag,tipo_asist) VALUES (256,'1','2010','0951','201001','4');"
check "rows inserted by position, as the installer writes them" q \
    "BEGIN;
     INSERT INTO Param VALUES ('992','0951','1','');
     INSERT INTO reportes VALUES ('RPJ043','Renta Persona Jurídica 2010 - Declaración',1);
     INSERT INTO envio_t VALUES ('0951','CAB','CAB','',1,1,1,2,4,3,6,0,0);
     ROLLBACK;"
equals "a spool entry takes the document type as two characters" integer \
    "$(q "BEGIN;
          INSERT INTO SPOOL VALUES ('RPJ044','000001','00000001.PRN','2010-12-31 10:00:00','ADMIN','06','20501122336    ');
          SELECT typeof(TIP_DOC_D) FROM SPOOL WHERE TIP_DOC_D=6;
          ROLLBACK;")"
equals "text compares without regard to case" 1 "$(q "SELECT count(*) FROM CLAVES WHERE Usuario='admin';")"

# --- sample rows -----------------------------------------------------------------
equals "users" "ADMIN|0 CONTADOR|1" "$(q "SELECT Usuario, Tipo FROM CLAVES ORDER BY Usuario;" | tr '\n' ' ' | sed 's/ $//')"
equals "taxpayers" 3 "$(q "SELECT count(*) FROM CONT WHERE Tip_doc_d=6;")"
equals "taxpayers of a user not in CLAVES" 0 "$(q "SELECT count(*) FROM CONT WHERE Usuario NOT IN (SELECT Usuario FROM CLAVES);")"
equals "users without taxpayers" 0 "$(q "SELECT count(*) FROM CLAVES WHERE Usuario NOT IN (SELECT Usuario FROM CONT);")"
ruc_is_valid() {
    local ruc="$1" weights=(5 4 3 2 7 6 5 4 3 2) sum=0 i check
    [[ "$ruc" =~ ^20[0-9]{9}$ ]] || return 1
    for i in {0..9}; do sum=$((sum + ${ruc:i:1} * weights[i])); done
    check=$((11 - sum % 11))
    ((check == 10)) && check=0
    ((check == 11)) && check=1
    [ "${ruc:10:1}" = "$check" ]
}
check "the check-digit rule refuses a wrong digit" eval '! ruc_is_valid 20501122337'
while read -r ruc; do
    check "taxpayer number $ruc passes the check digit" ruc_is_valid "$ruc"
done < <(q "SELECT Doc_id_d FROM CONT;")

expected_codes="0008 0039 0151 0228 0876 0881 0885 0980 0981 0983 0984"
equals "message codes" "$expected_codes" \
    "$(q "SELECT CodError FROM ERROR WHERE length(trim(DescError))>0 ORDER BY CodError;" | tr '\n' ' ' | sed 's/ $//')"
equals "quoted message text kept" "Los valores ingresados deben ser numéricos" \
    "$(q "SELECT DescError FROM ERROR WHERE CodError='0885';")"

equals "departments" 25 "$(q "SELECT count(*) FROM PARAM WHERE Numero='030' AND length(Funcion)=25 AND length(Argumento)=2;")"
equals "department item as the zone list builds it" 127 \
    "$(q "SELECT length(substr(Funcion,1,25) || printf('%100s','') || Argumento) FROM PARAM WHERE Numero='030' AND Argumento='15';")"
equals "country Peru" "PERU" "$(q "SELECT Funcion FROM PARAM WHERE Numero='976' AND Argumento='9589';")"
equals "minimum wage for 2010" "00000550.00" \
    "$(q "SELECT Funcion FROM PARAM WHERE Numero='982' AND substr(Argumento,1,4)<='2010' ORDER BY Argumento DESC LIMIT 1;")"
equals "catalogues seeded that the installer loads itself" 0 \
    "$(q "SELECT count(*) FROM PARAM WHERE Numero NOT IN ('030','976','982');")"
for table in Reportes envio_t SPOOL CAB DET ACTA HCAB HDET HACTA; do
    equals "$table starts empty" 0 "$(q "SELECT count(*) FROM \"$table\";")"
done

# --- a second run refuses and changes nothing -----------------------------------------
before="$(cksum <"$db")"
QZ_RUN_INSKEL= "$script" "$folder" >"$work/out2" 2>"$work/err2"
rc=$?
check "second run exits non-zero" test "$rc" -ne 0
check "second run says why" grep -q "already exists" "$work/err2"
check "second run prints no export line" eval '! grep -q QZ900_INI_DIR "$work/out2"'
equals "second run leaves the database unchanged" "$before" "$(cksum <"$db")"
check "no temporary files left" test -z "$(find "$folder" -name '*.tmp.*')"

"$script" >/dev/null 2>&1
check "no folder given: exits non-zero" test $? -ne 0

# --- the installer program runs only when asked --------------------------------------------
bin="$work/bin"
mkdir -p "$bin"
printf '#!/usr/bin/env bash\necho "$QZ900_INI_DIR" >"%s/inskel.ran"\n' "$work" >"$bin/inskel"
chmod +x "$bin/inskel"
QZ_BIN_DIR="$bin" QZ_RUN_INSKEL= "$script" "$work/second" >/dev/null 2>&1
check "the installer program is not run unless asked" test ! -e "$work/inskel.ran"
QZ_BIN_DIR="$bin" QZ_RUN_INSKEL=1 "$script" "$work/third" >/dev/null 2>&1
equals "the installer program runs with the settings folder" "$work/third" "$(cat "$work/inskel.ran" 2>/dev/null)"

# An installer program that fails leaves an installation that is not ready, and says so.
printf '#!/usr/bin/env bash\necho "Error Número : 3001" >&2\nexit 1\n' >"$bin/inskel"
QZ_BIN_DIR="$bin" QZ_RUN_INSKEL=1 "$script" "$work/fourth" >"$work/out4" 2>"$work/err4"
rc=$?
check "a failed installer program: exits non-zero" test "$rc" -ne 0
check "a failed installer program: says the installation is not ready" grep -q "not ready" "$work/err4"
check "a failed installer program: does not say ready" eval '! grep -q "Installation ready" "$work/out4"'
check "a failed installer program: prints no export line" eval '! grep -q QZ900_INI_DIR "$work/out4"'

# --- the real installer program, when it is built --------------------------------------
inskel_dir="${2:-}"
if [ -n "$inskel_dir" ] && [ -x "$inskel_dir/inskel" ]; then
    # A fresh installation goes well and shows no error.
    env -u DISPLAY -u WAYLAND_DISPLAY QZ_BIN_DIR="$inskel_dir" QZ_RUN_INSKEL=1 "$script" "$work/real" >"$work/out5" 2>"$work/err5"
    rc=$?
    equals "a fresh installation with the installer: exit code (stderr: $(cat "$work/err5"))" 0 "$rc"
    check "a fresh installation shows no error" eval '! grep -qi "error" "$work/out5" "$work/err5"'
    check "a fresh installation says it is ready" grep -q "Installation ready" "$work/out5"
    # A real failure (repeated assistant rows keep ACTA's key from being added) is shown, and the
    # run fails.
    sqlite3 -batch "$work/real/QZ900.db" \
        "CREATE TABLE t AS SELECT * FROM ACTA; DROP TABLE ACTA; ALTER TABLE t RENAME TO ACTA;
         INSERT INTO ACTA (tip_doc_d,doc_id_d,periodo,formulario,per_pag,tipo_asist)
         VALUES (6,'20100000001','2010','0951','201001','1'),(6,'20100000001','2010','0951','201001','1');"
    env -u DISPLAY -u WAYLAND_DISPLAY QZ900_INI_DIR="$work/real" "$inskel_dir/inskel" >"$work/out6" 2>"$work/err6"
    rc=$?
    check "a real failure of the installer: exits non-zero" test "$rc" -ne 0
    check "a real failure of the installer: shows the error" grep -q "Error Número : 3022" "$work/err6"
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
