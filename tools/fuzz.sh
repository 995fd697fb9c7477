#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset, clang) and runs each for a
# fixed time on its corpus, seeded from the real description and artwork and
# from the tests' fixtures. Prints executions and findings per target; exit
# status 1 when a target found something (its input is kept in
# build/fuzz/findings/TARGET/).
#   tools/fuzz.sh --smoke                      every target 5 s (test.sh)
#   tools/fuzz.sh --seconds N [--jobs J] [TARGET...]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

all_targets=(description_parser form_reader bmp_decoder ico_decoder text_layout)
seconds=60
jobs=1
smoke=0
targets=()
while (($#)); do
    case "$1" in
        --smoke) smoke=1; seconds=5 ;;
        --seconds) seconds=$2; shift ;;
        --jobs) jobs=$2; shift ;;
        -h|--help) sed -n '2,8p' "$0"; exit 0 ;;
        *) targets+=("$1") ;;
    esac
    shift
done
((${#targets[@]})) || targets=("${all_targets[@]}")

if ! command -v clang++ >/dev/null 2>&1; then
    if ((smoke)); then
        echo "fuzz.sh: clang++ is not installed; the fuzz smoke run is skipped"
        exit 0
    fi
    echo "fuzz.sh: clang++ is not installed (tools/install-deps.sh lists it for testing)" >&2
    exit 1
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)" >/dev/null || {
    echo "fuzz.sh: the fuzz build failed" >&2
    exit 1
}
bin=build/fuzz/tests/fuzz
work=build/fuzz

# Seeds are laid anew for each call (calls may run side by side); the
# corpus each target grows is kept.
seeds="$work/seeds/$$"
trap 'rm -rf "$seeds"' EXIT
"$bin/kf_fuzz_seeds" "$seeds"
mkdir -p "$seeds/ico_decoder"
cp form/TForm1.form tests/smoke/form_smoke.form "$seeds/description_parser/"
cp form/TForm1.form tests/smoke/form_smoke.form "$seeds/form_reader/"
cp form/art/*.bmp tests/smoke/form_smoke.bmp "$seeds/bmp_decoder/"
cp form/art/*.ico "$seeds/ico_decoder/"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
export DBUS_SESSION_BUS_ADDRESS=disabled:

found=0
summary=()
for target in "${targets[@]}"; do
    if [[ ! -x "$bin/kf_fuzz_$target" ]]; then
        echo "fuzz.sh: no target '$target' (targets: ${all_targets[*]})" >&2
        exit 2
    fi
    corpus="$work/corpus/$target"
    findings="$work/findings/$target"
    log="$work/logs/$target-$$.log"
    mkdir -p "$corpus" "$findings" "$(dirname "$log")"
    options=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1
             -artifact_prefix="$findings/")
    case "$target" in
        description_parser|form_reader) options+=(-dict=tests/fuzz/description.dict) ;;
    esac
    ((jobs > 1)) && options+=(-fork="$jobs")
    before=$(find "$findings" -type f | wc -l)
    echo "fuzzing $target for ${seconds} s (log: $log)"
    status=0
    "$bin/kf_fuzz_$target" "${options[@]}" "$corpus" "$seeds/$target" >"$log" 2>&1 || status=$?
    after=$(find "$findings" -type f | wc -l)
    # The final statistics of a single run, or the last status line of a fork run.
    runs=$(grep -oP 'stat::number_of_executed_units: \K[0-9]+' "$log" | tail -n 1 || true)
    [[ -n "$runs" ]] || runs=$(grep -oP '^#\K[0-9]+' "$log" | tail -n 1 || true)
    new=$((after - before))
    summary+=("$(printf '%-20s %12s runs  corpus %5s  findings %s' "$target" "${runs:-?}" \
        "$(find "$corpus" -type f | wc -l)" "$new")")
    if ((status != 0 || new > 0)); then
        found=1
        echo "fuzz.sh: $target found something (exit $status); the log ends:" >&2
        tail -n 40 "$log" >&2
    fi
done

echo
echo "Fuzzing, ${seconds} s a target"
printf '  %s\n' "${summary[@]}"
exit "$found"
