#!/usr/bin/env bash
# Installs the Debian package on this system with apt-get, opens the settings dialog from the
# PATH under Xvfb, closes it, purges the package and checks that none of its files is left.
#
# It changes the system's packages, so it runs only where that cannot harm what a user
# installed: as root, with no vantusav package known to dpkg, when apt-get would install
# nothing but this package, and only on a machine meant for it (CI=true, or
# VANTUSAV_TEST_DEB_INSTALL=1). Otherwise it skips (77) and says why. It removes only the
# package it installed itself.
#
#   deb-install-test.sh DEB VERSION
set -euo pipefail

readonly SKIP=77
readonly PACKAGE=vantusav
readonly WAIT_SECONDS=30
readonly POLL_SECONDS=0.2
readonly LOCK_WAIT_SECONDS=120
readonly SYSTEM_PATH=/usr/bin:/bin
readonly OPT_IN=VANTUSAV_TEST_DEB_INSTALL

deb=${1:?usage: deb-install-test.sh DEB VERSION}
version=${2:?usage: deb-install-test.sh DEB VERSION}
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

[ -f "$deb" ] || fail "no package file $deb"

# ---- May this run change the system's packages?

[ "$(id -u)" -eq 0 ] || skip "installing a package system-wide needs root"
if ! command -v apt-get >/dev/null || ! command -v dpkg >/dev/null; then
    skip "no apt-get and dpkg here: not a Debian system"
fi
if [ "${CI:-}" != true ] && [ "${!OPT_IN:-}" != 1 ]; then
    skip "this test installs and purges a package system-wide; it runs only on a machine" \
        "meant for that: set CI=true or $OPT_IN=1"
fi

package_status() { dpkg-query -W -f='${db:Status-Status}' "$PACKAGE" 2>/dev/null || true; }
is_known() {
    local status
    status=$(package_status)
    [ -n "$status" ] && [ "$status" != not-installed ]
}
if is_known; then
    skip "a $PACKAGE package is on this system already (status $(package_status)," \
        "version $(dpkg-query -W -f='${Version}' "$PACKAGE")); the test leaves it alone"
fi

for tool in Xvfb xwininfo; do
    command -v "$tool" >/dev/null || fail "$tool is missing (packages xvfb, x11-utils)"
done

work=$(mktemp -d /tmp/vantusav-deb-test.XXXXXX)
# apt-get reads the package as its own unprivileged user.
chmod 0755 "$work"
cp "$deb" "$work/"
deb="$work/$(basename "$deb")"

apt_get() {
    DEBIAN_FRONTEND=noninteractive apt-get -q -o DPkg::Lock::Timeout="$LOCK_WAIT_SECONDS" "$@"
}

# The installed package is the one this test put there: the same version and files.
md5sums_of_deb() { dpkg-deb --ctrl-tarfile "$deb" | tar -xOf - ./md5sums | sort; }
is_ours() {
    is_known &&
        [ "$(dpkg-query -W -f='${Version}' "$PACKAGE")" = "$version" ] &&
        [ "$(dpkg-query --control-show "$PACKAGE" md5sums 2>/dev/null | sort)" = \
            "$(md5sums_of_deb)" ]
}
purge() {
    apt_get remove --purge -y "$PACKAGE" >"$work/purge.log" 2>&1 ||
        { cat "$work/purge.log" >&2; return 1; }
}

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
    if "$installed_by_us" && is_known; then
        if is_ours; then
            note "purging the $PACKAGE package this test installed, after a failure"
            purge || echo "could not purge $PACKAGE; remove it by hand" >&2
        else
            echo "the $PACKAGE package installed now is not the one this test installed;" \
                "left alone" >&2
        fi
    fi
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT

# Purging would not take back dependencies that the install pulled in.
apt_get install -s --no-install-recommends "$deb" >"$work/simulate.log" 2>&1 ||
    { cat "$work/simulate.log" >&2; fail "apt-get cannot install the package"; }
readonly SHOWN_OTHERS=6
mapfile -t others < <(awk -v own="$PACKAGE" \
    '$1 == "Inst" && $2 != own { print $2 } $1 ~ /^(Remv|Purg)$/ { print "removing " $2 }' \
    "$work/simulate.log")
if [ "${#others[@]}" -gt 0 ]; then
    shown=$(printf '%s, ' "${others[@]:0:$SHOWN_OTHERS}")
    [ "${#others[@]}" -le "$SHOWN_OTHERS" ] || shown+="..."
    skip "installing the package would also change ${#others[@]} other packages" \
        "(${shown%, }), which the purge would not undo"
fi

# ---- Install

note "installing $(basename "$deb")"
installed_by_us=true
apt_get install -y --no-install-recommends "$deb" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; fail "apt-get install failed"; }
[ "$(package_status)" = installed ] ||
    fail "after apt-get install the status is '$(package_status)'"
is_ours || fail "the installed $PACKAGE is not the package file's version and files"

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
[ "$exit_status" -eq 0 ] ||
    { cat "$work/vantusav.log" >&2; fail "exit status $exit_status after SIGTERM"; }
if window_shown; then
    fail "the window is still there after the program ended"
fi
[ -z "$(ls -A "$work/home/.config")" ] || fail "closing the dialog wrote settings"

# ---- Purge

is_ours || fail "the installed $PACKAGE changed while the test ran; left alone"
note "purging $PACKAGE"
purge || fail "apt-get remove --purge failed"
installed_by_us=false
! is_known || fail "after the purge the status is '$(package_status)'"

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
