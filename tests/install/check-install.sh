#!/usr/bin/env bash
# Installs this build the ways a user or a distribution does and checks the results: the system
# layout (prefix /usr) under a temporary DESTDIR, the per-user layout, the installed vor38-render and
# LV2 bundle, and the Debian package with its contents, its control fields and lintian's verdict.
# Usage: check-install.sh BUILD_DIR VST3_ARCHITECTURE LV2_URI   (VST3_ARCHITECTURE: e.g. x86_64-linux)
set -euo pipefail
build=$1
vst3_architecture=$2
lv2_uri=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# vor38-render creates the preset library in HOME when it starts.
export HOME="$work/home"

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# expect_files WHAT FOLDER_LISTING PATH...: the listing (one relative path a line) must hold exactly
# the given paths, so a missing file and a stray one (outside the prefix, say) both fail.
expect_files() {
    local what=$1 listing=$2
    shift 2
    if ! diff -u <(printf '%s\n' "$@" | sort) <(sort "$listing") >"$work/diff"; then
        fail "$what differs from the expected files (- missing, + unexpected):"
        tail -n +3 "$work/diff"
    fi
}

files_under() { (cd "$1" && find . ! -type d | sed 's|^\./||') >"$2"; }

# The files of the system layout, relative to the prefix; the Debian package swaps the licence text
# for the copyright file and adds the changelog.
installed=(
    bin/VOR38
    bin/vor38-render
    "lib/vst3/VOR38.vst3/Contents/$vst3_architecture/VOR38.so"
    lib/lv2/VOR38.lv2/libVOR38.so
    lib/lv2/VOR38.lv2/manifest.ttl
    lib/lv2/VOR38.lv2/dsp.ttl
    lib/lv2/VOR38.lv2/ui.ttl
    share/applications/vor38.desktop
    share/man/man1/VOR38.1.gz
    share/man/man1/vor38-render.1.gz
    share/doc/vor38/README.md
)
icon_sizes=(16 22 24 32 48 64 128 256)
for size in "${icon_sizes[@]}"; do
    installed+=("share/icons/hicolor/${size}x${size}/apps/vor38.png")
done

echo "== cmake --install --prefix /usr with DESTDIR"
root="$work/root"
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
files_under "$root" "$work/tree"
expect_files "the installed tree" "$work/tree" "${installed[@]/#/usr/}" usr/share/doc/vor38/LICENSE

for program in "$root/usr/bin/VOR38" "$root/usr/bin/vor38-render"; do
    [ -x "$program" ] || fail "$program is not executable"
done
for size in "${icon_sizes[@]}"; do
    icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/vor38.png"
    drawn=$(identify -format '%wx%h' "$icon" 2>&1 || true)
    [ "$drawn" = "${size}x${size}" ] || fail "$icon is $drawn, not ${size}x${size}"
done
desktop-file-validate "$root/usr/share/applications/vor38.desktop" || fail "the desktop entry is not valid"

help=$("$root/usr/bin/vor38-render" --help) || fail "the installed vor38-render --help failed"
[[ "$help" == "Usage: vor38-render "* ]] || fail "the installed vor38-render --help printed no usage: $help"

echo "== lv2ls with LV2_PATH=<DESTDIR>/usr/lib/lv2"
LV2_PATH="$root/usr/lib/lv2" lv2ls | tee "$work/lv2ls"
[ "$(cat "$work/lv2ls")" = "$lv2_uri" ] || fail "lv2ls does not list exactly $lv2_uri"
info=$(LV2_PATH="$root/usr/lib/lv2" lv2info "$lv2_uri")
grep -q "Binary: *file://$root/usr/lib/lv2/VOR38.lv2/libVOR38.so" <<<"$info" ||
    fail "lv2info does not find the installed binary of $lv2_uri: $info"

echo "== cmake --install --component user (the per-user layout)"
user="$work/user"
cmake --install "$build" --prefix "$user" --component user >/dev/null
files_under "$user" "$work/user-tree"
expect_files "the per-user install" "$work/user-tree" \
    .local/bin/VOR38 ".vst3/VOR38.vst3/Contents/$vst3_architecture/VOR38.so" \
    .lv2/VOR38.lv2/libVOR38.so .lv2/VOR38.lv2/manifest.ttl .lv2/VOR38.lv2/dsp.ttl .lv2/VOR38.lv2/ui.ttl

echo "== cpack and dpkg-deb -c"
if ! cpack --config "$build/CPackConfig.cmake" -B "$work/deb" >"$work/cpack.log"; then
    cat "$work/cpack.log"
    fail "cpack failed"
    exit 1
fi
packages=("$work"/deb/vor38_*.deb)
if [ ${#packages[@]} -ne 1 ] || [ ! -f "${packages[0]}" ]; then
    fail "cpack wrote ${packages[*]}, not one vor38_*.deb"
    exit 1
fi
deb=${packages[0]}
dpkg-deb -c "$deb" | tee "$work/contents"
awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' "$work/contents" >"$work/package-files"
expect_files "the package" "$work/package-files" "${installed[@]/#/usr/}" \
    usr/share/doc/vor38/copyright usr/share/doc/vor38/changelog.gz

[ "$(dpkg-deb -f "$deb" Section)" = sound ] || fail "the package's section is not sound"
dpkg-deb -f "$deb" Depends | grep -q "libc6 (>=" || fail "the package's dependencies lack the shared libraries"

echo "== lintian"
lintian --fail-on error "$deb" || fail "lintian reports errors"

exit $((failures > 0))
