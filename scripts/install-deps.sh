#!/usr/bin/env bash
# Installs the Debian packages that building and testing Ostrel needs.
# Idempotent: only missing packages are installed. Run as root (or with sudo).
set -euo pipefail

packages=(
  # toolchain
  cmake ninja-build g++ pkg-config git ccache
  # core libraries
  libicu-dev libpoppler-cpp-dev libssl-dev libseccomp-dev nlohmann-json3-dev libxml2-dev
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # the window
  qt6-base-dev libgl-dev
  # fuzzing (clang with libFuzzer and the sanitizer runtimes)
  clang libclang-rt-14-dev
  # test tools: PDF fixtures, external OFX readers and validators, a real X display
  qpdf ofx python3-ofxparse opensp libxml2-utils xvfb xdotool xauth xclip
  # the Debian package (cpack -G DEB) and checks of the desktop entry, AppStream and MIME files
  dpkg-dev fakeroot desktop-file-utils appstream shared-mime-info
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  echo "install-deps: all packages present"
  exit 0
fi

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
