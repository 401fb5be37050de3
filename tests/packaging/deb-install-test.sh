#!/usr/bin/env bash
# Builds the Debian package, installs it on this system with apt-get, opens the settings
# dialog from the PATH under Xvfb, closes it, purges the package and checks that none of its
# files is left. It changes the system, so it runs as root only; otherwise it skips (77).
#
#   deb-install-test.sh BUILD_DIR CPACK VERSION
set -euo pipefail

readonly SKIP=77
readonly PACKAGE=vantusav
readonly WAIT_SECONDS=30
readonly POLL_SECONDS=0.2
readonly SYSTEM_PATH=/usr/bin:/bin

build=${1:?usage: deb-install-test.sh BUILD_DIR CPACK VERSION}
cpack=${2:?usage: deb-install-test.sh BUILD_DIR CPACK VERSION}
version=${3:?usage: deb-install-test.sh BUILD_DIR CPACK VERSION}
readonly title="Skelbin Screen Saver $version"

skip() {
    echo "SKIP: $*"
    exit "$SKIP"
}
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
note() { echo "-- $*"; }

[ "$(id -u)" -eq 0 ] || skip "this test installs and removes a package system-wide; run it as root"
if ! command -v apt-get >/dev/null || ! command -v dpkg >/dev/null; then
    skip "no apt-get and dpkg here: not a Debian system"
fi
for tool in Xvfb xwininfo file; do
    command -v "$tool" >/dev/null || fail "$tool is missing (packages xvfb, x11-utils, file)"
done

package_status() { dpkg-query -W -f='${db:Status-Status}' "$PACKAGE" 2>/dev/null || true; }
is_installed() {
    local status
    status=$(package_status)
    [ -n "$status" ] && [ "$status" != not-installed ]
}
purge() {
    DEBIAN_FRONTEND=noninteractive apt-get remove --purge -y -q "$PACKAGE" >"$work/purge.log" 2>&1 ||
        { cat "$work/purge.log" >&2; return 1; }
}

work=$(mktemp -d /tmp/vantusav-deb-test.XXXXXX)
# apt-get reads the package as its own unprivileged user.
chmod 0755 "$work"
saver_pid=
xvfb_pid=
installed_by_us=false

cleanup() {
    local status=$?
    if [ -n "$saver_pid" ]; then
        kill -KILL "$saver_pid" 2>/dev/null || true
    fi
    if [ -n "$xvfb_pid" ]; then
        kill -TERM "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    if "$installed_by_us" && is_installed; then
        note "purging $PACKAGE after a failure"
        purge || echo "could not purge $PACKAGE; remove it by hand" >&2
    fi
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT

# ---- The package file

note "building the package"
"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb="$work/deb/${PACKAGE}_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $(basename "$deb"); cpack made: $(ls "$work/deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = "$PACKAGE" ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
case $(field Maintainer) in *@* | *"<"*) fail "Maintainer names an address: $(field Maintainer)" ;; esac
case $(field Section) in x11 | misc) ;; *) fail "Section is '$(field Section)'" ;; esac
depends=$(field Depends)
# The Qt and SDL libraries come from the linked libraries, the X plugin is named by hand.
for dependency in libqt6widgets6 libsdl2-2.0-0 libc6 qt6-qpa-plugins; do
    [[ ",$depends," =~ [,\ ]${dependency}[\ ,\(] ]] || fail "Depends lacks $dependency: $depends"
done
dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/bin/vantusav >"$work/packaged-vantusav"
file -b "$work/packaged-vantusav" | grep -q ', stripped' || fail "the packaged binary is not stripped"

# ---- Install

if is_installed; then
    note "$PACKAGE is installed already ($(package_status)); purging it first"
    purge || fail "could not purge the earlier $PACKAGE"
fi

note "installing $(basename "$deb")"
installed_by_us=true
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$deb" \
    >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; fail "apt-get install failed"; }
[ "$(package_status)" = installed ] || fail "after apt-get install the status is '$(package_status)'"

dpkg -L "$PACKAGE" >"$work/listed"
regular_files=()
directories=()
while IFS= read -r path; do
    if [ -f "$path" ] && [ ! -L "$path" ]; then
        regular_files+=("$path")
    elif [ -d "$path" ] && [ ! -L "$path" ]; then
        directories+=("$path")
    fi
done <"$work/listed"
[ "${#regular_files[@]}" -gt 0 ] || fail "dpkg -L lists no files"
grep -qx /usr/bin/vantusav "$work/listed" || fail "the package has no /usr/bin/vantusav"

# ---- Run it from the PATH

found=$(PATH=$SYSTEM_PATH command -v vantusav) || fail "vantusav is not on $SYSTEM_PATH"
[ "$found" = /usr/bin/vantusav ] || fail "vantusav on the PATH is $found"

Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
display_number=
for _ in $(seq "$(awk "BEGIN { print int($WAIT_SECONDS / $POLL_SECONDS) }")"); do
    display_number=$(head -n 1 "$work/display")
    [ -n "$display_number" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start"; }
    sleep "$POLL_SECONDS"
done
[ -n "$display_number" ] || fail "Xvfb named no display"
display=":$display_number"

# A home, settings and lock of its own, so that neither a user's settings nor a saver
# running elsewhere changes what this start does. The X platform plugin is asked for by name:
# it comes from a dependency that no linked library shows.
mkdir -p "$work/home/.config" && mkdir -m 0700 "$work/run"
(cd "$work/home" && exec env -i PATH="$SYSTEM_PATH" DISPLAY="$display" HOME="$work/home" \
    XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb \
    vantusav /c) >"$work/vantusav.log" 2>&1 &
saver_pid=$!

window_shown() {
    xwininfo -display "$display" -root -tree 2>/dev/null | grep -qF "\"$title\""
}
shown=false
for _ in $(seq "$(awk "BEGIN { print int($WAIT_SECONDS / $POLL_SECONDS) }")"); do
    if window_shown; then
        shown=true
        break
    fi
    if ! kill -0 "$saver_pid" 2>/dev/null; then
        cat "$work/vantusav.log" >&2
        fail "vantusav /c ended before its window appeared"
    fi
    sleep "$POLL_SECONDS"
done
"$shown" || { cat "$work/vantusav.log" >&2; fail "no window \"$title\" within ${WAIT_SECONDS}s"; }
note "window \"$title\" is shown"

kill -TERM "$saver_pid"
exit_status=0
wait "$saver_pid" || exit_status=$?
saver_pid=
[ "$exit_status" -eq 0 ] || { cat "$work/vantusav.log" >&2; fail "exit status $exit_status after SIGTERM"; }
if window_shown; then
    fail "the window is still there after the program ended"
fi
[ -z "$(ls -A "$work/home/.config")" ] || fail "closing the dialog wrote settings"

# ---- Purge

note "purging $PACKAGE"
purge || fail "apt-get remove --purge failed"
installed_by_us=false
! is_installed || fail "after the purge the status is '$(package_status)'"

left=()
for path in "${regular_files[@]}"; do
    if [ -e "$path" ] || [ -L "$path" ]; then
        left+=("$path")
    fi
done
[ "${#left[@]}" -eq 0 ] || fail "files left after the purge: ${left[*]}"
# A directory may stay while another package owns it or something else lives in it.
for path in "${directories[@]}"; do
    if [ -d "$path" ] && [ -z "$(ls -A "$path")" ] && ! dpkg-query -S "$path" >/dev/null 2>&1; then
        fail "empty directory left that no package owns: $path"
    fi
done

note "installed, ran and purged cleanly"
