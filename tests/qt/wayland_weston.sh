#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the real zovi binary natively on Wayland, as a player's session starts it, under a
# private weston nested in a private X server. Sees the field drawn, clicks Play and sees the
# ball move; maximises the window with the title bar's maximise button and sees the game
# play on at its fixed size; holds Down and sees the paddle go down; maximises it again with
# weston's key for it and sees the game play on; closes the window with the title bar's close
# box and expects exit status 0. The screen is read from the X server, in whose window weston
# draws.
# Usage: wayland_weston.sh ZOVI WORK_DIR CLIENT_SIZE_PROGRAM
set -euo pipefail
zovi=$1
work=$2
client_size=$("$3")  # the client area as the game lays it out, "WIDTH HEIGHT"
rm -rf "$work"
mkdir -p "$work"

# shellcheck source=xvfb.sh
source "$(dirname "$0")/xvfb.sh"
# shellcheck source=weston.sh
source "$(dirname "$0")/weston.sh"
trap stop_started EXIT
fail_log=$work/zovi.err
need weston weston
need xdotool xdotool
need convert imagemagick

# weston's output, at a scale of 1: its pixels are the window's logical pixels. Its log
# holds the protocol, to see what the compositor asked of the window.
readonly output_width=1280 output_height=800
start_xvfb 1300x820x24
start_weston "$output_width" "$output_height" --logger-scopes=log,proto

# The window as Qt draws it on Wayland: the client area, and above it the title bar with the
# close box and the maximise button at its right end. Play's centre in the client area.
read -r client_width client_height <<< "$client_size"
readonly client_width client_height title_height=30 frame_width=3
readonly maximise_from_right=40 close_from_right=17 play_x=492 play_y=416
# The slowest step a shared machine is given, in tenths of a second.
readonly patience=300

"${on_weston[@]}" "$zovi" > "$work/zovi.out" 2> "$work/zovi.err" &
zovi_pid=$!

alive() { kill -0 "$zovi_pid" 2>/dev/null; }

# Takes a screenshot of weston's output into $work/$1.png.
shoot() {
    import -window root -crop "${output_width}x${output_height}+0+0" +repage "$work/$1.png"
}

# The bounding box, "width height left top", of the pixels of image $1 within $3 of colour
# $2 (after an erosion by $4 pixels, which wipes out thin lines, text and the pointer);
# width 0 when there are none.
box_of() {
    convert "$1" -fuzz "$3" -fill magenta -opaque "$2" -fuzz 0 -fill black +opaque magenta \
        -fill white -opaque magenta ${4:+-morphology Erode "Square:$4"} -format '%@' info: \
        2>/dev/null |
        sed 's/[x+]/ /g'
}

# Finds the field, the black client area, in image $1: sets field_x and field_y to its
# top-left corner and field_width to its width, or returns 1 when there is none.
find_field() {
    local width height left top erosion=3
    read -r width height left top <<< "$(box_of "$1" black 4% $erosion)"
    ((width > 0)) || return 1
    field_x=$((left - erosion))
    field_y=$((top - erosion))
    field_width=$((width + 2 * erosion))
    ((height > client_height / 2))
}

# Waits for the field at its fixed size, leaving the screenshot in $work/$1.png.
await_field() {
    for _ in $(seq $patience); do
        alive || fail "zovi is gone ($1)"
        shoot "$1"
        if find_field "$work/$1.png" && ((field_width == client_width)); then
            return 0
        fi
        sleep 0.1
    done
    fail "no field of the window's fixed width $client_width ($1); last seen ${field_width:-none}"
}

# The part of image $1 that the field covers, as a new image $2.
crop_field() {
    convert "$1" -crop "${client_width}x${client_height}+${field_x}+${field_y}" +repage "$2"
}

# The ball's centre in the field of image $1 as "x y", or nothing when it is not drawn.
ball_in() {
    local width height left top
    crop_field "$1" "$work/field.png"
    read -r width height left top <<< "$(box_of "$work/field.png" yellow 20%)"
    ((width > 0)) && echo "$((left + width / 2)) $((top + height / 2))"
    return 0
}

# The top of the player's paddle in the field of image $1, between the walls.
paddle_top_in() {
    local width height left top
    crop_field "$1" "$work/field.png"
    convert "$work/field.png" -crop 16x436+33+4 +repage "$work/paddle.png"
    read -r width height left top <<< "$(box_of "$work/paddle.png" white 10%)"
    ((width > 0)) && echo $((top + 4))
    return 0
}

