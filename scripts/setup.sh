# Shared by ./speak, ./check and CI: brings a fresh Debian 12 machine up to a
# configured and built tree. Source it; it defines kelmoro_setup (everything),
# and kelmoro_prepare_machine and kelmoro_build, its two halves.

kelmoro_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$kelmoro_root/scripts/mbrola.sh"

# The packages of packages.txt that are not installed, one a line; dpkg is
# asked once for all of them.
kelmoro_missing_packages() {
  local wanted
  wanted=$(grep -v -E '^\s*(#|$)' "$kelmoro_root/scripts/packages.txt")
  [ -n "$wanted" ] || return 0
  # shellcheck disable=SC2086
  awk 'NR == FNR { if ($0 ~ / install ok installed$/) have[$1]; next } !($1 in have)' \
    <(dpkg-query -W -f='${Package} ${Status}\n' $wanted 2>/dev/null) <(printf '%s\n' "$wanted")
}

# kelmoro_stamp_fresh NAME FILE...
# Whether build/NAME.stamp is newer than each FILE and than dpkg's status,
# which changes whenever a package is installed or removed. What the stamp
# records then still holds without asking dpkg again.
kelmoro_stamp_fresh() {
  local stamp="$kelmoro_root/build/$1.stamp" file; shift
  [ -f "$stamp" ] || return 1
  for file in /var/lib/dpkg/status "$@"; do
    [ "$stamp" -nt "$file" ] || return 1
  done
}

kelmoro_stamp() {
  mkdir -p "$kelmoro_root/build" && touch "$kelmoro_root/build/$1.stamp"
}

kelmoro_install_packages() {
  kelmoro_stamp_fresh packages "$kelmoro_root/scripts/packages.txt" && return 0
  local missing
  missing=$(kelmoro_missing_packages | tr '\n' ' ')
  # Debian's nodejs comes without npm; a Node.js from elsewhere brings its own
  # (and conflicts with Debian's npm), so npm is asked for only when missing.
  command -v npm >/dev/null 2>&1 || missing="$missing npm"
  if [ -n "${missing// /}" ]; then
    echo "Installing Debian packages: $missing" >&2
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq >&2 || return 1
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing >&2 || return 1
  fi
  kelmoro_stamp packages
}

# The generator of a new build folder: Ninja when it is installed (a build
# with nothing to do takes a fraction of a second, where Makefiles take
# seconds), unless CMAKE_GENERATOR names another. A folder configured before
# keeps the generator it was made with.
kelmoro_configure() {
  local dir=$1; shift
  local generator=()
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    [ -z "${CMAKE_GENERATOR:-}" ] && command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
  elif [ $# -eq 0 ]; then
    return 0
  fi
  cmake -S "$kelmoro_root" -B "$dir" "${generator[@]}" "$@" >&2
}

# Reads a build's output: keeps it whole in LOG and, when standard error is
# a terminal, shows one line, LABEL and how far the build is, that changes at
# most every two seconds (a screen reader reading the terminal is not kept
# talking). The line is cleared at the end; the caller says how it ended.
kelmoro_build_progress() {
  local log=$1 label=$2 line kind text shown="" shown_kind="" last=0 terminal=0
  [ -t 2 ] && terminal=1
  while IFS= read -r line; do
    printf '%s\n' "$line" >&3
    [ "$terminal" = 1 ] || continue
    if [[ $line =~ ^\[([0-9]+)/([0-9]+)\]\  ]] && [ "${BASH_REMATCH[1]}" -gt 0 ]; then
      kind=steps text="$((BASH_REMATCH[1] * 100 / BASH_REMATCH[2]))% (${BASH_REMATCH[1]} of ${BASH_REMATCH[2]} steps)"
    elif [[ $line =~ ^\[\ *([0-9]+)%\]\ (Building|Linking|Generating) ]]; then
      kind=steps text="${BASH_REMATCH[1]}%"
    elif [[ $line == "-- "* ]]; then
      kind=configuring text="configuring"
    else
      continue
    fi
    # The first line of each stage at once, then at most one every two seconds.
    if [ "$kind" != "$shown_kind" ] || { [ "$text" != "$shown" ] && [ $((SECONDS - last)) -ge 2 ]; }; then
      printf '\r%s: %s\033[K' "$label" "$text" >&2
      shown=$text shown_kind=$kind last=$SECONDS
    fi
  done 3> "$log"
  [ -z "$shown" ] || printf '\r\033[K' >&2
}

# kelmoro_build BUILD_DIR [cmake options...]
# Configures BUILD_DIR when it has no cache yet, or whenever options are given
# (so that they hold for a folder configured before), then builds it: the
# targets KELMORO_TARGETS names (space-separated), or everything.
# With KELMORO_QUIET=1 the build's output goes to BUILD_DIR/build.log and is
# shown only when the build fails; a terminal sees a line of progress
# (labelled KELMORO_BUILD_LABEL), and a build that did something ends with
# one line saying how long it took.
kelmoro_build() {
  local dir=$1; shift
  if [ "${KELMORO_QUIET:-0}" = 1 ]; then
    local -
    set -o pipefail
    local label=${KELMORO_BUILD_LABEL:-building} started=$SECONDS status=0 took
    mkdir -p "$dir"
    KELMORO_QUIET=0 kelmoro_build "$dir" "$@" 2>&1 | kelmoro_build_progress "$dir/build.log" "$label" || status=$?
    if [ "$status" -ne 0 ]; then
      tail -n 40 "$dir/build.log" >&2
      return 1
    fi
    # A build with nothing to do says nothing.
    if grep -q -E -m1 '^(\[[1-9][0-9]*/[0-9]+\] |\[ *[0-9]+%\] (Building|Linking|Generating))' "$dir/build.log"; then
      took=$((SECONDS - started))
      echo "$label: done in $((took / 60)) min $((took % 60)) s (the log is $dir/build.log)" >&2
    fi
    return 0
  fi
  kelmoro_configure "$dir" "$@" || return 1
  local targets=()
  # shellcheck disable=SC2206
  [ -z "${KELMORO_TARGETS:-}" ] || targets=(--target $KELMORO_TARGETS)
  cmake --build "$dir" -j"$(nproc)" "${targets[@]}" >&2
}

# The machine's part of the set-up: the Debian packages, then MBROLA.
kelmoro_prepare_machine() {
  kelmoro_install_packages || { echo "setup: could not install the Debian packages" >&2; return 1; }
  # Once MBROLA is there, dpkg is asked again only when its status changes.
  kelmoro_stamp_fresh mbrola && return 0
  kelmoro_install_mbrola
  if kelmoro_mbrola_installed; then kelmoro_stamp mbrola; fi
}

kelmoro_setup() {
  kelmoro_prepare_machine || return 1
  kelmoro_build "$kelmoro_root/build" || { echo "setup: the build failed" >&2; return 1; }
}
