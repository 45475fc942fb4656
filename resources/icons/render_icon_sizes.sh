#!/usr/bin/env bash
# Draws the programs' icons at the usual hicolor sizes from their drawings (*.mvg), into
# resources/icons/hicolor and classfinder/icons/hicolor, which the install copies as they stand.
# Run after changing a drawing; needs ImageMagick. Each is drawn at 512 pixels and scaled down, so
# that the small sizes are smooth.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

draw() { # <drawing> <drawn size> <folder> <name>
    local drawing=$1 base=$2 folder=$3 name=$4 scale size
    scale=$(awk -v b="$base" 'BEGIN { printf "%g", 512 / b }')
    for size in 16 22 24 32 48 64 128 256; do
        mkdir -p "$folder/hicolor/${size}x${size}/apps"
        convert -size 512x512 xc:none -draw "affine $scale,0,0,$scale,0,0 $(grep -v -e '^#' -e '^viewbox' "$drawing")" \
            -resize "${size}x${size}" -depth 8 -strip "PNG32:$folder/hicolor/${size}x${size}/apps/$name.png"
    done
}

draw resources/icons/taviko.mvg 128 resources/icons kirandel
draw classfinder/icons/klspot.mvg 64 classfinder/icons kl_spot
