#!/usr/bin/env bash
# Installs the Debian packages that building and testing Ostrel needs, only those missing.
# Usage: scripts/install-deps.sh [group...], groups: build test gui fuzz format package (default: all).
# Without root it installs nothing itself: it uses sudo when that needs no password, and
# otherwise names what is missing and stops.
set -euo pipefail

declare -A groups=(
  # toolchain and core libraries
  [build]="cmake ninja-build g++ pkg-config git ccache libicu-dev libpoppler-cpp-dev libssl-dev libseccomp-dev nlohmann-json3-dev libxml2-dev"
  # tests and benchmarks, and their tools: PDF fixtures, external OFX readers and validators
  [test]="googletest libgtest-dev libgmock-dev libbenchmark-dev qpdf ofx python3-ofxparse opensp libxml2-utils libfinance-qif-perl"
  # the window, its translations (lupdate, lrelease), and for its end-to-end test a real X display
  # with a window manager, the GTK platform theme and a screen grabber
  [gui]="qt6-base-dev qt6-tools-dev qt6-l10n-tools libgl-dev xvfb xdotool xauth xclip openbox qt6-gtk-platformtheme imagemagick"
  # fuzzing (clang with libFuzzer and the sanitizer runtimes)
  [fuzz]="clang libclang-rt-14-dev"
  # the formatting check (Debian 12's clang-format 14 made the tree's formatting)
  [format]="clang-format"
  # the Debian package (cpack -G DEB), its check (lintian, man for the manual pages) and checks
  # of the desktop entry, AppStream and MIME files
  [package]="dpkg-dev fakeroot lintian man-db desktop-file-utils appstream shared-mime-info"
)

wanted=("$@")
((${#wanted[@]} > 0)) || wanted=(build test gui fuzz format package)
packages=()
for group in "${wanted[@]}"; do
  [[ -n "${groups[$group]+set}" ]] || { echo "install-deps: unknown group '$group'" >&2; exit 2; }
  read -r -a members <<<"${groups[$group]}"
  packages+=("${members[@]}")
done

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  echo "install-deps: all packages present (${wanted[*]})"
  exit 0
fi

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
  if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
    sudo_cmd=(sudo -n)
  else
    echo "install-deps: missing packages: ${missing[*]}" >&2
    echo "install-deps: as root, run: apt-get install --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
