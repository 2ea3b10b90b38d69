#!/usr/bin/env bash
# Figures for the tray menu on a virtual desktop (Xvfb + openbox unless WM
# says otherwise, a tint2 panel with its tray) with nine windows: opening the
# menu and a hover preview, timed inside the process by bench/menu_bench.cpp;
# then the resident tilvar's memory while `tilvar menu` opens and Escape
# closes its menu RUNS times.
#
#   bench/menu_bench.sh          BUILD_DIR (default build/bench), WM, RUNS (default 100)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build/bench}
runs=${RUNS:-100}
# Release, as users get it.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DTILVAR_BENCH=ON \
    >/dev/null
cmake --build "$build" -j2 --target menu_bench x11_bench tilvar >/dev/null
tilvar=$build/src/app/tilvar

eval "$("$root/scripts/virtual-desktop" start --wm "${WM:-openbox}" --panel)"
export DISPLAY
holder=""
resident=""
config=$(mktemp -d)
stop() {
    [[ -n $resident ]] && kill "$resident" 2>/dev/null || true
    [[ -n $holder ]] && kill "$holder" 2>/dev/null || true
    "$root/scripts/virtual-desktop" stop "$STATE"
    rm -rf "$config"
}
trap stop EXIT
# No settings of the user's, and a control socket of our own.
export XDG_CONFIG_HOME=$config/config XDG_RUNTIME_DIR=$config/runtime
mkdir -p "$XDG_CONFIG_HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"

echo "# $(date -u '+%Y-%m-%d %H:%M UTC'), ${WM:-openbox} on Xvfb, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
"$build/bench/menu_bench" --windows 9 --runs "$runs"

# The resident tilvar with nine windows to show in its card.
"$build/bench/x11_bench" --hold 9 >"$config/hold.out" &
holder=$!
for ((i = 0; i < 200; i++)); do
    grep -q ready "$config/hold.out" 2>/dev/null && break
    sleep 0.05
done
"$tilvar" daemon >"$config/resident.log" 2>&1 &
resident=$!
for ((i = 0; i < 200; i++)); do
    "$tilvar" status --json 2>/dev/null | grep -q '"running":true' && break
    sleep 0.05
done
rss() { awk '/^VmRSS:/ {printf "%.1f", $2 / 1024}' "/proc/$resident/status"; }
echo "resident tilvar: $(rss) MB after starting"
xdotool mousemove 900 150
for ((i = 1; i <= runs; i++)); do
    "$tilvar" menu >/dev/null
    # The menu is open once a second window of the resident's shows (the
    # first is its tray icon); Escape closes it.
    for ((w = 0; w < 100; w++)); do
        (($(xdotool search --onlyvisible --pid "$resident" 2>/dev/null | wc -l) >= 2)) && break
        sleep 0.02
    done
    xdotool key Escape
    ((i == 10)) && after10=$(rss)
done
echo "resident tilvar: ${after10} MB after 10 openings, $(rss) MB after $runs"
