# Sourced by the set-up commands: installs the Debian packages named in
# $@ when any of them is missing.
ensure_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local cmd="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Run as root, then try again:"
    echo "  sudo sh -c '$cmd'"
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  sh -c "$cmd"
}

# Generates the locales named in $@ ("en_US.UTF-8", all UTF-8) when any of
# them is missing (as root; otherwise prints the one command to run first).
ensure_locales() {
  local have missing=()
  have=$(locale -a 2>/dev/null | tr '[:upper:]' '[:lower:]')
  for l in "$@"; do
    local short
    short=$(tr '[:upper:]' '[:lower:]' <<<"${l/UTF-8/utf8}")
    grep -qx "$short" <<<"$have" || missing+=("$l")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local cmd=""
  for l in "${missing[@]}"; do
    cmd+="grep -qx '$l UTF-8' /etc/locale.gen || echo '$l UTF-8' >>/etc/locale.gen; "
  done
  cmd+="locale-gen"
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing locales. Run as root, then try again:"
    echo "  sudo sh -c \"$cmd\""
    exit 1
  fi
  sh -c "$cmd"
}

BUILD_PACKAGES=(g++ cmake ninja-build pkg-config qt6-base-dev libjpeg62-turbo-dev zlib1g-dev
                fonts-wqy-microhei)
TEST_PACKAGES=(libgtest-dev libpng-dev desktop-file-utils clang-format appstream groff-base locales)
# The name order's tests sort under these two.
TEST_LOCALES=(en_US.UTF-8 de_DE.UTF-8)
PACKAGE_PACKAGES=(dpkg-dev file lintian)
FUZZ_PACKAGES=(clang libclang-rt-dev ninja-build cmake libjpeg62-turbo-dev zlib1g-dev)
# fuzz/coverage: the fuzz packages, llvm-profdata and llvm-cov, and Python for
# the inputs it writes.
COVERAGE_PACKAGES=("${FUZZ_PACKAGES[@]}" llvm python3)
