#!/usr/bin/env bash
# What the package is made of besides the programs: the copyright file made from LICENSE, the
# changelog made from NEWS, the icon, and the maintainer a release build cannot go without.
# The package test checks the package itself.
#   package_documents_test.sh CMAKE SOURCE_FOLDER BUILD_FOLDER VERSION WEB_ADDRESSES
# (WEB_ADDRESSES: the home page and the address for faults the build names, empty for none)
set -uo pipefail

cmake=$1 source=$2 build=$3 version=$4 addresses=${5:-}
documents="$build/packaging"

work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The copyright file: the machine-readable header, then the licence's holder and its terms,
# word for word, as continuation lines.
copyright="$documents/copyright"
[ "$(head -n 1 "$copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
    fail "the copyright file does not begin with the format line"
grep -qx 'Copyright: 2026 The Orvanel developers' "$copyright" || fail "the copyright file names no holder"
terms=$(sed -n '/^License: Expat$/,$p' "$copyright" | tail -n +2 | sed 's/^ \.$//; s/^ //')
expected=$(sed -n '/^Permission is hereby granted/,$p' "$source/LICENSE")
[ "$terms" = "$expected" ] || fail "the copyright file's terms differ from LICENSE"

# The changelog: NEWS in the Debian form, signed by the maintainer, its newest entry the
# version built.
maintainer="A Packager <packager@example.org>"
"$cmake" -D "news=$source/NEWS" -D "version=$version" -D "maintainer=$maintainer" \
    -D "output=$work/changelog" -P "$source/cmake/DebianChangelog.cmake" || fail "NEWS was not taken"
if command -v dpkg-parsechangelog >/dev/null; then
    newest=$(dpkg-parsechangelog -l "$work/changelog" -S Version 2>&1)
    [ "$newest" = "$version" ] || fail "the changelog's newest entry is [$newest], not $version"
    signed=$(dpkg-parsechangelog -l "$work/changelog" -S Maintainer 2>&1)
    [ "$signed" = "$maintainer" ] || fail "the changelog is signed [$signed]"
    count=$(dpkg-parsechangelog -l "$work/changelog" --all -S Version | wc -l)
    [ "$count" = "$(grep -c '^Orvanel ' "$source/NEWS")" ] || fail "the changelog has $count entries"
else
    echo "note: dpkg-parsechangelog is missing; the changelog's form goes unchecked"
fi
printf 'Orvanel 1.0.0 (2026-12-22)\n\n  * Old.\n' >"$work/NEWS"
if "$cmake" -D "news=$work/NEWS" -D version=1.1.0 -D "maintainer=A B <a@b.org>" \
    -D "output=$work/changelog" -P "$source/cmake/DebianChangelog.cmake" >/dev/null 2>&1; then
    fail "a NEWS that does not begin with the version built was taken"
fi

# The metainfo is valid to the last pedantic note; a build that names no web address has none
# in the metainfo or the manual page.
metainfo="$documents/org.orvanel.orvanel.metainfo.xml"
if command -v appstreamcli >/dev/null; then
    said=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) || fail "appstreamcli: $said"
    [[ $said != *"pedantic:"* ]] || fail "appstreamcli has pedantic notes: $said"
else
    echo "note: appstreamcli is missing; the metainfo goes unchecked"
fi
if [ -z "$addresses" ]; then
    ! grep -q 'http' "$metainfo" "$documents/orvanel.6" || fail "a web address was made up: $(grep http "$metainfo" "$documents/orvanel.6")"
fi
grep -q '<release version="'"$version"'" date="[0-9-]*"/>' "$metainfo" || fail "the metainfo names no release $version"
grep -qF 'Ctrl+\' "$source/packaging/README" || fail "the README does not say how to leave at once"

file_type=$(file -b "$documents/orvanel.png")
[[ $file_type == "PNG image data, 48 x 48,"* ]] || fail "the icon is [$file_type]"
file_type=$(file -b "$documents/title-screen.png")
[[ $file_type == "PNG image data, 780 x 500,"* ]] || fail "the screenshot is [$file_type]"

# A release build without a maintainer stops at configuration, saying what to set.
said=$("$cmake" -S "$source" -B "$work/release" -G Ninja -D CMAKE_BUILD_TYPE=Release -D BUILD_TESTING=OFF 2>&1)
status=$?
[ "$status" -ne 0 ] || fail "a release build was configured without a maintainer"
[[ $said == *"needs the package's maintainer"*ORVANEL_PACKAGE_MAINTAINER* ]] ||
    fail "a release build without a maintainer said: $said"
for bad in "nobody" "Name <no-address>" "<a@b.org>" "Name <a@localhost>"; do
    said=$("$cmake" -S "$source" -B "$work/release" -D "ORVANEL_PACKAGE_MAINTAINER=$bad" 2>&1) &&
        fail "the maintainer [$bad] was taken"
    [[ $said == *'not "Name <address>"'* ]] || fail "the maintainer [$bad] was refused with: $said"
done

# A home page or an address for faults that is no web address is refused at configuration.
for setting in ORVANEL_HOMEPAGE ORVANEL_BUG_URL; do
    said=$("$cmake" -S "$source" -B "$work/$setting" -D "ORVANEL_PACKAGE_MAINTAINER=A B <a@b.org>" \
        -D "$setting=orvanel.example.org\" onclick=\"x" 2>&1) && fail "$setting took a value that is no web address"
    [[ $said == *"$setting is"*"not a web address"* ]] || fail "$setting was refused with: $said"
done

if [ "$failures" -ne 0 ]; then
    echo "$failures failures"
    exit 1
fi
echo "all checks passed"
