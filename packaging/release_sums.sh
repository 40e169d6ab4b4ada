#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Writes OUTPUT_DIR/SHA256SUMS: the SHA-256 of every tarball of release VERSION there, the
# source release zovi-VERSION.tar.gz and any sibling zovi-NAME-VERSION.tar.gz, so that one
# file covers all that a release publishes. Where ZOVI_SIGNING_KEY names a gpg key, each of
# them and SHA256SUMS also get a detached armoured signature, FILE.asc, where a watch file
# looks for it; without a key nothing is signed, and the signatures an earlier run left are
# removed, as they would not match. Run it once the release's last tarball is in place.
# Usage: release_sums.sh OUTPUT_DIR VERSION
set -euo pipefail

output_dir=$1
version=$2

fail() {
    echo "release_sums: $*" >&2
    exit 1
}

cd "$output_dir"
# Names in byte order, whatever the locale.
export LC_ALL=C
shopt -s nullglob
tarballs=("zovi-$version.tar.gz" zovi-*-"$version".tar.gz)
[[ -f ${tarballs[0]} ]] || fail "no source release ${tarballs[0]} in $output_dir"
if [[ -n ${ZOVI_SIGNING_KEY:-} ]]; then
    command -v gpg >/dev/null || fail "ZOVI_SIGNING_KEY is set, but gpg is not installed (Debian package gnupg)"
fi

signed=("${tarballs[@]}" SHA256SUMS)
for file in "${signed[@]}"; do
    rm -f "$file.asc"
done
sha256sum -- "${tarballs[@]}" >SHA256SUMS.tmp
mv SHA256SUMS.tmp SHA256SUMS
echo "$output_dir/SHA256SUMS"

[[ -n ${ZOVI_SIGNING_KEY:-} ]] || exit 0
for file in "${signed[@]}"; do
    gpg --yes --armor --detach-sign --local-user "$ZOVI_SIGNING_KEY" --output "$file.asc" -- "$file" ||
        fail "gpg could not sign $file with the key $ZOVI_SIGNING_KEY"
    gpg --batch --verify "$file.asc" "$file" 2>/dev/null || fail "the signature $file.asc does not verify"
    echo "$output_dir/$file.asc"
done
