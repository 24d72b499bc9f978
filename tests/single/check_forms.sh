#!/usr/bin/env bash
# check_forms.sh <nm> <forms.txt> <build: multi|single> <program>
#
# Checks in a linked program which build's source files define the forms
# listed in forms.txt (nm with line numbers from the debug information):
#   multi   no form comes from ravlin-single/;
#   single  a form with a definition from ravlin-single/ has all its
#           definitions there (the main program's form of an operation the
#           single-orbit build does not replace yet may still come from the
#           fallback archive);
# and no symbol is defined twice, and no symbol matches an "absent" line of
# the build.  Exit 77 (skipped) when the program has no line information.
set -euo pipefail
nm_tool=$1 forms=$2 build=$3 program=$4

symbols=$("$nm_tool" -C -l -g --defined-only "$program")
if ! grep -q $'\t' <<<"$symbols"; then
    echo "no line information in $program (build with -g to check the forms)" >&2
    exit 77
fi

status=0
dups=$("$nm_tool" -g --defined-only "$program" | cut -c20- | sort | uniq -d)
if [ -n "$dups" ]; then
    echo "defined more than once:" >&2
    echo "$dups" >&2
    status=1
fi

while read -r kind rest; do
    case "$kind" in
    form)
        name=$rest
        # "address type symbol<TAB>file:line"; the symbol is name, name(...)
        # or name[abi:...](...).
        defs=$(awk -F'\t' -v n="$name" '{
                   s = substr($1, 20)
                   if (s == n || index(s, n "(") == 1 || index(s, n "[") == 1) print s "\t" $2
               }' <<<"$symbols")
        [ -z "$defs" ] && continue
        single=$(grep -c 'ravlin-single/' <<<"$defs" || true)
        total=$(wc -l <<<"$defs")
        if [ "$build" = multi ] && [ "$single" -gt 0 ]; then
            echo "$name: single-orbit form linked into the main program:" >&2
            echo "$defs" >&2
            status=1
        elif [ "$build" = single ] && [ "$single" -gt 0 ] && [ "$single" -ne "$total" ]; then
            echo "$name: forms of both builds linked together:" >&2
            echo "$defs" >&2
            status=1
        fi
        echo "$name: $total definition(s), $single from ravlin-single/"
        ;;
    absent)
        read -r which regex <<<"$rest"
        [ "$which" = "$build" ] || continue
        if cut -c20- <<<"$symbols" | cut -f1 | grep -E -- "$regex" >&2; then
            echo "the $build build holds a symbol matching $regex" >&2
            status=1
        fi
        ;;
    esac
done < <(grep -v '^#' "$forms" | grep -v '^[[:space:]]*$')
exit $status
