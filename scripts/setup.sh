# Shared by ./speak and ./check: brings a fresh Debian 12 machine up to a
# configured and built tree. Source it; it defines kelmoro_setup.

kelmoro_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$kelmoro_root/scripts/mbrola.sh"

kelmoro_missing_packages() {
  local pkg
  grep -v -E '^\s*(#|$)' "$kelmoro_root/scripts/packages.txt" | while read -r pkg; do
    dpkg-query -W -f='${Status}\n' "$pkg" 2>/dev/null | grep -q 'install ok installed' || echo "$pkg"
  done
}

kelmoro_install_packages() {
  local missing
  missing=$(kelmoro_missing_packages | tr '\n' ' ')
  # Debian's nodejs comes without npm; a Node.js from elsewhere brings its own
  # (and conflicts with Debian's npm), so npm is asked for only when missing.
  command -v npm >/dev/null 2>&1 || missing="$missing npm"
  [ -z "${missing// /}" ] && return 0
  echo "Installing Debian packages: $missing" >&2
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq >&2 || return 1
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing >&2 || return 1
}

# kelmoro_build BUILD_DIR [cmake options...]
# Configures BUILD_DIR when it has no cache yet, or whenever options are given
# (so that they hold for a folder configured before), then builds it.
# With KELMORO_QUIET=1 the build's output goes to BUILD_DIR/build.log and is
# shown only when the build fails.
kelmoro_build() {
  local dir=$1; shift
  if [ "${KELMORO_QUIET:-0}" = 1 ]; then
    mkdir -p "$dir"
    if ! KELMORO_QUIET=0 kelmoro_build "$dir" "$@" > "$dir/build.log" 2>&1; then
      tail -n 40 "$dir/build.log" >&2
      return 1
    fi
    return 0
  fi
  if [ ! -f "$dir/CMakeCache.txt" ] || [ $# -gt 0 ]; then
    cmake -S "$kelmoro_root" -B "$dir" "$@" >&2 || return 1
  fi
  cmake --build "$dir" -j"$(nproc)" >&2
}

kelmoro_setup() {
  kelmoro_install_packages || { echo "setup: could not install the Debian packages" >&2; return 1; }
  kelmoro_install_mbrola
  kelmoro_build "$kelmoro_root/build" || { echo "setup: the build failed" >&2; return 1; }
}
