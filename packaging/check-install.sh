#!/usr/bin/env bash
# Installs a build into a scratch prefix and checks what lands there.
#   packaging/check-install.sh [BUILD_DIR]
# Exit 0 when everything is in place, 1 on a missing or invalid file, and 77 (skipped) when the
# files are in place but desktop-file-validate or appstreamcli is not installed.
set -euo pipefail

src=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$src/build}" && pwd)
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
need() {
  for f in "$@"; do
    [ -s "$prefix/$f" ] || fail "not installed: $f"
  done
}

# Installed as the packages are: binaries stripped.
cmake --install "$build" --prefix "$prefix" --strip >/dev/null

# Programs: each one that was built is installed and starts.
for program in lumivex-convert lumivex lumivex-preview; do
  if [ -x "$build/bin/$program" ]; then
    need "bin/$program"
    if [ -x "$prefix/bin/$program" ] && command -v readelf >/dev/null; then
      readelf -S "$prefix/bin/$program" | grep -qE '\.(symtab|debug_info) ' &&
        fail "bin/$program is not stripped by cmake --install --strip"
    fi
  fi
done
if [ -x "$prefix/bin/lumivex-preview" ]; then
  "$prefix/bin/lumivex-preview" "$src/examples/about.dfm" -o "$prefix/about.png" >/dev/null 2>&1 &&
    [ "$(head -c 4 "$prefix/about.png" | tail -c 3)" = PNG ] ||
    fail "the installed lumivex-preview does not draw examples/about.dfm"
  rm -f "$prefix/about.png"
fi
if [ -x "$prefix/bin/lumivex-convert" ]; then
  first=$("$prefix/bin/lumivex-convert" "$src/examples/about.dfm" 2>/dev/null | head -n 1 | tr -d '\r') ||
    true
  [ "$first" = "unit" ] || fail "the installed lumivex-convert does not convert examples/about.dfm"
fi

need share/lumivex/modern-lists.dat share/lumivex/lcl-target.dat share/mime/packages/lumivex.xml share/doc/lumivex/copyright
wizard=false
[ -x "$build/bin/lumivex" ] && wizard=true
if $wizard; then
  need share/applications/lumivex.desktop \
    share/metainfo/io.github.lumivex.Lumivex.metainfo.xml \
    share/icons/hicolor/scalable/apps/lumivex.svg
  for size in 16 32 48 64 128 256; do
    icon="share/icons/hicolor/${size}x${size}/apps/lumivex.png"
    need "$icon"
    if [ -s "$prefix/$icon" ] && command -v identify >/dev/null; then
      got=$(identify -format '%wx%h' "$prefix/$icon")
      [ "$got" = "${size}x${size}" ] || fail "$icon is $got"
    fi
  done
else
  for f in share/applications/lumivex.desktop share/metainfo/io.github.lumivex.Lumivex.metainfo.xml; do
    [ ! -e "$prefix/$f" ] || fail "$f installed without the wizard it starts"
  done
fi

# Help: every topic the wizard opens, with the version filled in.
help=share/doc/lumivex/help
topics=(contents component_lists about)
for n in $(seq 1 12); do topics+=("context_$n"); done
for t in "${topics[@]}"; do need "$help/$t.html"; done
if [ -s "$prefix/$help/about.html" ]; then
  version=$(sed -n 's/^project(lumivex VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
  grep -q '@LUMIVEX_VERSION@' "$prefix/$help/about.html" && fail "about.html still has the version placeholder"
  grep -q "version $version" "$prefix/$help/about.html" || fail "about.html does not name version $version"
fi
for f in "$prefix/$help"/*.html; do
  for link in $(grep -o 'href="[^"#]*' "$f" | sed 's/^href="//'); do
    [ -e "$prefix/$help/$link" ] || fail "$(basename "$f") links to the missing topic $link"
  done
done

if command -v scdoc >/dev/null && command -v gzip >/dev/null; then
  need share/man/man1/lumivex-convert.1.gz
  pages=(lumivex-convert)
  $wizard && need share/man/man1/lumivex.1.gz && pages+=(lumivex)
  if [ -x "$build/bin/lumivex-preview" ]; then
    need share/man/man1/lumivex-preview.1.gz
    pages+=(lumivex-preview)
  fi
  for page in "${pages[@]}"; do
    man_page="$prefix/share/man/man1/$page.1.gz"
    [ -s "$man_page" ] || continue
    for section in FILES ENVIRONMENT 'EXIT STATUS' 'REPORTING BUGS'; do
      zgrep -qx ".SH $section" "$man_page" || fail "$page.1 has no section $section"
    done
    zgrep -q '@LUMIVEX_' "$man_page" && fail "$page.1 keeps a placeholder"
  done
else
  echo "scdoc or gzip missing: man pages not checked"
fi

# The MIME type maps both form file extensions.
if command -v update-mime-database >/dev/null && [ -s "$prefix/share/mime/packages/lumivex.xml" ]; then
  update-mime-database "$prefix/share/mime" >/dev/null 2>&1 || fail "update-mime-database rejects lumivex.xml"
  for glob in '*.dfm' '*.lfm'; do
    grep -qxF "application/x-delphi-form:$glob" <(cut -d: -f2- "$prefix/share/mime/globs2" 2>/dev/null) ||
      fail "no MIME glob $glob"
  done
fi

skipped=()
if ! $wizard; then
  :
elif command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/lumivex.desktop" || fail "desktop-file-validate"
else
  skipped+=("desktop-file-validate (Debian package desktop-file-utils)")
fi
if ! $wizard; then
  :
elif command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --no-color "$prefix/share/metainfo/io.github.lumivex.Lumivex.metainfo.xml" \
    >"$prefix/appstream.log" 2>&1 || { cat "$prefix/appstream.log" >&2; fail "appstreamcli validate"; }
  grep -q '@LUMIVEX_' "$prefix/share/metainfo/io.github.lumivex.Lumivex.metainfo.xml" &&
    fail "the metainfo keeps a placeholder"
else
  skipped+=("appstreamcli (Debian package appstream)")
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures problem(s) in the installed files" >&2
  exit 1
fi
if [ ${#skipped[@]} -gt 0 ]; then
  echo "Installed files are in place; not validated, missing: ${skipped[*]}"
  exit 77
fi
echo "Installed files are in place and valid"
