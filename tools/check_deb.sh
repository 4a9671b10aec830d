#!/usr/bin/env bash
# Checks the Debian package that `make deb` made in the build folder BUILD (default build) without installing
# it: its name and file list, its control fields, the programs run from an unpacked copy (a register made in
# a profile folder, and one per user's home), the menu entry, the manual pages against `lanshi-cli --help`,
# and lintian, which fails the check on its errors and prints its warnings. Installs lintian and desktop-file-utils
# when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

fail() { echo "check_deb: $*" >&2; exit 1; }

tools=()
for p in lintian desktop-file-utils man-db; do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed' || tools+=("$p")
done
if [ ${#tools[@]} -gt 0 ]; then
    sudo=$([ "$(id -u)" = 0 ] || echo sudo)
    echo "Installing: ${tools[*]}"
    $sudo apt-get update -q && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${tools[@]}"
fi

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb="$build/lanshi_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no package $deb"
echo "== $deb ($(du -h "$deb" | cut -f1))"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The control fields: the version is the program's, and the run-time data packages are named.
dpkg-deb --field "$deb" | tee "$work/control"
[ "$(dpkg-deb --field "$deb" Version)" = "$version" ] || fail "version is not $version"
depends=$(dpkg-deb --field "$deb" Depends)
for p in libqt6sql6-sqlite qt6-image-formats-plugins qt6-translations-l10n fonts-noto-cjk fonts-dejavu-core libqt6widgets6; do
    [[ ", $depends," == *", $p"[\ ,]* ]] || fail "Depends lacks $p"
done

# The file list: the programs, their data, the menu entry, icons, manual pages and licence; no test or
# benchmark program.
dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's|^\./|/|' > "$work/files"
echo "== $(grep -vc '/$' "$work/files") files"
grep -v '/$' "$work/files"
expected=(
    /usr/bin/lanshi /usr/bin/lanshi-cli
    /usr/share/lanshi/assets.xls /usr/share/lanshi/cfg.ini /usr/share/lanshi/schema/mssql.sql
    /usr/share/lanshi/schema/postgresql.sql
    /usr/share/applications/lanshi.desktop
    /usr/share/icons/hicolor/48x48/apps/lanshi.png /usr/share/icons/hicolor/128x128/apps/lanshi.png
    /usr/share/icons/hicolor/256x256/apps/lanshi.png /usr/share/icons/hicolor/scalable/apps/lanshi.svg
    /usr/share/man/man1/lanshi.1.gz /usr/share/man/man1/lanshi-cli.1.gz
    /usr/share/doc/lanshi/copyright /usr/share/doc/lanshi/changelog.gz
)
# What a build places beside the program travels with it.
for name in readme.txt whatsnew.txt help/; do
    [ -e "$build/bin/$name" ] && expected+=("/usr/share/lanshi/$name")
done
for path in "${expected[@]}"; do
    grep -qxF "$path" "$work/files" || fail "the package lacks $path"
done
if grep -E '/(test_|bench_)[^/]*$|zip_entry_cat' "$work/files"; then
    fail "tests or benchmarks are in the package"
fi

# The programs from an unpacked copy: a register in a profile folder, then the per-user folder of two homes
# (an installed copy never writes beside itself, even as root).
root="$work/root"
dpkg-deb --extract "$deb" "$root"
cli="$root/usr/bin/lanshi-cli"
profile="$work/profile"
"$cli" --profile "$profile" init-db "$profile/register.mdb"
"$cli" --profile "$profile" --db "$profile/register.mdb" assets > "$work/assets.csv"
head -c 40 "$work/assets.csv" | grep -q '^Id,编码' || fail "assets printed no header"
"$cli" --profile "$profile" --db "$profile/register.mdb" --user sa import "$root/usr/share/lanshi/assets.xls" --dry-run
"$cli" --profile "$profile" assets > /dev/null
[ -s "$profile/cfg.ini" ] && [ -s "$profile/lanshi.mdb" ] || fail "the profile folder got no cfg.ini and database"
for user in clerk1 clerk2; do
    mkdir -p "$work/home/$user"
    HOME="$work/home/$user" XDG_DATA_HOME= "$cli" assets > /dev/null
    [ -s "$work/home/$user/.local/share/lanshi/lanshi.mdb" ] || fail "no register in $user's data folder"
done
if find "$root" \( -name cfg.ini -o -name '*.mdb' \) ! -path '*/usr/share/lanshi/cfg.ini' | grep .; then
    fail "the unpacked copy wrote beside itself"
fi

# The menu entry, and the manual pages: they format without warnings, and lanshi-cli's lists every command
# of its --help.
desktop-file-validate "$root/usr/share/applications/lanshi.desktop"
for page in "$root"/usr/share/man/man1/*.1.gz; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page: $warnings"
done
LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$root/usr/share/man/man1/lanshi-cli.1.gz" > "$work/lanshi-cli.txt"
for command in $("$cli" --help | sed -n 's/^  lanshi-cli \([a-z][a-z-]*\).*/\1/p' | sort -u); do
    grep -qE "^ {7}$command( |$)" "$work/lanshi-cli.txt" || fail "the manual page of lanshi-cli does not describe $command"
done

# lintian: errors fail the check, warnings and notes are printed.
lintian --fail-on error "$deb"
echo "== $deb checked"
