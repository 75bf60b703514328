#!/usr/bin/env bash
# Renders the built-in demo, a synthesised guitar phrase, through each of the four drive models.
#   tools/render-demo.sh [--build DIR] [--out DIR] [--drive VALUE]
# DIR defaults to build/ and out/demo/ in the repository; drive defaults to 0.6. The build folder
# must hold the targets vor38-render and vor38-demo-phrase.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
out="$root/out/demo"
drive=0.6

while (($#)); do
    case "$1" in
        --build) build=$2; shift 2 ;;
        --out) out=$2; shift 2 ;;
        --drive) drive=$2; shift 2 ;;
        -h|--help) sed -n '2,5s/^# \{0,1\}//p' "$0"; exit 0 ;;
        *) echo "render-demo: unknown argument '$1'" >&2; exit 2 ;;
    esac
done

render="$build/tools/render/vor38-render"
phrase="$build/tools/demo/vor38-demo-phrase"
for program in "$render" "$phrase"; do
    if [[ ! -x "$program" ]]; then
        echo "render-demo: $program is missing; build the targets vor38-render and vor38-demo-phrase" >&2
        exit 1
    fi
done

mkdir -p "$out"
dry="$out/demo-dry.wav"
"$phrase" "$dry" >/dev/null

echo "Demo audio in $out:"
echo "  demo-dry.wav: the synthesised guitar phrase, unprocessed"
# File name, overdriveSwitch, zenerSwitch: the models 0 to 3.
while read -r name overdrive zener; do
    "$render" "$dry" "$out/demo-$name.wav" --drive "$drive" --overdriveSwitch "$overdrive" --zenerSwitch "$zener" |
        sed 's/^/  /'
done <<'MODELS'
overdrive 1 0
clean 0 0
overdrive-zener 1 1
clean-zener 0 1
MODELS
