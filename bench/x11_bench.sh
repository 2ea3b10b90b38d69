#!/usr/bin/env bash
# Figures for the X11 side of an arrangement, on a virtual desktop (openbox
# unless WM says otherwise): discovery of 30 windows and apply + read-back of
# 9 windows, timed inside the process by bench/x11_bench.cpp; then
# `tilvar arrange` of 9 windows as a whole command (hyperfine when installed,
# else a loop), each run moving every window.
#
#   bench/x11_bench.sh            BUILD_DIR (default build/bench), WM, RUNS
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build/bench}
runs=${RUNS:-30}
# Release, as users get it.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j2 --target x11_bench tilvar >/dev/null
tilvar=$build/src/app/tilvar

eval "$("$root/scripts/virtual-desktop" start --wm "${WM:-openbox}")"
export DISPLAY
holder=""
config=$(mktemp -d)
stop() {
    [[ -n $holder ]] && kill "$holder" 2>/dev/null || true
    "$root/scripts/virtual-desktop" stop "$STATE"
    rm -rf "$config"
}
trap stop EXIT
# No settings of the user's: the defaults, like a first run.
export XDG_CONFIG_HOME=$config

echo "# $(date -u '+%Y-%m-%d %H:%M UTC'), ${WM:-openbox} on Xvfb, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
"$build/bench/x11_bench" --windows 30 --moved 9 --runs 200

# Nine windows that stay for the whole-command runs.
"$build/bench/x11_bench" --hold 9 >"$config/hold.out" &
holder=$!
for ((i = 0; i < 200; i++)); do
    grep -q ready "$config/hold.out" 2>/dev/null && break
    sleep 0.05
done
grep -q ready "$config/hold.out" || { echo "x11_bench: the windows did not open" >&2; exit 1; }

if command -v hyperfine >/dev/null; then
    # The prepare step puts every window somewhere else, so each timed run moves all nine.
    hyperfine -N --warmup 3 --runs "$runs" \
        --prepare "$tilvar arrange --layout columns" "$tilvar arrange --layout grid"
else
    times=()
    for ((i = 0; i < runs; i++)); do
        # Alternate, so that every run moves all nine windows.
        layout=grid
        ((i % 2)) && layout=columns
        start=$(date +%s%N)
        "$tilvar" arrange --layout "$layout" >/dev/null 2>&1 || { echo "tilvar arrange failed" >&2; exit 1; }
        end=$(date +%s%N)
        times+=($(((end - start) / 1000)))
    done
    sorted=($(printf '%s\n' "${times[@]}" | sort -n))
    n=${#sorted[@]}
    median=${sorted[$((n / 2))]}
    printf 'tilvar arrange of 9 windows (whole command): median %d.%02d ms, min %d.%02d ms (%d runs)\n' \
        $((median / 1000)) $((median % 1000 / 10)) $((sorted[0] / 1000)) $((sorted[0] % 1000 / 10)) "$n"
fi
