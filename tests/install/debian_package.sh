#!/usr/bin/env bash
# Builds the Debian package into a temporary folder and checks it with
# lintian at its default level: no error and no warning (the overrides the
# package carries aside). Without lintian the check is skipped.
#   debian_package.sh BUILD_DIR
set -euo pipefail
build="$1"
command -v lintian >/dev/null || { echo "lintian is not installed"; exit 77; }
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 ||
  { cat "$out/cpack.log" >&2; exit 1; }
deb=("$out"/soratobi_*.deb)
contents="$(dpkg-deb -c "${deb[0]}")"
for f in usr/bin/472 usr/share/man/man1/472.1.gz usr/share/man/man1/soratobi-cli.1.gz \
         usr/share/doc/soratobi/copyright usr/share/doc/soratobi/changelog.gz; do
  grep -q " \./$f\$" <<<"$contents" || { echo "the package lacks $f" >&2; exit 1; }
done
lintian --fail-on error,warning "${deb[0]}" 2> >(grep -v 'running with root privileges' >&2)
echo "lintian: $(basename "${deb[0]}") is clean"
