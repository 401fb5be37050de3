# Shared set-up for run.sh and test.sh: installs what is missing (Debian 12), then builds.
# Sourced, not run.

VANTUSAV_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
VANTUSAV_BUILD=${VANTUSAV_BUILD:-$VANTUSAV_ROOT/build}

# What building and running need.
VANTUSAV_RUN_PACKAGES=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-qpa-plugins libgl-dev libxcb1-dev libxcb-xinput-dev libxcb-randr0-dev
    qt6-wayland libwayland-dev libwayland-bin wayland-protocols libxkbcommon-dev
    libsdl2-dev
    libdbus-1-dev libxcb-screensaver0-dev plasma-wayland-protocols
    fonts-liberation2
)
# What the tests add: unit and window tests, benchmarks, fuzzing, end-to-end under X and in a
# Wayland session, and inside the saver hosts and idle watchers.
VANTUSAV_TEST_PACKAGES=(
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev
    xvfb xauth xdotool x11-utils x11-apps x11-xserver-utils openbox xcompmgr libxfixes-dev
    sway grim swayidle
    pulseaudio pulseaudio-utils dbus-x11
    # A PipeWire without its PulseAudio layer (pipewire-pulse is left out on purpose).
    pipewire pipewire-bin wireplumber
    weston mutter dbus kwin-wayland
    xscreensaver xsecurelock mate-screensaver libglib2.0-bin dconf-service dconf-gsettings-backend
    xautolock xss-lock dbus-daemon python3-dbus python3-gi
    cage xwayland
    python3 dpkg-dev file desktop-file-utils lintian
)

vantusav_is_debian12() {
    [ -r /etc/os-release ] || return 1
    # shellcheck disable=SC1091
    . /etc/os-release
    [ "${ID:-}" = debian ] && [ "${VERSION_ID:-}" = 12 ]
}

vantusav_missing_packages() {
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' ||
            echo "$p"
    done
}

# vantusav_install PACKAGE... : installs those not yet installed.
vantusav_install() {
    if ! vantusav_is_debian12; then
        echo "This set-up installs packages on Debian 12 only. On this system, install the"
        echo "equivalents of these Debian packages, then run the command again:"
        echo "    $*"
        command -v cmake >/dev/null && command -v ninja >/dev/null || return 1
        return 0
    fi
    local missing
    missing=$(vantusav_missing_packages "$@")
    [ -z "$missing" ] && return 0
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "Missing packages (install them as root): $missing" >&2
            return 1
        fi
        sudo=(sudo)
    fi
    echo "Installing: $missing"
    # shellcheck disable=SC2086
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q &&
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
            apt-get install -y -q --no-install-recommends $missing
}

# vantusav_build [CMAKE OPTION...]
vantusav_build() {
    cmake -S "$VANTUSAV_ROOT" -B "$VANTUSAV_BUILD" -G Ninja "$@" >/dev/null &&
        cmake --build "$VANTUSAV_BUILD"
}
