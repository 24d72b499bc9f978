#!/bin/sh
# batch-snapshot.sh BUILD_DIR OUT_DIR
#
# Runs synthetic-event and ravlin-batch of BUILD_DIR on a fixed set of
# synthetic earthquakes (the README's example and the cases of the
# end-to-end tests) and copies every file they write (databases, project
# files, computation and result trees) and the programs' output into
# OUT_DIR.  Two snapshots taken of two builds compare with
#   diff -r OUT_A OUT_B
# so a change that must leave the written files alone can be checked
# byte for byte.  The runs happen in one fixed directory (the project file
# holds absolute paths), RAVLIN_SNAPSHOT_WORK or /tmp/ravlin-batch-snapshot.
set -eu
[ $# -eq 2 ] || { echo "usage: $0 BUILD_DIR OUT_DIR" >&2; exit 2; }
build=$(cd "$1" && pwd)
out=$2
work=${RAVLIN_SNAPSHOT_WORK:-/tmp/ravlin-batch-snapshot}
gen="$build/tools/synthetic/synthetic-event"
batch="$build/tools/synthetic/ravlin-batch"
export ZEL_ARCHITECTURE_=x86_64-pc-linux-gnu

stations="--station ST01,46.3,148.3 --station ST02,33.8,-172.9 --station ST03,-3.0,-159.5
 --station ST04,-46.1,-167.0 --station ST05,-72.8,104.0 --station ST06,-11.6,107.5
 --station ST07,15.0,83.4 --station ST08,55.5,67.9"

rm -rf "$work" "$out"
mkdir -p "$work" "$out"

# run NAME "EVENT" "MECHANISM" "GENERATOR OPTIONS" "BATCH OPTIONS"
run() {
    dir="$work/$1"
    # shellcheck disable=SC2086
    "$gen" --out "$dir" --event "$2" --mechanism "$3" $stations $4 >"$work/$1.gen.out" 2>&1 || true
    # shellcheck disable=SC2086
    rc=0
    (cd "$work" && exec "$batch" --project "$dir/quake.rvl" --database "$dir/synth" $5) \
        >"$work/$1.batch.out" 2>"$work/$1.batch.err" || rc=$?
    echo "exit $rc" >>"$work/$1.batch.out"
}

run readme 12,140,30 30,45,90,1e20 "" "--periods 40,150,13 --depths 10,5,8"
run thrust-noisy 12,140,30 30,45,90,1e20 "--noise 0.05 --seed 7" "--periods 40,150,13 --depths 10,5,8"
run strikeslip 12,140,15 120,90,0,3e19 "" "--periods 40,150,13 --depths 10,5,8"
run strikeslip-noisy 12,140,15 120,90,0,3e19 "--noise 0.05 --seed 7" "--periods 40,150,13 --depths 10,5,8"
run phases 12,140,30 30,45,90,1e20 "" "--periods 35,160,15 --depths 20,10,4 --variant 3 --fft 16384"
run narrow 12,140,30 30,45,90,1e20 "" "--periods 50,120,7 --depths 25,5,3"
# Refused inputs: the message and the exit status.
run toofew 12,140,30 30,45,90,1e20 "" "--periods 40,150,40"
run fftsmall 12,140,30 30,45,90,1e20 "" "--periods 40,150,13 --fft 64"

cp -a "$work/." "$out/"
echo "snapshot in $out"
