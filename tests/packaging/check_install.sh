#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the game into a scratch DESTDIR under /usr, as a plain install does (every
# component), and checks the installed files the way a desktop and a software centre read
# them: desktop-file-validate, appstreamcli, one id for all, the addresses the build was
# configured with and no other, each file in the folder the build was configured with
# (CMAKE_INSTALL_BINDIR, ...), and the desktop entry naming the installed binary by its full
# path. The doc folder holds the project's LICENSE and NEWS, and none of the Debian package's
# own files (its copyright file, its changelog), whatever the build was configured with.
# Usage: check_install.sh BUILD_DIR SCRATCH_DIR VERSION APP_ID_PROGRAM HAS_BINARY(0|1)
#                         BINDIR DATADIR MANDIR DOCDIR
# (the build's CMAKE_INSTALL_BINDIR, ...: relative to the prefix, or absolute)
set -euo pipefail

build_dir=$1
scratch=$2
version=$3
app_id_program=$4
has_binary=$5
declare -A install_dirs=([BINDIR]=$6 [DATADIR]=$7 [MANDIR]=$8 [DOCDIR]=$9)

# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
need desktop-file-validate desktop-file-utils
need appstreamcli appstream
need file file

rm -rf "$scratch"
mkdir -p "$scratch"
DESTDIR="$scratch" cmake --install "$build_dir" --prefix /usr >"$scratch.log" ||
    fail "cmake --install failed: $(cat "$scratch.log")"
# dir NAME: the installed folder the build chose for NAME (BINDIR, DATADIR, ...), under /usr.
dir() {
    local value=${install_dirs[$1]}
    [[ $value == /* ]] || value=/usr/$value
    echo "$value"
}

app_id=$("$app_id_program")
[[ $app_id == *.*.* ]] || fail "the window's application id '$app_id' is not reverse-DNS"

binary=$(dir BINDIR)/zovi
data=$scratch$(dir DATADIR)
desktop=$data/applications/$app_id.desktop
icon=$data/icons/hicolor/scalable/apps/$app_id.svg
metainfo=$data/metainfo/$app_id.metainfo.xml
manual=$scratch$(dir MANDIR)/man6/zovi.6.gz
doc=$scratch$(dir DOCDIR)
expected=("$desktop" "$icon" "$metainfo" "$manual" "$doc/LICENSE" "$doc/NEWS")
[[ $has_binary == 1 ]] && expected+=("$scratch$binary")
for f in "${expected[@]}"; do
    [[ -f $f ]] || fail "not installed: ${f#"$scratch"}"
done
if [[ $has_binary == 1 ]]; then
    [[ -x $scratch$binary ]] || fail "$binary is not executable"
fi

source_dir=$(cache_value "$build_dir" CMAKE_HOME_DIRECTORY)
for f in LICENSE NEWS; do
    cmp "$source_dir/$f" "$doc/$f" || fail "the installed $f is not the project's"
done
debian=$( (grep -rlE '^Format: https?://www\.debian\.org/doc/packaging-manuals/copyright-format' \
    "$scratch" || true; find "$scratch" -name 'changelog*' -o -name copyright) | sort -u)
[[ -z $debian ]] || fail "a plain install holds the Debian package's files: $debian"
[[ $has_binary == 1 ]] && check_icons "$data/icons/hicolor" "$app_id"

desktop-file-validate "$desktop" || fail "desktop-file-validate rejects ${desktop#"$scratch"}"
appstreamcli validate --no-net "$metainfo" ||
    fail "appstreamcli validate rejects ${metainfo#"$scratch"}"
# The tree as a whole: metadata, the desktop entry it launches and its icon together.
appstreamcli validate-tree --no-net "$scratch" || fail "appstreamcli validate-tree rejects the tree"

# The menu entry must start the installed binary and show the installed icon.
# key NAME [GROUP]: the value in the group, by default the entry's own.
key() { sed -n "/^\[${2:-Desktop Entry}\]/,/^\[/s/^$1=//p" "$desktop"; }
[[ $(key Name) == Zovi ]] || fail "desktop entry Name is '$(key Name)', not Zovi"
[[ $(key Exec) == "$binary" ]] || fail "desktop entry Exec is '$(key Exec)', not $binary"
# Its action starts the same binary with the audio cues on.
action="Desktop Action play-by-ear"
[[ $(key Actions) == play-by-ear\; ]] || fail "desktop entry Actions are '$(key Actions)'"
[[ $(key Name "$action") == "Play by ear" ]] || fail "the action is named '$(key Name "$action")'"
[[ $(key Exec "$action") == "$binary --audio-cues" ]] ||
    fail "the action's Exec is '$(key Exec "$action")', not $binary --audio-cues"
[[ $(key Icon) == "$app_id" ]] || fail "desktop entry Icon is '$(key Icon)', not $app_id"
[[ $(key Categories) == *Game\;*ArcadeGame\;* ]] ||
    fail "desktop entry Categories '$(key Categories)' lack Game;ArcadeGame;"

grep -q "<id>$app_id</id>" "$metainfo" || fail "metainfo id is not $app_id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "metainfo does not launch $app_id.desktop"
grep -q "<release version=\"$version\"" "$metainfo" ||
    fail "metainfo has no release $version (the project version)"
grep -q '<content_rating type="oars-' "$metainfo" || fail "metainfo has no OARS content rating"
check_links "$metainfo" "$build_dir"
no_placeholder "$scratch"

# The manual page speaks of the same version as the project.
title=$(gzip -dc "$manual" | sed -n '/^\.TH /p')
[[ $title == *"\"zovi $version\""* ]] || fail "manual page title '$title' does not name zovi $version"

rm -rf "$scratch" "$scratch.log"
echo "installed files valid for $app_id $version"
