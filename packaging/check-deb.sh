#!/usr/bin/env bash
# Builds the Debian packages of a build twice and inspects them: lumivex-convert (the converter,
# without Qt) and, with the wizard, lumivex, which depends on it.
#   packaging/check-deb.sh [BUILD_DIR]
# With LUMIVEX_REBUILD_CHECK=1 the programs are also built again in another folder (with
# LUMIVEX_REBUILD_JOBS jobs, 2 by default) and must be the packaged ones.
# Exit 0 when the packages are sound, 1 when not, 77 (skipped) without cpack or dpkg-deb.
set -euo pipefail

src=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$src/build}" && pwd)
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (Debian packages cmake and dpkg-dev)"
    exit 77
  fi
done

export TZ=UTC
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

version=$(sed -n 's/^project(lumivex VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
cache() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
maintainer=$(cache LUMIVEX_MAINTAINER)
homepage=$(cache LUMIVEX_HOMEPAGE)
wizard=false
[ -x "$build/bin/lumivex" ] && wizard=true

# Two runs a second apart with one SOURCE_DATE_EPOCH: the same bytes, every time in them that
# epoch.
epoch=1767225600 # 2026-01-01
make_packages() {
  SOURCE_DATE_EPOCH=$epoch cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/$1" \
    >"$work/$1.log" 2>&1 || {
    cat "$work/$1.log" >&2
    fail "cpack -G DEB"
    exit 1
  }
}
make_packages out
sleep 1
make_packages again
arch=$(dpkg --print-architecture)
convert_deb="$work/out/lumivex-convert_${version}_${arch}.deb"
wizard_deb="$work/out/lumivex_${version}_${arch}.deb"
debs=("$convert_deb")
$wizard && debs+=("$wizard_deb")
made=$(find "$work/out" -maxdepth 1 -name '*.deb' | wc -l)
[ "$made" -eq ${#debs[@]} ] || fail "cpack made $made packages, not ${#debs[@]}"
for deb in "${debs[@]}"; do
  [ -s "$deb" ] || {
    fail "cpack did not make $(basename "$deb")"
    exit 1
  }
  cmp -s "$deb" "$work/again/$(basename "$deb")" ||
    fail "$(basename "$deb") is not the same when built again with SOURCE_DATE_EPOCH"
  when=$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M')
  dpkg-deb --contents "$deb" | grep -vqF " $when ./" &&
    fail "$(basename "$deb") holds files not dated SOURCE_DATE_EPOCH ($when)"
done

# Control fields.
check_fields() { # DEB PACKAGE
  local deb=$1 package=$2 field
  field() { dpkg-deb --field "$deb" "$1"; }
  [ "$(field Package)" = "$package" ] || fail "Package is '$(field Package)', not $package"
  [ "$(field Version)" = "$version" ] || fail "$package: Version is '$(field Version)', not $version"
  [ "$(field Section)" = devel ] || fail "$package: Section is '$(field Section)'"
  [ -n "$maintainer" ] && [ "$(field Maintainer)" = "$maintainer" ] ||
    fail "$package: Maintainer is '$(field Maintainer)', not LUMIVEX_MAINTAINER '$maintainer'"
  [ -n "$homepage" ] && [ "$(field Homepage)" = "$homepage" ] ||
    fail "$package: Homepage is '$(field Homepage)', not LUMIVEX_HOMEPAGE '$homepage'"
  # Computed by dpkg-shlibdeps from the binaries.
  field Depends | grep -q 'libc6 (>=' || fail "$package: Depends lacks libc6: '$(field Depends)'"
}
check_fields "$convert_deb" lumivex-convert
dpkg-deb --field "$convert_deb" Depends | grep -q 'qt' &&
  fail "lumivex-convert depends on Qt: '$(dpkg-deb --field "$convert_deb" Depends)'"
if $wizard; then
  check_fields "$wizard_deb" lumivex
  depends=$(dpkg-deb --field "$wizard_deb" Depends)
  grep -qF "lumivex-convert (= $version)" <<<"$depends" || fail "lumivex does not depend on lumivex-convert: '$depends'"
  grep -q 'libqt6widgets6' <<<"$depends" || fail "lumivex lacks the Qt widgets library: '$depends'"
fi

# Contents: each file in its package, none in both, nothing outside /usr.
contents() { dpkg-deb --contents "$1" | awk '{print $NF}' | sed 's|^\./|/|'; }
contents "$convert_deb" >"$work/convert.contents"
expect_convert=(/usr/bin/lumivex-convert
  /usr/share/lumivex/modern-lists.dat
  /usr/share/lumivex/lcl-target.dat
  /usr/share/bash-completion/completions/lumivex-convert
  /usr/share/zsh/vendor-completions/_lumivex-convert
  /usr/share/fish/vendor_completions.d/lumivex-convert.fish
  /usr/share/doc/lumivex-convert/copyright
  /usr/share/doc/lumivex-convert/changelog.gz
  /usr/share/doc/lumivex-convert/changelog.Debian.gz)
command -v scdoc >/dev/null && expect_convert+=(/usr/share/man/man1/lumivex-convert.1.gz)
for path in "${expect_convert[@]}"; do
  grep -qxF "$path" "$work/convert.contents" || fail "lumivex-convert lacks $path"
done
if $wizard; then
  contents "$wizard_deb" >"$work/wizard.contents"
  expect_wizard=(/usr/bin/lumivex
    /usr/share/applications/lumivex.desktop
    /usr/share/metainfo/io.github.lumivex.Lumivex.metainfo.xml
    /usr/share/icons/hicolor/scalable/apps/lumivex.svg
    /usr/share/icons/hicolor/48x48/apps/lumivex.png
    /usr/share/mime/packages/lumivex.xml
    /usr/share/doc/lumivex/help/contents.html
    /usr/share/doc/lumivex/help/component_lists.html
    /usr/share/doc/lumivex/help/about.html
    /usr/share/doc/lumivex/help/context_12.html
    /usr/share/doc/lumivex/copyright
    /usr/share/doc/lumivex/changelog.gz)
  command -v scdoc >/dev/null && expect_wizard+=(/usr/share/man/man1/lumivex.1.gz)
  if [ -x "$build/bin/lumivex-preview" ]; then
    expect_wizard+=(/usr/bin/lumivex-preview)
    command -v scdoc >/dev/null && expect_wizard+=(/usr/share/man/man1/lumivex-preview.1.gz)
  fi
  for path in "${expect_wizard[@]}"; do
    grep -qxF "$path" "$work/wizard.contents" || fail "lumivex lacks $path"
  done
  both=$(grep -v '/$' "$work/convert.contents" | grep -xF -f - "$work/wizard.contents" || true)
  [ -z "$both" ] || fail "files in both packages: $(head -n 3 <<<"$both")"
fi
cat "$work"/*.contents | grep -v '^/usr/' | grep -q . &&
  fail "files outside /usr: $(cat "$work"/*.contents | grep -v '^/usr/' | head -n 3)"

# Lintian, also pedantic: no error, warning or pedantic remark.
if command -v lintian >/dev/null; then
  status=0
  lintian --pedantic --fail-on error,warning,pedantic "${debs[@]}" >"$work/lintian.log" 2>&1 || status=$?
  grep -v 'running with root privileges' "$work/lintian.log" || true
  [ "$status" -eq 0 ] || fail "lintian --pedantic reports errors or warnings"
else
  echo "lintian not installed: packages not linted"
fi

# Their dependencies can be met here, the wizard's with the converter beside it.
if command -v apt-get >/dev/null; then
  apt-get --simulate --quiet=2 install "${debs[@]}" >"$work/apt.log" 2>&1 || {
    cat "$work/apt.log" >&2
    fail "apt-get --simulate cannot install the packages"
  }
fi

# The unpacked programs run, and are stripped and hardened as lintian expects.
root="$work/root"
for deb in "${debs[@]}"; do dpkg-deb --extract "$deb" "$root"; done
first=$("$root/usr/bin/lumivex-convert" "$src/examples/about.dfm" 2>/dev/null | head -n 1 | tr -d '\r') ||
  true
[ "$first" = unit ] || fail "the packaged lumivex-convert does not convert examples/about.dfm"
out=$("$root/usr/bin/lumivex-convert" --version 2>&1) || fail "the packaged lumivex-convert --version fails: $out"
[ "$(head -n 1 <<<"$out")" = "lumivex-convert $version" ] && grep -q "^License MIT" <<<"$out" ||
  fail "lumivex-convert --version prints '$out'"
if [ -x "$root/usr/bin/lumivex-preview" ]; then
  "$root/usr/bin/lumivex-preview" "$src/examples/about.dfm" -o "$work/about.png" >/dev/null 2>&1 &&
    [ "$(head -c 4 "$work/about.png" | tail -c 3)" = PNG ] ||
    fail "the packaged lumivex-preview does not draw examples/about.dfm"
fi
for program in lumivex-convert lumivex lumivex-preview; do
  if [ -x "$root/usr/bin/$program" ] && command -v readelf >/dev/null; then
    readelf -d "$root/usr/bin/$program" | grep -q 'BIND_NOW' || fail "$program is not linked with -z now"
    readelf -S "$root/usr/bin/$program" | grep -qE '\.(symtab|debug_info) ' && fail "$program is not stripped"
  fi
done

# With LUMIVEX_REBUILD_CHECK=1 (CI): the programs built again in another folder from the same
# source and settings are the packaged ones, byte for byte.
if [ "${LUMIVEX_REBUILD_CHECK:-0}" = 1 ]; then
  settings=(-DLUMIVEX_BUILD_TESTS=OFF -DLUMIVEX_BUILD_BENCH=OFF)
  for var in CMAKE_BUILD_TYPE CMAKE_CXX_COMPILER CMAKE_CXX_FLAGS LUMIVEX_SANITIZE LUMIVEX_BUILD_FUZZ \
    LUMIVEX_HARDENING LUMIVEX_BUILD_WIZARD LUMIVEX_WERROR; do
    value=$(cache "$var")
    [ -z "$value" ] || settings+=("-D$var=$value")
  done
  programs=(lumivex-convert)
  $wizard && programs+=(lumivex)
  [ -x "$root/usr/bin/lumivex-preview" ] && programs+=(lumivex-preview)
  if cmake -S "$src" -B "$work/rebuild" -G Ninja "${settings[@]}" >"$work/rebuild.log" 2>&1 &&
    cmake --build "$work/rebuild" -j "${LUMIVEX_REBUILD_JOBS:-2}" --target "${programs[@]}" \
      >>"$work/rebuild.log" 2>&1; then
    for program in "${programs[@]}"; do
      strip -o "$work/rebuilt-$program" "$work/rebuild/bin/$program"
      cmp -s "$work/rebuilt-$program" "$root/usr/bin/$program" ||
        fail "$program built again in another folder differs from the packaged one"
    done
  else
    tail -n 20 "$work/rebuild.log" >&2
    fail "the second build in another folder failed"
  fi
fi

if $wizard; then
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
  echo "$failures problem(s) in the packages" >&2
  exit 1
fi
names=()
for deb in "${debs[@]}"; do names+=("$(basename "$deb")"); done
again="the same bytes when built again"
[ "${LUMIVEX_REBUILD_CHECK:-0}" = 1 ] && again+=", also from another build folder"
echo "Packages ${names[*]} are sound, $again"
