#!/bin/sh
# Installs the build tree below a temporary directory (DESTDIR, so the fixed
# table directory moves there too) and checks that each program named is in
# bin/, executable, finds all its shared libraries, and starts by its name
# with only that bin/ on PATH; that the documentation directory holds the
# sources' README.md and every picture it shows; and that the tables lie in
# their directory with the model they are made from.
# $1: build tree; $2: installed table directory; $3: source tree; $4: the
# documentation directory below the prefix; the rest: program names.
build=$1
tables=$2
source=$3
docdir=$4
shift 4
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
DESTDIR="$tmp" cmake --install "$build" --prefix /usr/local >"$tmp.log" 2>&1 \
    || { cat "$tmp.log"; rm -f "$tmp.log"; echo "cmake --install failed"; exit 1; }
rm -f "$tmp.log"
bin="$tmp/usr/local/bin"
fail=0
for p in "$@"; do
    f="$bin/$p"
    if [ ! -f "$f" ] || [ ! -x "$f" ]; then
        echo "$p: not installed as an executable in bin/"
        fail=1
        continue
    fi
    if ldd "$f" | grep -q 'not found'; then
        echo "$p: shared libraries not found:"
        ldd "$f" | grep 'not found'
        fail=1
    fi
    found=$(env -i PATH="$bin" /bin/sh -c "command -v '$p'")
    [ "$found" = "$f" ] || { echo "$p: not found by name on PATH ($found)"; fail=1; }
done
# The window programs start from the installed place and keep running.
for p in Ravlin ravlin-single ZelOrigin; do
    case " $* " in *" $p "*) ;; *) continue ;; esac
    (cd "$tmp" && env -i PATH="$bin:/usr/bin:/bin" HOME="$tmp" QT_QPA_PLATFORM=offscreen \
        timeout 3 "$p" >/dev/null 2>&1)
    rc=$?
    [ $rc -eq 124 ] || { echo "$p: the installed program ended with status $rc instead of running"; fail=1; }
done
doc="$tmp/usr/local/$docdir"
cmp -s "$source/README.md" "$doc/README.md" || { echo "README.md not installed in $docdir"; fail=1; }
for picture in $(grep -o '](docs/[^)]*\.png)' "$source/README.md" | sed 's/^](//; s/)$//'); do
    cmp -s "$source/$picture" "$doc/$picture" || { echo "$picture not installed in $docdir"; fail=1; }
done
for t in ak135.hed ak135.tbl ak135.loc; do
    [ -s "$tmp$tables/$t" ] || { echo "table $tables/$t not installed"; fail=1; }
done
# The installed taup-tables makes the installed tables again from the model
# installed beside them.
case " $* " in *" taup-tables "*)
    if [ ! -s "$tmp$tables/ak135.model" ]; then
        echo "model $tables/ak135.model not installed"
        fail=1
    elif ! env -i PATH="$bin" taup-tables "$tmp$tables/ak135.model" "$tmp/tables" >/dev/null 2>"$tmp/taup.err"; then
        echo "taup-tables failed on the installed model:"
        cat "$tmp/taup.err"
        fail=1
    else
        for t in ak135.hed ak135.tbl ak135.loc; do
            cmp -s "$tmp$tables/$t" "$tmp/tables/$t" || { echo "$t made from the installed model differs from the installed one"; fail=1; }
        done
    fi ;;
esac
[ $fail -eq 0 ] && echo "installed: $*"
exit $fail
