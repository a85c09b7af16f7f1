#!/usr/bin/env bash
# The source tarball as a distribution takes it: made by the dist target, unpacked, configured
# without the network and without the tests, with a distribution's compiler flags and warnings
# as errors, in folders of its own choosing; built, installed to a staging folder, and played
# from where it was installed.
#   source_tarball_test.sh CMAKE BUILD_FOLDER VERSION CXX_COMPILER
set -uo pipefail

cmake=$1 build=$2 version=$3 compiler=$4
name="orvanel-$version"
tarball="$build/$name.tar.xz"

work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
die() {
    echo "FAIL: $*"
    exit 1
}

rm -f "$tarball"
"$cmake" --build "$build" --target dist >"$work/dist.log" 2>&1 || die "the dist target failed: $(tail -n 20 "$work/dist.log")"
[ -f "$tarball" ] || die "the dist target made no $name.tar.xz"
entries=$(tar -tJf "$tarball") || die "$tarball is no tar.xz"
! grep -vq "^$name/" <<<"$entries" || die "entries outside $name/: $(grep -v "^$name/" <<<"$entries" | head -n 5)"
! grep -qE "^$name/(build|\.git|\.cache)(/|$)" <<<"$entries" || die "the tarball holds build or version-control files"
for file in CMakeLists.txt CMakePresets.json LICENSE NEWS .clang-format packaging/orvanel.in data/mazes/maze101.txt; do
    grep -qx "$name/$file" <<<"$entries" || die "the tarball lacks $file"
done
tar -xJf "$tarball" -C "$work" || die "the tarball does not unpack"

# A prefix with a blank in it, and the GNU layout instead of the games one.
prefix="$work/opt/or vanel"
homepage="https://orvanel.example.org/"
bugs="https://orvanel.example.org/faults"
flags="-g -O2 -D_FORTIFY_SOURCE=2 -fstack-protector-strong -Wformat -Werror=format-security"
offline=()
unshare -rn true 2>/dev/null && offline=(unshare -rn)
"${offline[@]}" "$cmake" -S "$work/$name" -B "$work/build" -G Ninja -D BUILD_TESTING=OFF \
    -D CMAKE_BUILD_TYPE=None -D "CMAKE_CXX_FLAGS=$flags" -D ORVANEL_WERROR=ON \
    -D "CMAKE_CXX_COMPILER=$compiler" -D ORVANEL_PACKAGE_TEST=ON -D "CMAKE_INSTALL_PREFIX=$prefix" \
    -D CMAKE_INSTALL_BINDIR=bin -D CMAKE_INSTALL_LIBEXECDIR=libexec -D CMAKE_INSTALL_DATADIR=share \
    -D "ORVANEL_HOMEPAGE=$homepage" -D "ORVANEL_BUG_URL=$bugs" >"$work/configure.log" 2>&1 ||
    die "the tarball did not configure: $(tail -n 20 "$work/configure.log")"
! grep -q "CMake Warning" "$work/configure.log" || die "configuring warns: $(cat "$work/configure.log")"
! grep -qE '^(GTest_DIR|VTERM_[A-Z_]+):' "$work/build/CMakeCache.txt" || die "a build without tests looked for the tests' libraries"
"${offline[@]}" "$cmake" --build "$work/build" >"$work/build.log" 2>&1 ||
    die "the tarball did not build: $(grep -m 5 -E 'error|FAILED' "$work/build.log")"

DESTDIR="$work/stage" "$cmake" --install "$work/build" >"$work/install.log" 2>&1 ||
    die "the install failed: $(tail -n 20 "$work/install.log")"
staged="$work/stage$prefix"
for file in bin/orvanel libexec/orvanel/Orvanel libexec/orvanel/game "libexec/orvanel/\`Orvanel" \
    share/orvanel/tome share/orvanel/dossier share/man/man6/orvanel.6.gz share/doc/orvanel/README \
    share/metainfo/org.orvanel.orvanel.metainfo.xml share/applications/orvanel.desktop; do
    [ -e "$staged/$file" ] || die "the install put no $file under the prefix"
done
[ -z "$(find "$work/stage" -path "$staged" -prune -o -type f -print)" ] || die "the install wrote outside the prefix"

# The manual page and the metainfo name the folders and the addresses the build was given.
page=$(gzip -dc "$staged/share/man/man6/orvanel.6.gz")
for said in "$prefix/bin/orvanel" "$prefix/libexec/orvanel/game" "$prefix/share/orvanel/" \
    "${homepage//-/\\-}" "${bugs//-/\\-}"; do
    grep -qF -- "$said" <<<"$page" || die "the manual page does not name $said"
done
metainfo="$staged/share/metainfo/org.orvanel.orvanel.metainfo.xml"
grep -qF "<url type=\"homepage\">$homepage</url>" "$metainfo" || die "the metainfo names no home page"
grep -qF "<url type=\"bugtracker\">$bugs</url>" "$metainfo" || die "the metainfo names no address for faults"
grep -qF "<image>${homepage%/}/title-screen.png</image>" "$metainfo" || die "the metainfo names no screenshot"
if command -v appstreamcli >/dev/null; then
    said=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) || die "appstreamcli: $said"
fi

# Unpacked where it was configured to go, the command finds the programs and the data files:
# it links the data into the player's folder and starts the launcher, which, without a
# terminal, says so.
mkdir -p "$(dirname "$prefix")"
mv "$staged" "$prefix" || die "the staged install cannot be moved into place"
said=$(env -i HOME="$work/home" PATH=/usr/bin:/bin "$prefix/bin/orvanel" </dev/null 2>&1)
[[ $said == "Orvanel: this game needs a terminal"* ]] || die "the installed command said [$said]"
folder="$work/home/.local/share/orvanel"
[ "$(readlink "$folder/tome")" = "$prefix/share/orvanel/tome" ] || die "the maze book is linked to [$(readlink "$folder/tome")]"
echo "the tarball builds and installs"
