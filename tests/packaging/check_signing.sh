#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# packaging/release_sums.sh on a release folder of stand-in tarballs: the source release, a
# sibling of the same version, an older release's tarball and a signature left by an earlier
# run. SHA256SUMS covers the two of this version and no other; without a key nothing is
# signed and the old signature is gone; with a throwaway gpg key each tarball and SHA256SUMS
# has a detached armoured signature by that key, and a tarball changed after signing fails
# to verify.
# Usage: check_signing.sh SCRATCH_DIR VERSION
set -euo pipefail

scratch=$1
version=$2
here=$(dirname "$0")

# shellcheck source=common.sh
source "$here/common.sh"
need gpg gnupg
need gpgconf gnupg

rm -rf "$scratch"
mkdir -p "$scratch/release"
release=$scratch/release
tarballs=("zovi-$version.tar.gz" "zovi-web-$version.tar.gz")
for name in "${tarballs[@]}" zovi-0.9.0.tar.gz; do
    echo "$name" | gzip -n >"$release/$name"
done
echo stale >"$release/zovi-$version.tar.gz.asc"

ZOVI_SIGNING_KEY='' "$here/../../packaging/release_sums.sh" "$release" "$version" >/dev/null ||
    fail "release_sums.sh failed without a key"
listed=$(awk '{ print $2 }' "$release/SHA256SUMS")
[[ $listed == "$(printf '%s\n' "${tarballs[@]}")" ]] ||
    fail "SHA256SUMS lists other files than this release's tarballs: $listed"
(cd "$release" && sha256sum --check --strict --quiet SHA256SUMS) || fail "SHA256SUMS does not verify"
signatures=$(find "$release" -name '*.asc')
[[ -z $signatures ]] || fail "signatures without a key: $signatures"

# A key of its own, with no passphrase, in a home of its own; its agent ends with the test.
export GNUPGHOME=$scratch/gnupg
mkdir -m 700 "$GNUPGHOME"
trap 'gpgconf --kill all' EXIT
gpg --batch --passphrase '' --quick-generate-key 'Zovi release test <release@zovi.test>' \
    ed25519 sign never 2>"$scratch/gpg.log" || fail "no test key: $(cat "$scratch/gpg.log")"
key=$(gpg --batch --with-colons --list-secret-keys | awk -F: '$1 == "fpr" { print $10; exit }')

ZOVI_SIGNING_KEY=$key "$here/../../packaging/release_sums.sh" "$release" "$version" >/dev/null ||
    fail "release_sums.sh failed with a key"
for file in "${tarballs[@]}" SHA256SUMS; do
    signature=$release/$file.asc
    [[ $(head -n 1 "$signature") == "-----BEGIN PGP SIGNATURE-----" ]] ||
        fail "$file.asc is not an armoured signature"
    status=$(gpg --batch --status-fd 1 --verify "$signature" "$release/$file" 2>/dev/null) ||
        fail "$file.asc does not verify"
    grep -q "^\[GNUPG:\] VALIDSIG $key " <<<"$status" || fail "$file.asc is not by the key given"
done
[[ ! -e $release/zovi-0.9.0.tar.gz.asc ]] || fail "an older release's tarball was signed"
echo changed >>"$release/zovi-web-$version.tar.gz"
! gpg --batch --verify "$release/zovi-web-$version.tar.gz.asc" "$release/zovi-web-$version.tar.gz" 2>/dev/null ||
    fail "a tarball changed after signing still verifies"
rm -rf "$release"
echo "SHA256SUMS covers this release's tarballs; each is signed with the key given, and only then"
