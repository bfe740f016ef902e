# The real MBROLA synthesizer (Debian contrib, AGPL-3.0) and its Persian
# diphone database ir1 (Debian non-free: free to use with MBROLA, never shipped
# by us). Sourced by setup.sh; defines kelmoro_install_mbrola.
#
# When the machine's Debian sources lack contrib and non-free, a sources file
# adds just those components for the archives and suites the machine already
# uses, and an apt preferences file lets only mbrola and mbrola-ir1 come from
# them. KELMORO_NO_NONFREE=1 leaves the machine alone; the diphone voices then
# speak through the project's formant fallback.

kelmoro_mbrola_sources=/etc/apt/sources.list.d/kelmoro-mbrola.sources
kelmoro_mbrola_preferences=/etc/apt/preferences.d/kelmoro-mbrola

# The machine's apt entries, one line each:
#   URIS<TAB>SUITES<TAB>COMPONENTS<TAB>SIGNED-BY
# read from the deb822 files (sources.list.d/*.sources) and the one-line
# lists (sources.list, sources.list.d/*.list) of apt's folder (default
# /etc/apt). Only "deb" entries that are not disabled; an inline key in
# Signed-By is reported as "inline" (such an entry is not copied).
kelmoro_apt_entries() {
  local apt=${1:-/etc/apt} f
  for f in "$apt"/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v OFS='\t' '
      function flush() {
        if (types ~ /(^| )deb( |$)/ && tolower(enabled) != "no" && uris != "" && suites != "")
          print uris, suites, comps, signed
        types = uris = suites = comps = signed = enabled = ""; field = ""
      }
      /^#/ { next }
      /^[ \t]*$/ { flush(); next }
      /^[ \t]/ { if (field == "signed-by") signed = "inline"; next }
      {
        name = tolower(substr($0, 1, index($0, ":") - 1)); value = substr($0, index($0, ":") + 1)
        gsub(/^[ \t]+|[ \t]+$/, "", value); gsub(/[ \t]+/, " ", value); field = name
        if (name == "types") types = value
        else if (name == "uris") uris = value
        else if (name == "suites") suites = value
        else if (name == "components") comps = value
        else if (name == "enabled") enabled = value
        else if (name == "signed-by") signed = (value == "" ? "inline" : value)
      }
      END { flush() }' "$f"
  done
  for f in "$apt"/sources.list "$apt"/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk -v OFS='\t' '
      { sub(/#.*/, "") }
      $1 != "deb" { next }
      {
        i = 2; signed = ""
        if ($2 ~ /^\[/) {
          options = ""
          while (i <= NF) { options = options " " $i; if ($i ~ /\]$/) { i++; break } i++ }
          if (match(options, /signed-by=[^] ]+/)) signed = substr(options, RSTART + 10, RLENGTH - 10)
        }
        uri = $i; suite = $(i + 1); comps = ""
        for (j = i + 2; j <= NF; j++) comps = comps (comps == "" ? "" : " ") $j
        if (uri != "" && suite != "") print uri, suite, comps, signed
      }' "$f"
  done
}

# The entries that are Debian's own archives for this release: a suite named
# for the release (bookworm, bookworm-updates, ...), the main component, and
# Debian's archive key (or the system's keys). Arguments: the release's
# codename, apt's folder.
kelmoro_debian_entries() {
  local codename=$1 uris suites comps signed s keep
  while IFS=$'\t' read -r uris suites comps signed; do
    [[ " $comps " == *" main "* ]] || continue
    [ -z "$signed" ] || [[ "$signed" == *debian-archive-keyring* ]] || continue
    keep=""
    for s in $suites; do
      [[ "$s" == "$codename" || "$s" == "$codename"-* ]] && keep="$keep $s"
    done
    [ -z "$keep" ] || printf '%s\t%s\t%s\t%s\n' "$uris" "${keep# }" "$comps" "$signed"
  done < <(kelmoro_apt_entries "${2:-}")
}

# Of contrib and non-free, those no entry has yet.
kelmoro_missing_components() {
  local entries=$1 comps c missing=""
  comps=$(cut -f3 <<< "$entries" | tr ' ' '\n' | sort -u | tr '\n' ' ')
  for c in contrib non-free; do
    [[ " $comps " == *" $c "* ]] || missing="$missing $c"
  done
  echo "${missing# }"
}

kelmoro_mbrola_installed() {
  local pkg
  for pkg in mbrola mbrola-ir1; do
    dpkg-query -W -f='${Status}\n' "$pkg" 2>/dev/null | grep -q 'install ok installed' || return 1
  done
}

# Writes the sources file for the missing components and the preferences
# that let only mbrola (contrib) and mbrola-ir1 (non-free) come from them.
kelmoro_write_nonfree_sources() {
  local sudo=$1 entries=$2 missing=$3 uris suites comps signed c
  {
    echo "# Written by Kelmoro's set-up: Debian's $missing, for mbrola and mbrola-ir1"
    echo "# only (see $kelmoro_mbrola_preferences)."
    while IFS=$'\t' read -r uris suites comps signed; do
      echo
      echo "Types: deb"
      echo "URIs: $uris"
      echo "Suites: $suites"
      echo "Components: $missing"
      [ -z "$signed" ] || echo "Signed-By: $signed"
    done <<< "$entries"
  } | $sudo tee "$kelmoro_mbrola_sources" > /dev/null || return 1
  {
    echo "# Written by Kelmoro's set-up: of the Debian components it added, only the"
    echo "# MBROLA synthesizer and its Persian diphone database are installed."
    [[ " $missing " == *" contrib "* ]] && printf '\nPackage: mbrola\nPin: release o=Debian, c=contrib\nPin-Priority: 500\n'
    [[ " $missing " == *" non-free "* ]] && printf '\nPackage: mbrola-ir1\nPin: release o=Debian, c=non-free\nPin-Priority: 500\n'
    for c in $missing; do
      printf '\nPackage: *\nPin: release o=Debian, c=%s\nPin-Priority: -1\n' "$c"
    done
  } | $sudo tee "$kelmoro_mbrola_preferences" > /dev/null
}

# Installs mbrola and mbrola-ir1, saying so in one line. Never fails the
# set-up (callers run under set -e): without them the diphone voices speak
# through the formant fallback.
kelmoro_install_mbrola() {
  local fallback="the diphone voices speak through the formant fallback"
  if [ "${KELMORO_NO_NONFREE:-0}" = 1 ]; then
    kelmoro_mbrola_installed || echo "setup: KELMORO_NO_NONFREE=1: MBROLA is not installed; $fallback" >&2
    return 0
  fi
  kelmoro_mbrola_installed && return 0
  local id="" codename=""
  [ -r /etc/os-release ] && id=$(. /etc/os-release && echo "${ID:-}") &&
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  if [ "$id" != debian ] || [ -z "$codename" ]; then
    echo "setup: not a Debian system, MBROLA is not installed; $fallback" >&2
    return 0
  fi
  local entries
  entries=$(kelmoro_debian_entries "$codename")
  if [ -z "$entries" ]; then
    echo "setup: no Debian $codename archive in the apt sources, MBROLA is not installed; $fallback" >&2
    return 0
  fi
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  local apt=(env DEBIAN_FRONTEND=noninteractive apt-get -qq -o DPkg::Lock::Timeout=300)
  local added="" missing
  missing=$(kelmoro_missing_components "$entries")
  if [ -n "$missing" ]; then
    kelmoro_write_nonfree_sources "$sudo" "$entries" "$missing" || {
      echo "setup: could not write $kelmoro_mbrola_sources; $fallback" >&2
      return 0
    }
    added=" from Debian $missing (added in $kelmoro_mbrola_sources, pinned to these two)"
    $sudo "${apt[@]}" update -o Dir::Etc::sourcelist="$kelmoro_mbrola_sources" -o Dir::Etc::sourceparts=- \
      -o APT::Get::List-Cleanup=0 > /dev/null 2>&1 || true
  else
    $sudo "${apt[@]}" update > /dev/null 2>&1 || true
  fi
  if $sudo "${apt[@]}" install -y mbrola mbrola-ir1 > /dev/null 2>&1 && kelmoro_mbrola_installed; then
    echo "setup: installed mbrola and mbrola-ir1$added; Dalo and Feru speak through real MBROLA" >&2
  else
    echo "setup: could not install mbrola and mbrola-ir1$added; $fallback" >&2
  fi
  return 0
}
