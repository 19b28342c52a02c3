# Installs the Debian packages a step needs, when they are missing. Sourced by tools/demo and tools/test.

# The packages each kind of work needs.
KWC2HX_BUILD_PACKAGES="g++ cmake ninja-build libgtest-dev libgmock-dev libcli11-dev nlohmann-json3-dev libglu1-mesa-dev libtinygltf-dev libstb-dev zlib1g-dev help2man"
KWC2HX_RELEASE_PACKAGES="$KWC2HX_BUILD_PACKAGES git g++-mingw-w64-i686 libz-mingw-w64-dev zip dpkg-dev lintian nsis"
KWC2HX_TEST_PACKAGES="$KWC2HX_BUILD_PACKAGES clang libclang-rt-14-dev g++-mingw-w64-i686 libz-mingw-w64-dev wine wine32:i386 xvfb xauth librsvg2-bin libxml2-utils libpng-dev nodejs e2fsprogs clang-format nsis imagemagick locales lib3mf-dev prusa-slicer admesh assimp-utils"

kwc2hx_missing_packages() {
  local missing=() package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
  done
  echo "${missing[@]:-}"
}

kwc2hx_install_packages() {
  local missing
  missing=$(kwc2hx_missing_packages "$@")
  [ -z "$missing" ] && return 0
  local needs_i386=
  case " $missing " in *:i386*) needs_i386=1 ;; esac
  if [ "$(id -u)" -ne 0 ]; then
    echo "These packages are missing: $missing" >&2
    echo "Install them as root, then run this again:" >&2
    [ -n "$needs_i386" ] && echo "  dpkg --add-architecture i386" >&2
    echo "  apt-get update && apt-get install -y $missing" >&2
    exit 1
  fi
  echo "Installing: $missing"
  [ -n "$needs_i386" ] && dpkg --add-architecture i386
  apt-get update -q >/dev/null
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing >/dev/null
}
