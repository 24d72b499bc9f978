#!/bin/sh
# Checks that the single-orbit test program holds the single-orbit forms of
# the numerical routines and that each comes from an object of the
# single-orbit build (ravlin_forms_single), not from the main program's
# forms.  Usage: check_single_symbols.sh <program> <its link map, --cref>
program=$1
map=$2
status=0

defined=$(nm -C --defined-only "$program") || { echo "nm failed on $program"; exit 1; }

# nm -C: qmain_(int*) and a green1_ of 18 parameters, both in the text.
echo "$defined" | grep -q ' T qmain_(int\*)$' || { echo "qmain_(int*) is not defined"; status=1; }
green18=$(echo "$defined" | sed -n 's/^[0-9a-f]* T \(green1_(.*)\)$/\1/p' |
          awk -F, 'NF == 18 { print; exit }')
if [ -z "$green18" ]; then
    echo "no green1_ with 18 parameters"
    status=1
else
    echo "nm: $green18"
fi

# The cross reference table of the map names the file that defines each
# symbol, on the symbol's line or on the next one when the name is long.
ravlin26=$(echo "$defined" | sed -n 's/^[0-9a-f]* T \(ravlin_(.*)\)$/\1/p' | awk -F, 'NF == 28 { print; exit }')
[ -n "$ravlin26" ] || { echo "no ravlin_ of 26 arguments (and two lengths)"; status=1; }

check() {
    definer=$(awk -v sym="$1" '
        /^Cross Reference Table/ { table = 1; next }
        !table { next }
        want { sub(/^ +/, ""); print; exit }
        index($0, sym) == 1 {
            rest = substr($0, length(sym) + 1)
            if (rest != "" && rest !~ /^ /) next
            sub(/^ +/, "", rest)
            if (rest == "") { want = 1; next }
            print rest; exit
        }' "$map")
    case "$definer" in
    *ravlin_forms_single.dir/*) echo "$1: $definer" ;;
    "") echo "$1: not in the cross reference table"; status=1 ;;
    *) echo "$1: comes from $definer, not from a single-orbit object"; status=1 ;;
    esac
}

check 'qmain_(int*)'
[ -n "$green18" ] && check "$green18"
[ -n "$ravlin26" ] && check "$ravlin26"
check 'kelvo_(int*, int*, int*, float*, char*, int*, float*, float*, float*, int*, float*, int)'
check 'obscal_(float*, float*, float*, float*, float*, float*)'
check 'Att_Prem_structure'
exit $status
