#!/usr/bin/env bash
# Builds the Debian package of a build and inspects it.
#   packaging/check-deb.sh [BUILD_DIR]
# Exit 0 when the package is sound, 1 when not, 77 (skipped) without cpack or dpkg-deb.
set -euo pipefail

src=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$src/build}" && pwd)
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (Debian packages cmake and dpkg-dev)"
    exit 77
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log" >&2
  fail "cpack -G DEB"
  exit 1
}
debs=("$work"/out/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -s "${debs[0]}" ]; then
  fail "cpack made ${#debs[@]} packages"
  exit 1
fi
deb=${debs[0]}
version=$(sed -n 's/^project(lumivex VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")

# Control fields.
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = lumivex ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Section)" = devel ] || fail "Section is '$(field Section)'"
[ "$(field Maintainer)" = "Lumivex developers <lumivex@example.org>" ] || fail "Maintainer is '$(field Maintainer)'"
if [ -x "$build/bin/lumivex-convert" ]; then
  # Computed by dpkg-shlibdeps from the binaries.
  field Depends | grep -q 'libc6 (>=' || fail "Depends lacks libc6: '$(field Depends)'"
fi
if [ -x "$build/bin/lumivex" ]; then
  field Depends | grep -q 'libqt6widgets6' || fail "Depends lacks the Qt widgets library: '$(field Depends)'"
fi

# Contents.
dpkg-deb --contents "$deb" | awk '{print $NF}' | sed 's|^\./|/|' >"$work/contents"
expect=(/usr/share/mime/packages/lumivex.xml
  /usr/share/doc/lumivex/help/contents.html
  /usr/share/doc/lumivex/help/component_lists.html
  /usr/share/doc/lumivex/help/about.html
  /usr/share/doc/lumivex/help/context_12.html
  /usr/share/doc/lumivex/copyright
  /usr/share/doc/lumivex/changelog.gz)
if [ -x "$build/bin/lumivex" ]; then
  expect+=(/usr/bin/lumivex
    /usr/share/applications/lumivex.desktop
    /usr/share/metainfo/io.github.lumivex.Lumivex.metainfo.xml
    /usr/share/icons/hicolor/scalable/apps/lumivex.svg
    /usr/share/icons/hicolor/48x48/apps/lumivex.png)
  command -v scdoc >/dev/null && expect+=(/usr/share/man/man1/lumivex.1.gz)
fi
if [ -x "$build/bin/lumivex-convert" ]; then
  expect+=(/usr/bin/lumivex-convert)
  command -v scdoc >/dev/null && expect+=(/usr/share/man/man1/lumivex-convert.1.gz)
fi
if [ -x "$build/bin/lumivex-preview" ]; then
  expect+=(/usr/bin/lumivex-preview)
  command -v scdoc >/dev/null && expect+=(/usr/share/man/man1/lumivex-preview.1.gz)
fi
for path in "${expect[@]}"; do
  grep -qxF "$path" "$work/contents" || fail "the package lacks $path"
done
grep -v '^/usr/' "$work/contents" | grep -q . && fail "files outside /usr: $(grep -v '^/usr/' "$work/contents" | head -n 3)"

# Lintian: no errors.
if command -v lintian >/dev/null; then
  status=0
  lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || status=$?
  grep -v 'running with root privileges' "$work/lintian.log" || true
  [ "$status" -eq 0 ] || fail "lintian reports errors"
else
  echo "lintian not installed: package not linted"
fi

# Its dependencies can be met here.
if command -v apt-get >/dev/null; then
  apt-get --simulate --quiet=2 install "$deb" >"$work/apt.log" 2>&1 || {
    cat "$work/apt.log" >&2
    fail "apt-get --simulate cannot install the package"
  }
fi

# The unpacked programs run.
root="$work/root"
dpkg-deb --extract "$deb" "$root"
if [ -x "$root/usr/bin/lumivex-convert" ]; then
  first=$("$root/usr/bin/lumivex-convert" "$src/examples/about.dfm" 2>/dev/null | head -n 1 | tr -d '\r') ||
    true
  [ "$first" = unit ] || fail "the packaged lumivex-convert does not convert examples/about.dfm"
  out=$("$root/usr/bin/lumivex-convert" --version 2>&1) || fail "the packaged lumivex-convert --version fails: $out"
  [ "$(head -n 1 <<<"$out")" = "lumivex-convert $version" ] && grep -q "^License MIT" <<<"$out" || fail "lumivex-convert --version prints '$out'"
fi
if [ -x "$root/usr/bin/lumivex-preview" ]; then
  "$root/usr/bin/lumivex-preview" "$src/examples/about.dfm" -o "$work/about.png" >/dev/null 2>&1 &&
    [ "$(head -c 4 "$work/about.png" | tail -c 3)" = PNG ] ||
    fail "the packaged lumivex-preview does not draw examples/about.dfm"
fi
# Built hardened, as lintian expects: relocations resolved at start.
for program in lumivex-convert lumivex lumivex-preview; do
  if [ -x "$root/usr/bin/$program" ] && command -v readelf >/dev/null; then
    readelf -d "$root/usr/bin/$program" | grep -q 'BIND_NOW' || fail "$program is not linked with -z now"
  fi
done
if [ -x "$root/usr/bin/lumivex" ]; then
  out=$(QT_QPA_PLATFORM=offscreen timeout 20 "$root/usr/bin/lumivex" --version 2>&1) ||
    fail "the packaged lumivex --version fails: $out"
  grep -qF "$version" <<<"$out" || fail "lumivex --version prints '$out'"
  # It starts and keeps running (its window on the offscreen platform) until it is stopped.
  status=0
  HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work" \
    QT_QPA_PLATFORM=offscreen timeout 3 "$root/usr/bin/lumivex" >"$work/wizard.log" 2>&1 || status=$?
  [ "$status" -eq 124 ] || fail "the packaged lumivex ended with status $status: $(head -c 400 "$work/wizard.log")"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures problem(s) in the package" >&2
  exit 1
fi
echo "Package $(basename "$deb") is sound"