# Whether the field of image $1 shows the Play button.
play_shown_in() {
    local width height left top
    crop_field "$1" "$work/field.png"
    convert "$work/field.png" -crop "30x10+$((play_x - 15))+$((play_y - 5))" +repage \
        "$work/play.png"
    read -r width height left top <<< "$(box_of "$work/play.png" black 4%)"
    # The button's face is light; black is only its caption.
    ((width < 30 || height < 10))
}

# Moves the pointer to ($1, $2) on weston's output and clicks there.
click_at() {
    xdotool mousemove "$1" "$2"
    sleep 0.2
    xdotool click 1
}

# Sees the ball in two places, one after the other, on screenshots named $1-*; clicks Play
# again whenever a game has ended meanwhile.
see_ball_move() {
    local first="" now
    for i in $(seq $patience); do
        await_field "$1-$i"
        now=$(ball_in "$work/$1-$i.png")
        if [[ -z $now ]]; then
            if play_shown_in "$work/$1-$i.png"; then
                click_at $((field_x + play_x)) $((field_y + play_y))
                first=""
            fi
        elif [[ -z $first ]]; then
            first=$now
        elif [[ $now != "$first" ]]; then
            echo "$1: ball from ($first) to ($now)"
            return 0
        fi
        sleep 0.1
    done
    fail "the ball does not move ($1)"
}

# How many times weston has configured the window to fill its output: a maximised state.
maximised_configures() {
    grep -cE "xdg_toplevel@[0-9]+\.configure\($output_width, $output_height," \
        "$work/weston.log" || true
}

# Waits until weston has configured the window maximised more often than $1 times.
await_maximised_configure() {
    for _ in $(seq $patience); do
        (($(maximised_configures) > $1)) && return 0
        alive || fail "zovi is gone ($2)"
        sleep 0.1
    done
    fail "weston never maximised the window ($2)"
}

# Started as in a Wayland session, the game runs on Wayland itself: with no X display there
# is nothing else it could draw on.
await_field start
paddle_start=$(paddle_top_in "$work/start.png")
echo "field at ${field_x},${field_y}, player's paddle at $paddle_start"
[[ -z $(ball_in "$work/start.png") ]] || fail "a ball on the field before Play"
play_shown_in "$work/start.png" || fail "no Play button at start-up"
[[ -n $paddle_start ]] || fail "no player's paddle on the field"

click_at $((field_x + play_x)) $((field_y + play_y))
see_ball_move play

# The title bar's maximise button: the window keeps its size and the game plays on.
before=$(maximised_configures)
outer_top=$((field_y - title_height))
outer_right=$((field_x + client_width + frame_width))
click_at $((outer_right - maximise_from_right)) $((outer_top + title_height / 2))
await_maximised_configure "$before" "maximise button"
see_ball_move maximise-button

# The keyboard reaches the game in its window as it came back: Down held moves the player's
# paddle down.
moved=""
xdotool keydown Down
for i in $(seq $patience); do
    await_field "down-$i"
    top=$(paddle_top_in "$work/down-$i.png")
    if [[ -n $top ]] && ((top > paddle_start + 20)); then
        moved=$top
        break
    fi
    # A game that ended in between takes no key: start another.
    if play_shown_in "$work/down-$i.png"; then
        xdotool keyup Down
        click_at $((field_x + play_x)) $((field_y + play_y))
        xdotool keydown Down
    fi
    sleep 0.1
done
xdotool keyup Down
[[ -n $moved ]] || fail "Down does not move the player's paddle"
echo "Down: player's paddle from $paddle_start to $moved"

# weston's own key for maximising, which takes no notice of the window's fixed size.
before=$(maximised_configures)
xdotool key super+shift+m
await_maximised_configure "$before" "maximise key"
see_ball_move maximise-key

await_field closing
click_at $((field_x + client_width + frame_width - close_from_right)) \
    $((field_y - title_height / 2))
for _ in $(seq $patience); do alive || break; sleep 0.1; done
alive && fail "zovi still runs after its close box was clicked"
status=0
wait "$zovi_pid" || status=$?
zovi_pid=""
[[ $status == 0 ]] || fail "exit status $status after the close box"
echo "PASS"
