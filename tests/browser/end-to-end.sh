#!/usr/bin/env bash
# Drives the standalone app's real window on the test display the way a user would: opens the
# preset menu, chooses a preset, saves a new preset through the dialog, deletes it again, chooses a
# preset with the keyboard and closes the menu with a press outside it. Every step leaves a screenshot of the whole screen in
# SCREENSHOT_DIR (the menus and the dialog are windows of their own).
# Usage: end-to-end.sh APP SCREENSHOT_DIR
set -euo pipefail
app=$1
shots=$2
: "${DISPLAY:?the end-to-end test needs an X display (tools/run-tests.sh starts Xvfb)}"

mkdir -p "$shots"
rm -f "$shots"/*.png

# A home of its own: the app's settings and preset library never touch a real user's folders.
home=$(mktemp -d)
export HOME=$home XDG_CONFIG_HOME=$home/.config
library="$XDG_CONFIG_HOME/Application Support/ZV Presets/VOR38"
pid=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    rm -rf "$home"
}
trap cleanup EXIT

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

start_app() {
    "$app" >/dev/null 2>&1 &
    pid=$!
    window=""
    for _ in $(seq 1 100); do
        window=$(xdotool search --onlyvisible --name '^VOR38$' 2>/dev/null | head -n 1 || true)
        [ -n "$window" ] && break
        kill -0 "$pid" 2>/dev/null || fail "the standalone exited before showing a window"
        sleep 0.1
    done
    [ -n "$window" ] || fail "no VOR38 window appeared within 10 s"
    sleep 1.5
}

stop_app() {
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=""
}

step=0
shot() {
    step=$((step + 1))
    sleep 0.6
    import -window root "$(printf '%s/%02d-%s.png' "$shots" "$step" "$1")"
}

# The colour of one screen pixel as RRGGBB.
pixel() {
    import -window root -crop "1x1+$1+$2" +repage -depth 8 txt:- | tail -n 1 | grep -o '#[0-9A-Fa-f]\{6\}' | head -n 1
}

click() {
    xdotool mousemove "$1" "$2"
    sleep 0.1
    xdotool click 1
}

# First launch: the app creates its library with "Default". Two categories are added beside it.
start_app
stop_app
[ -f "$library/Default.mvpreset" ] || fail "the first launch wrote no Default preset"
mkdir -p "$library/Bass" "$library/Lead"
cp "$library/Default.mvpreset" "$library/Bass/Deep Bass.mvpreset"
cp "$library/Default.mvpreset" "$library/Lead/Bright Lead.mvpreset"

start_app
eval "$(xdotool getwindowgeometry --shell "$window")"
# A fresh home opens the editor at a quarter of its 2300 x 2725 layout, at the bottom of the window.
scale_num=1
scale_den=4
editor_w=$((2300 * scale_num / scale_den))
editor_h=$((2725 * scale_num / scale_den))
ex=$((X + (WIDTH - editor_w) / 2))
ey=$((Y + HEIGHT - editor_h))
at() { echo $((ex + $1 * scale_num / scale_den)) $((ey + $2 * scale_num / scale_den)); }

read -r box_x box_y < <(at 687 150)
read -r save_x save_y < <(at 1425 150)
read -r delete_x delete_y < <(at 1555 150)
menu_left=$((ex + 280 * scale_num / scale_den))
menu_top=$((ey + 230 * scale_num / scale_den + 5))
row_y() { echo $((menu_top + 36 + 38 * $1 + 19)); }
menu_header=(  $((menu_left + 250)) $((menu_top + 18)) )
dialog_cx=$((X + WIDTH / 2))
dialog_cy=$((Y + HEIGHT / 2))
confirm=( $((dialog_cx - 190 + 268)) $((dialog_cy - 130 + 192)) )
dialog_bar=( $((dialog_cx - 190 + 190)) $((dialog_cy - 130 + 5)) )

shot window

# Open the menu: the "Default" row holds the current preset, so its list opens beside it.
click "$box_x" "$box_y"
shot menu-open
[ "$(pixel "${menu_header[@]}")" = "#151515" ] || fail "the category menu did not open"

# Rows: Default, Bass, Lead. Open "Lead" and choose its only preset.
click $((menu_left + 100)) "$(row_y 2)"
shot lead-list
lead_row_top=$((menu_top + 36 + 38 * 2 - 7))
click $((menu_left + 270 + 5 + 80)) $((lead_row_top + 7 + 16))
shot preset-chosen
[ "$(pixel "${menu_header[@]}")" != "#151515" ] || fail "the menus stayed open after the choice"

# Save under a new name through the dialog.
click "$save_x" "$save_y"
shot save-dialog
[ "$(pixel "${dialog_bar[@]}")" = "#383838" ] || fail "the save dialog did not open"
xdotool type --delay 40 "E2E Crunch"
shot name-typed
click "${confirm[@]}"
shot saved
[ -f "$library/User/E2E Crunch.mvpreset" ] || fail "the saved preset is not in User"

# Delete it again: it is the current preset now.
click "$delete_x" "$delete_y"
shot delete-dialog
[ "$(pixel "${dialog_bar[@]}")" = "#383838" ] || fail "the delete dialog did not open"
click "${confirm[@]}"
shot deleted
[ ! -e "$library/User/E2E Crunch.mvpreset" ] || fail "the preset was not deleted"
[ -f "$library/Lead/Bright Lead.mvpreset" ] || fail "another preset went missing"

# The keyboard: with no current preset the menu opens on its first row; Down, Right and Return
# choose the preset of "Bass".
click "$box_x" "$box_y"
shot menu-without-current
xdotool key Down
xdotool key Right
shot bass-list-by-keys
[ "$(pixel $((menu_left + 270 + 5 + 250)) $((menu_top + 36 + 38 - 7 + 10)))" != "#000000" ] ||
    fail "Right did not open the Bass list"
xdotool key Return
shot chosen-by-keys
[ "$(pixel "${menu_header[@]}")" != "#151515" ] || fail "Return in the list did not choose"

# A press outside every window of the app closes the open menu.
click "$box_x" "$box_y"
shot menu-reopened
[ "$(pixel "${menu_header[@]}")" = "#151515" ] || fail "the category menu did not reopen"
# The menu looks for a held button every 50 ms, so this press lasts as long as a hand's does.
xdotool mousemove $((X + WIDTH + 200)) $((Y + 20))
xdotool mousedown 1
sleep 0.2
xdotool mouseup 1
shot closed-by-outside-press
[ "$(pixel "${menu_header[@]}")" != "#151515" ] || fail "a press outside did not close the menu"

kill -0 "$pid" 2>/dev/null || fail "the standalone died during the test"
echo "end-to-end steps passed; screenshots in $shots"
