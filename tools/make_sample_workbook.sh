#!/bin/sh
# Makes the sample import workbook resources/sample/assets.xls (Excel 97-2003) from assets.csv beside it:
# the captions the import maps automatically in the first row and three example assets below. Needs
# LibreOffice Calc (Debian: libreoffice-calc-nogui); run it again after changing the CSV and commit both.
set -eu
here=$(cd "$(dirname "$0")/../resources/sample" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Comma-separated UTF-8 (76), first line 1, Chinese (2052) number and date recognition, special numbers
# (dates) detected; every column read in the standard way except the codes, kept as text (2 = text).
soffice --headless -env:UserInstallation=file://"$work"/profile \
    --infilter="CSV:44,34,76,1,1/2/4/2/5/2,2052,false,true" \
    --convert-to xls:"MS Excel 97" --outdir "$work" "$here/assets.csv" >/dev/null
mv "$work/assets.xls" "$here/assets.xls"
echo "$here/assets.xls"
