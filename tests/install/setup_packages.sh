#!/usr/bin/env bash
# The two package lists of scripts/setup: building and running need none of
# the test, benchmark, fuzz and lint tools; the test list holds all of the
# run list; adding Debian's contrib component is said in one line, once; a
# second run with everything present says nothing.
#   setup_packages.sh SOURCE_DIR
set -euo pipefail
setup="$1/scripts/setup"
run="$("$setup" --list run)"
test="$("$setup" --list test)"
fail() { echo "$*" >&2; exit 1; }
for p in cmake qt6-base-dev libsdl2-mixer-dev open-jtalk hts-voice-nitech-jp-atr503-m001 python3; do
  grep -qx "$p" <<<"$run" || fail "the run list lacks $p"
done
for p in clang clang-format clang-tidy libbenchmark-dev xvfb xdotool lintian ccache; do
  grep -qx "$p" <<<"$run" && fail "the run list holds the test tool $p"
  grep -qx "$p" <<<"$test" || fail "the test list lacks $p"
done
extra="$(comm -23 <(sort <<<"$run") <(sort <<<"$test"))"
[ -z "$extra" ] || fail "in the run list but not the test list: $extra"
[ "$(sort <<<"$test" | uniq -d)" = "" ] || fail "listed twice: $(sort <<<"$test" | uniq -d)"
if "$setup" bogus 2>/dev/null; then fail "an unknown list was accepted"; fi

apt="$(mktemp -d)"
trap 'rm -rf "$apt"' EXIT
mkdir "$apt/sources.list.d"
printf 'Types: deb\nSuites: bookworm\nComponents: main\n' >"$apt/sources.list.d/debian.sources"
printf 'Types: deb\nComponents: main contrib\n' >"$apt/sources.list.d/other.sources"
printf 'deb http://deb.example/debian bookworm main\n' >"$apt/sources.list"
said="$(SORATOBI_APT_DIR="$apt" "$setup" --contrib)"
[ "$(wc -l <<<"$said")" = 1 ] && grep -q "contrib" <<<"$said" &&
  grep -q "debian.sources" <<<"$said" && ! grep -q "other.sources" <<<"$said" ||
  fail "adding contrib said: $said"
grep -qx 'Components: main contrib' "$apt/sources.list.d/debian.sources" ||
  fail "contrib not added to the deb822 sources"
grep -qx 'deb http://deb.example/debian bookworm main contrib' "$apt/sources.list" ||
  fail "contrib not added to sources.list"
said="$(SORATOBI_APT_DIR="$apt" "$setup" --contrib)"
[ -z "$said" ] || fail "adding contrib a second time said: $said"
if [ -n "$("$setup" --missing test)" ]; then
  echo "not every package is installed here: the silent second run is not checked"
  exit 0
fi
for list in run test; do
  out="$("$setup" "$list" 2>&1)" || fail "setup $list failed: $out"
  [ -z "$out" ] || fail "setup $list with everything present said: $out"
done
echo "package lists and the quiet second run checked"
