#!/bin/sh
# Regenerates the game's artwork in form/art/ from the sources in tools/art/:
# POV-Ray scenes and text pixel maps, turned into the stored formats by
# kf_artconv. Needs the Debian packages povray and povray-includes and a C++20
# compiler; renders and intermediates go to tools/art/out/.
#   tools/art/render.sh            everything
#   KF_ARTCONV=path/to/kf_artconv  use an already built converter
set -eu

here=$(cd "$(dirname "$0")" && pwd)
form="$here/../../form/art"
out="$here/out"
mkdir -p "$out" "$form"

converter=${KF_ARTCONV:-}
if [ -z "$converter" ]; then
    converter="$out/kf_artconv"
    ${CXX:-c++} -std=c++20 -O2 -o "$converter" "$here"/converter/*.cpp
fi

threads=$(nproc 2>/dev/null || echo 4)
# render SCENE OUTPUT WIDTH HEIGHT [Declare=...]: anti-aliased, quiet, no window;
# no jitter, so every run gives the same pixels.
render() {
    scene=$1 output=$2 width=$3 height=$4
    shift 4
    log="$out/${output%.ppm}.log"
    echo "rendering $output"
    (cd "$out" && povray +I"$here/scenes/$scene" +O"$output" +FP +W"$width" +H"$height" \
        +A0.05 +AM2 -J +R3 -D -V +WT"$threads" "$@") >"$log" 2>&1 || {
        grep -A4 -i "error" "$log" >&2
        echo "render.sh: POV-Ray failed on $scene, see $log" >&2
        exit 1
    }
}

# The parcel's panel paper, drawn as image maps the scene reads from out/.
for motif in bauble reindeer star head; do
    "$converter" motif "$here/maps/$motif.txt" 8 "$out/$motif.ppm"
done

# Every picture is rendered at four times its size and reduced by the converter.
# The room is rendered in strips, one single-threaded POV-Ray run each, all at
# once. A threaded run of this scene differs in a few pixels from one run to
# the next (its 32-pixel blocks start in whatever order the threads take
# them), and the dither spreads such a difference over the whole photo.
# Adaptive anti-aliasing is off for the same reason; the 4 x 4 reduction
# does the anti-aliasing.
room_rows=72
strips=""
pids=""
for strip in $(seq 0 18); do
    first=$((strip * room_rows + 1))
    last=$(((strip + 1) * room_rows))
    (render living-room.pov "room-strip$strip.ppm" 1920 1368 -A +WT1 +SR$first +ER$last) &
    pids="$pids $!"
    strips="$strips $out/room-strip$strip.ppm"
done
for pid in $pids; do
    wait "$pid" || exit 1
done
"$converter" combine "$out/living-room.ppm" "$room_rows" $strips
"$converter" photo "$out/living-room.ppm" 4 "$form/wohnzimmer.bmp"

render candle.pov candle.ppm 516 1060
"$converter" photo "$out/candle.ppm" 4 "$form/kerzenlicht.bmp"

render parcel.pov parcel1.ppm 200 148 Declare=View=1
render parcel.pov parcel2.ppm 280 208 Declare=View=2
render parcel.pov parcel3.ppm 240 180 Declare=View=3
for view in 1 2 3; do
    "$converter" parcel "$out/parcel$view.ppm" 4 "$form/paeckchen$view.bmp"
done

"$converter" icon "$here/maps/icon.txt" "$form/weihnachtsmann.ico"

ls -l "$form"
