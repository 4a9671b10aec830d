#!/bin/sh
# Renders the program's icon resources/icons/lanshi.svg at the sizes the desktop menus use (48, 128 and
# 256 pixels, resources/icons/lanshi-SIZE.png). Needs rsvg-convert (Debian: librsvg2-bin); run it again
# after changing the SVG and commit the pictures with it, so a build needs no SVG renderer.
set -eu
here=$(cd "$(dirname "$0")/../resources/icons" && pwd)
for size in 48 128 256; do
    rsvg-convert --width "$size" --height "$size" "$here/lanshi.svg" --output "$here/lanshi-$size.png"
    echo "$here/lanshi-$size.png"
done
