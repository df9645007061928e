#!/usr/bin/env bash
# check_package.sh BUILD_DIR WORK_DIR APP_ID
# Installs the game the two ways a player does and checks the result:
#  - `cmake --install --prefix` into a per-user prefix: files in place, the desktop entry names them;
#  - the Debian package made by CPack: its control data, its dependencies present on this machine,
#    its files, then unpacked into a scratch root and started under Xvfb from another folder, where
#    its first frame must be drawn from the installed data, first from td/ and then from data.dat.
set -euo pipefail
build=$(realpath "$1")
work=$2
appid=$3
rm -rf "$work"
mkdir -p "$work"
work=$(realpath "$work")

fail() {
    echo "FAILED: $*" >&2
    exit 1
}
need() { # need FILE...: each must exist
    for f in "$@"; do [ -e "$f" ] || fail "missing $f"; done
}
sizes=(16 22 24 32 48 64 128 256 512)

echo "== per-user install"
user="$work/home/.local"
cmake --install "$build" --prefix "$user" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install"; }
bindir=$(dirname "$(find "$user" -type f -name gemhold -perm -u+x | head -n1)")
[ -n "$bindir" ] || fail "no program installed under $user"
datadir=$(dirname "$(find "$user/share" -name play.url | head -n1)")
need "$datadir/website.url" "$datadir/td/strings.csv" "$datadir/data/game.xml" "$datadir/logo/logo.ini" \
    "$user/share/applications/$appid.desktop" "$user/share/metainfo/$appid.metainfo.xml" \
    "$user/share/man/man6/gemhold.6.gz" "$user/share/doc/gemhold/README.md"
for s in "${sizes[@]}"; do need "$user/share/icons/hicolor/${s}x${s}/apps/gemhold.png"; done
grep -qx "Exec=$bindir/gemhold" "$user/share/applications/$appid.desktop" ||
    fail "the desktop entry does not start $bindir/gemhold: $(grep Exec= "$user/share/applications/$appid.desktop")"
(cd "$work" && "$bindir/gemhold" --version) | grep -q '^gemhold ' || fail "the installed program does not answer --version"
echo "ok: installed under $user"

echo "== Debian package"
(cd "$build" && cpack -G DEB -B "$work/cpack") >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/cpack/gemhold_*.deb)
echo "package: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB"
[ "$(dpkg-deb -f "$deb" Package)" = gemhold ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
echo "$depends" | grep -q libsdl2 || fail "the package does not depend on SDL2"
# Every dependency (one of its alternatives) is a package installed here, as on the machines it is for.
IFS=',' read -ra clauses <<<"$depends"
for clause in "${clauses[@]}"; do
    ok=no
    IFS='|' read -ra alternatives <<<"$clause"
    for alt in "${alternatives[@]}"; do
        name=$(echo "$alt" | sed 's/(.*//; s/ //g')
        dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'install ok installed' && ok=yes
    done
    [ $ok = yes ] || fail "dependency not installed here: $clause"
done
# Files belong to root, whoever built the package.
if dpkg-deb -c "$deb" | awk '{print $2}' | grep -qv '^root/root$'; then
    fail "files not owned by root/root"
fi

root="$work/root"
dpkg-deb -x "$deb" "$root"
data="$root/usr/share/games/gemhold"
need "$root/usr/games/gemhold" "$data/play.url" "$data/website.url" "$data/td/strings.csv" "$data/data/game.xml" \
    "$data/logo/logo.ini" "$root/usr/share/man/man6/gemhold.6.gz" "$root/usr/share/doc/gemhold/README.md"
for s in "${sizes[@]}"; do need "$root/usr/share/icons/hicolor/${s}x${s}/apps/gemhold.png"; done
desktop="$root/usr/share/applications/$appid.desktop"
metainfo="$root/usr/share/metainfo/$appid.metainfo.xml"
need "$desktop" "$metainfo"
grep -qx 'Exec=/usr/games/gemhold' "$desktop" || fail "the desktop entry does not start /usr/games/gemhold"
desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate $metainfo"
warnings=$(zcat "$root/usr/share/man/man6/gemhold.6.gz" | groff -man -ww -z 2>&1)
[ -z "$warnings" ] || fail "the manual page has warnings: $warnings"
echo "ok: package contents"

# The game from the scratch root, started from another folder with a fresh user folder.
display_file="$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
xvfb=$!
game=""
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null && wait "$game" 2>/dev/null
    kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
[ -s "$display_file" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$display_file")" SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1

# play_once NAME: starts the installed game and waits for its first drawn frame (the middle of the
# screen no longer black); the log must name the installed data folder.
play_once() {
    local name=$1 home="$work/home_$1" shot="$work/$1_first_frame.png" elsewhere="$work/elsewhere"
    mkdir -p "$elsewhere"
    (cd "$elsewhere" && XDG_DATA_HOME="$home" exec "$root/usr/games/gemhold") >"$work/$name.out" 2>&1 &
    game=$!
    local drawn=no
    for _ in $(seq 120); do
        kill -0 "$game" 2>/dev/null || { cat "$work/$name.out"; fail "$name: the game ended before drawing"; }
        if import -window root "$shot" 2>/dev/null; then
            mean=$(convert "$shot" -gravity center -crop 128x128+0+0 -colorspace gray -format '%[fx:mean]' info:)
            if awk -v m="$mean" 'BEGIN { exit !(m > 0.05) }'; then
                drawn=yes
                break
            fi
        fi
        sleep 0.5
    done
    kill "$game"
    wait "$game" 2>/dev/null || true
    game=""
    [ $drawn = yes ] || fail "$name: no frame drawn within a minute ($shot)"
    grep -q "$(realpath "$data")/" "$home/Game/QM/log.html" || fail "$name: the log does not name the installed data folder"
    echo "ok: $name: first frame drawn ($shot)"
}
play_once loose
# The same game from the pack archive alone.
"$build/bin/tdpack" "$data/td" "$data/data.dat"
rm -rf "$data/td"
play_once packed
