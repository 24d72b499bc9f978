#!/usr/bin/env bash
# check_executables.sh <nm> <forms.txt> <ravlin-single> <Ravlin>
#
# The two programs hold each its own build's forms and none of the other's:
#   ravlin-single  qmain_(int*), ravlin_ of 26 arguments, green1_ of 18,
#                  gmtgraph_ of 16 (the mechanism files through its own
#                  form), Prepare_Torvix with a line count; every form of
#                  forms.txt that it defines comes from ravlin-single/
#                  (with line information), except the shared ones below;
#   Ravlin         the reverse: qmain_(int*, int*), ravlin_ of 27,
#                  green1_ of 19, Prepare_Torvix with its pair list, and
#                  no form from ravlin-single/.
set -uo pipefail
nm_tool=$1 forms=$2 single=$3 multi=$4
# Forms both programs take from the shared core.
shared="ball2_ ball3_ RavlinCmdWindow::WindowCommand"
status=0

# "name NF" of every defined function, NF counting the hidden lengths.
signatures() {
    "$nm_tool" -C --defined-only "$1" | cut -c20- | awk -F, '/^[A-Za-z0-9_:]+\(/ { print NF "\t" $0 }'
}

has() { # program-signatures description regex
    if grep -Eq -- "$3" <<<"$1"; then echo "ok: $2"; else echo "missing: $2" >&2; status=1; fi
}
lacks() {
    if grep -Eq -- "$3" <<<"$1"; then echo "present but must not be: $2" >&2; status=1; else echo "ok: no $2"; fi
}

s=$(signatures "$single")
m=$(signatures "$multi")

has "$s" "ravlin-single qmain_(int*)" $'^1\tqmain_\\(int\\*\\)$'
has "$s" "ravlin-single ravlin_ of 26 arguments" $'^28\travlin_\\('
has "$s" "ravlin-single green1_ of 18 arguments" $'^18\tgreen1_\\('
has "$s" "ravlin-single gmtgraph_ of 16 arguments" $'^16\tgmtgraph_\\('
has "$s" "ravlin-single Prepare_Torvix with a line count" $'^[0-9]+\tPrepare_Torvix\\(RavlinProjectState&, .*, int, char\\*, std::.*string.*\\*\\)$'
lacks "$s" "qmain_ with an orbit in ravlin-single" $'^2\tqmain_\\('
lacks "$s" "ravlin_ with an orbit in ravlin-single" $'^29\travlin_\\('
lacks "$s" "green1_ with an orbit in ravlin-single" $'^19\tgreen1_\\('
lacks "$s" "Prepare_Torvix with a pair list in ravlin-single" $'^[0-9]+\tPrepare_Torvix\\(.*> const&, char\\*, std::.*string.*\\*\\)$'

has "$m" "Ravlin qmain_(int*, int*)" $'^2\tqmain_\\(int\\*, int\\*\\)$'
has "$m" "Ravlin ravlin_ with its orbit" $'^29\travlin_\\('
has "$m" "Ravlin green1_ with its orbit" $'^19\tgreen1_\\('
has "$m" "Ravlin Prepare_Torvix with its pair list" $'^[0-9]+\tPrepare_Torvix\\(RavlinProjectState&, .*> const&, char\\*, std::.*string.*\\*\\)$'
lacks "$m" "single-orbit qmain_ in Ravlin" $'^1\tqmain_\\('
lacks "$m" "single-orbit ravlin_ in Ravlin" $'^28\travlin_\\('
lacks "$m" "single-orbit green1_ in Ravlin" $'^18\tgreen1_\\('
lacks "$m" "single-orbit Prepare_Torvix in Ravlin" $'^[0-9]+\tPrepare_Torvix\\(.*, int, char\\*, std::.*string.*\\*\\)$'

# Where the forms come from (needs line information).
lines=$("$nm_tool" -C -l -g --defined-only "$single")
if grep -q $'\t' <<<"$lines"; then
    while read -r kind name; do
        [ "$kind" = form ] || continue
        case " $shared " in *" $name "*) continue ;; esac
        defs=$(awk -F'\t' -v n="$name" '{
                   s = substr($1, 20)
                   if (s == n || index(s, n "(") == 1 || index(s, n "[") == 1) print s "\t" $2
               }' <<<"$lines")
        [ -z "$defs" ] && continue
        other=$(grep -v 'ravlin-single/' <<<"$defs" || true)
        if [ -n "$other" ]; then
            echo "$name: a main-program form in ravlin-single:" >&2
            echo "$other" >&2
            status=1
        fi
    done < <(grep -v '^#' "$forms" | grep -v '^[[:space:]]*$')
else
    echo "no line information in $single: origin of the forms not checked"
fi
if "$nm_tool" -C -l -g --defined-only "$multi" | grep -q 'ravlin-single/'; then
    echo "Ravlin holds symbols defined under ravlin-single/" >&2
    status=1
fi
exit $status
