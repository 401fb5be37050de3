#!/usr/bin/env bash
# Tries the README's "Building by hand" on a machine that has nothing but what it lists: a
# throw-away Debian 12 root (debootstrap --variant=minbase) in a temporary directory, the
# recipe's commands run in it with chroot, and the program it built asked for its version.
# Needs root and the Debian mirror; takes a few minutes, so CI does not run it.
#
#   scripts/check-build-by-hand.sh
#
# Ends with one line: "build by hand: ok" or "build by hand: FAILED ...". Exit status 0 or 1.
set -eu
. "$(dirname "$0")/setup.sh"

fail() {
    echo "build by hand: FAILED: $*"
    exit 1
}

[ "$(id -u)" -eq 0 ] || fail "needs root (debootstrap and chroot)"
vantusav_install debootstrap git >/dev/null || fail "cannot install debootstrap"

# The recipe: the first sh block after the heading, with its lines joined at trailing "\".
recipe=$(awk '
    /^## Building by hand/ { section = 1; next }
    section && /^```sh/ { block = 1; next }
    block && /^```/ { exit }
    block { print }
' "$VANTUSAV_ROOT/README.md" | sed -e ':a' -e '/\\$/N; s/\\\n//; ta')
[ -n "$recipe" ] || fail "no sh block under \"## Building by hand\" in README.md"
# The last step opens the dialog, which needs a display; asking for the version runs the same
# program without one.
build_steps=$(printf '%s\n' "$recipe" | grep -v '^build/vantusav ')
printf '%s\n' "$recipe" | grep -q '^build/vantusav ' || fail "the recipe does not run build/vantusav"

work=$(mktemp -d /tmp/vantusav-by-hand.XXXXXX)
root=$work/root
cleanup() {
    # Nothing may still be mounted inside when the tree is removed.
    if mountpoint -q "$root/proc" 2>/dev/null; then
        umount "$root/proc" || { echo "left in place (proc still mounted): $work" >&2; return; }
    fi
    rm -rf "$work"
}
trap cleanup EXIT

log=$work/debootstrap.log
echo "Making a minimal Debian 12 root in $root"
debootstrap --variant=minbase bookworm "$root" >"$log" 2>&1 ||
    { tail -n 20 "$log"; fail "debootstrap (log above)"; }

# The recipe's sudo, for a user who has it; here we are root already.
printf '#!/bin/sh\nexec "$@"\n' >"$root/usr/local/bin/sudo"
chmod 755 "$root/usr/local/bin/sudo"
mkdir "$root/src"
git -C "$VANTUSAV_ROOT" archive HEAD | tar -x -C "$root/src"
mount -t proc proc "$root/proc"

echo "Running the recipe:"
printf '    %s\n' "$build_steps"
in_root() {
    chroot "$root" /usr/bin/env -i PATH=/usr/local/bin:/usr/bin:/bin HOME=/root \
        DEBIAN_FRONTEND=noninteractive LANG=C.UTF-8 /bin/sh -ec "cd /src && $1"
}
in_root "apt-get update -q" >"$work/update.log" 2>&1 ||
    { tail -n 20 "$work/update.log"; fail "apt-get update"; }
in_root "$build_steps" >"$work/recipe.log" 2>&1 ||
    { tail -n 40 "$work/recipe.log"; fail "the recipe (output above)"; }
# What the configure said of the parts it left out.
grep 'building without' "$work/recipe.log" || true
version=$(in_root "build/vantusav --version" 2>&1) || fail "build/vantusav --version: $version"
echo "build/vantusav --version: $version"
echo "build by hand: ok"
