# Sourced by the build scripts: installs the Debian packages Torvane needs when any is missing.
# What building needs:
TORVANE_BUILD_PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config lld
  juce-modules-source nlohmann-json3-dev libicu-dev
  libjack-jackd2-dev libasound2-dev
  fonts-inter
  libfreetype-dev libfontconfig1-dev libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev
  libxext-dev libxcomposite-dev libgl-dev libcurl4-openssl-dev libgtk-3-dev
  liblilv-dev lv2-dev
)
# What the tests and benchmarks need besides:
TORVANE_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  jackd2 locales procps
  xvfb x11-utils imagemagick xdotool jalv lilv-utils sordi x42-plugins file desktop-file-utils xclip gmidimonitor
  ardour python3 bc bsdextrautils openbox metacity xfwm4 kwin-x11 fluxbox dbus-daemon wmctrl dconf-gsettings-backend libglib2.0-bin
)

# torvane_install_deps [build]: every package, or with "build" only what building needs.
torvane_install_deps() {
  local wanted=("${TORVANE_BUILD_PACKAGES[@]}")
  [ "${1:-}" = build ] || wanted+=("${TORVANE_TEST_PACKAGES[@]}")
  local missing=()
  local p
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    # jackd2 asks whether to enable real-time scheduling; answer for it.
    echo "jackd2 jackd/tweak_rt_limits boolean false" | $sudo debconf-set-selections
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
  [ "${1:-}" = build ] && return 0
  # The text tests check that a locale with a decimal comma changes no text.
  if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf-\?8'; then
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    if ! $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8; then
      # On a developer's machine the checks are skipped; CI runs every test.
      [ "${CI:-}" = true ] && { echo "no de_DE.UTF-8 locale: the decimal-comma checks cannot run" >&2; return 1; }
      echo "no de_DE.UTF-8 locale: its checks are skipped"
    fi
  fi
}
