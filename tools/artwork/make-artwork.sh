#!/usr/bin/env bash
# Generates the embedded artwork of 酷查一键检测硬件 into resources/art/.
#
# The generated files are committed; the build only embeds them, so nobody
# needs image tools to build.  Re-run this script after changing the artwork.
#
# Needs: ImageMagick 6 (`convert`, `identify`) and the WenQuanYi Zen Hei font
# (Debian packages: imagemagick fonts-wqy-zenhei), plus awk and coreutils.
# python3 (standard library only) writes the icons, so their layout is
# exactly the one described at make_icons; perl takes ImageMagick's private
# blocks out of the GIF.
#
# Usage: tools/artwork/make-artwork.sh [output-dir]     (run from anywhere)

set -euo pipefail

script_dir=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
repo_root=$(cd -- "$script_dir/../.." && pwd)
out_dir=${1:-$repo_root/resources/art}

CONVERT=${CONVERT:-convert}
IDENTIFY=${IDENTIFY:-identify}
FONT=${ARTWORK_FONT:-/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc}

for tool in "$CONVERT" "$IDENTIFY"; do
    command -v "$tool" >/dev/null 2>&1 || {
        echo "make-artwork: '$tool' not found (install imagemagick)" >&2
        exit 1
    }
done
[[ -r $FONT ]] || {
    echo "make-artwork: font '$FONT' not found (install fonts-wqy-zenhei)" >&2
    exit 1
}

# Reproducible output: fixed locale, single thread, no time stamps.
export LC_ALL=C
export MAGICK_THREAD_LIMIT=1

mkdir -p -- "$out_dir"
work=$(mktemp -d "${TMPDIR:-/tmp}/make-artwork.XXXXXX")
trap 'rm -rf -- "$work"' EXIT

PNG_OPTS=(-strip -define 'png:exclude-chunk=date,time,tIME,tEXt,zTXt,iTXt'
          -define png:compression-level=9)
JPG_OPTS=(-strip -sampling-factor 1x1 -interlace none -quality 94)

im() { "$CONVERT" "$@"; }

# Colours shared by several pictures.
BG_LIGHT='#f5f9fd'      # background of waiting.gif / result.jpg (matches content.jpg)
BLUE_TOP='#8fd3fb'
BLUE_BOTTOM='#2a7fd4'

###########################################################################
# theme.jpg 408x170 - skin theme picture: smooth sky-blue vertical gradient
###########################################################################
make_theme() {
    im -size 408x170 gradient:"$BLUE_TOP"-"$BLUE_BOTTOM" \
        \( -size 408x170 xc:none -fill 'rgba(255,255,255,0.12)' \
           -draw "ellipse 204,-60 420,120 0,360" -blur 0x30 \) \
        -compose over -composite \
        -alpha off "${JPG_OPTS[@]}" "JPEG:$out_dir/theme.jpg"
}

###########################################################################
# banner.png 535x96 - emblem + product name, transparent background
###########################################################################
make_emblem() {
    # Drawn at 4x (320x320) and reduced to 80x80 for smooth edges.
    local s="$work/emblem"
    # Badge: glossy blue disc with a white rim.
    im -size 320x320 gradient:'#4fb8f7'-'#0f4dab' \
        \( -size 320x320 xc:black -fill white -draw "circle 160,160 160,24" \) \
        -alpha off -compose CopyOpacity -composite "$s-disc.png"
    im -size 320x320 xc:none \
        -fill 'rgba(4,40,96,0.55)' -draw "circle 164,172 164,28" -blur 0x10 \
        "$s-disc.png" -compose over -composite \
        -fill none -stroke 'rgba(255,255,255,0.92)' -strokewidth 9 \
        -draw "circle 160,160 160,28" \
        \( -size 320x320 xc:none -fill 'rgba(255,255,255,0.22)' \
           -draw "ellipse 160,70 130,70 0,360" -blur 0x10 \
           \( -size 320x320 xc:none -fill white -draw "circle 160,160 160,34" \) \
           -compose DstIn -composite \) -compose over -composite \
        "$s-badge.png"
    # Chip (upper left): white body, light pins, blue die with a gloss.
    local pins="" p
    for p in 90 118 146; do
        pins+=" roundrectangle $p,40 $((p + 14)),74 5,5"
        pins+=" roundrectangle $p,168 $((p + 14)),202 5,5"
        pins+=" roundrectangle 40,$p 74,$((p + 14)) 5,5"
        pins+=" roundrectangle 168,$p 202,$((p + 14)) 5,5"
    done
    im -size 320x320 xc:none \
        -fill 'rgba(4,40,96,0.50)' -draw "$pins" \
        -draw "roundrectangle 66,66 186,186 16,16" -blur 0x5 \
        -fill '#eef8ff' -draw "$pins" \
        -fill white -draw "roundrectangle 62,62 180,180 16,16" \
        -fill '#1f6fd1' -draw "roundrectangle 86,86 156,156 8,8" \
        -fill '#4aa3f0' -draw "roundrectangle 86,86 156,120 8,8" \
        -fill '#1f6fd1' -draw "rectangle 86,114 156,120" \
        -fill white -draw "circle 101,101 101,93" \
        "$s-chip.png"
    # Magnifier (lower right): white ring, light glass, orange handle.
    im -size 320x320 xc:none \
        -fill none -stroke 'rgba(4,40,96,0.55)' -strokewidth 30 \
        -draw "line 240,240 278,278" -draw "circle 206,210 206,158" -blur 0x6 \
        -stroke '#d96f00' -strokewidth 30 -draw "stroke-linecap round line 244,244 276,276" \
        -stroke '#ffc23a' -strokewidth 12 -draw "stroke-linecap round line 246,246 272,272" \
        -stroke none -fill 'rgba(200,238,255,0.50)' -draw "circle 204,204 204,160" \
        -fill 'rgba(255,255,255,0.65)' -draw "ellipse 190,186 20,11 0,360" \
        -fill none -stroke white -strokewidth 17 -draw "circle 204,204 204,158" \
        -stroke '#1a62bd' -strokewidth 3 -draw "circle 204,204 204,148" \
        "$s-lens.png"
    im "$s-badge.png" "$s-chip.png" -compose over -composite \
        "$s-lens.png" -compose over -composite \
        -filter Triangle -resize 80x80 "$s.png"
}

make_banner() {
    make_emblem
    local title='酷查一键检测硬件'
    local tag='一键检测 · 精准推荐系统'
    local t="$work/banner"
    # Text layer (white, slightly emboldened with a thin stroke).
    im -size 535x96 xc:none -font "$FONT" \
        -fill white -stroke white -strokewidth 0.9 -pointsize 40 \
        -annotate +100+50 "$title" \
        -stroke none -fill '#e8f6ff' -pointsize 15 \
        -annotate +103+80 "$tag" \
        "$t-text.png"
    # Soft dark-blue shadow + faint outer glow.
    im "$t-text.png" -alpha extract -background '#06325f' -alpha shape \
        -channel A -evaluate multiply 0.85 +channel -blur 0x2.2 \
        -page +2+2 -background none -flatten "$t-shadow.png"
    im "$t-text.png" -alpha extract -background '#7fd0ff' -alpha shape \
        -channel A -evaluate multiply 0.45 +channel -blur 0x6 \
        "$t-glow.png"
    # Thin gloss: brighten the upper half of the letters a touch.
    im "$t-text.png" \
        \( -size 535x96 gradient:'#ffffff'-'#dff1ff' \) \
        -compose SrcIn -composite "$t-text2.png"
    im -size 535x96 xc:none \
        "$t-glow.png" -compose over -composite \
        "$t-shadow.png" -compose over -composite \
        "$t-text2.png" -compose over -composite \
        "$work/emblem.png" -geometry +10+8 -compose over -composite \
        "${PNG_OPTS[@]}" "PNG32:$out_dir/banner.png"
}

###########################################################################
# content.jpg 553x317 - very light content background with faint decoration
###########################################################################
make_content() {
    local rings="" r
    for r in 60 100 140 180 220; do
        rings+=" circle 553,317 $((553 + r)),317"
    done
    im -size 553x317 gradient:'#ffffff'-'#eaf2fb' \
        \( -size 553x317 xc:none -fill 'rgba(160,205,245,0.22)' \
           -draw "ellipse 520,300 230,150 0,360" -blur 0x40 \) \
        -compose over -composite \
        \( -size 553x317 xc:none -fill none -stroke 'rgba(120,170,225,0.13)' \
           -strokewidth 1.2 -draw "$rings" \) -compose over -composite \
        \( -size 553x317 xc:none -fill none -stroke 'rgba(120,170,225,0.10)' \
           -strokewidth 1 \
           -draw "path 'M 0,286 C 120,256 230,312 360,284 S 500,262 553,272'" \
           -draw "path 'M 0,300 C 140,276 250,322 380,298 S 510,282 553,290'" \) \
        -compose over -composite \
        \( -size 553x317 xc:none -fill 'rgba(255,255,255,0.9)' \
           -draw "rectangle 0,0 552,0" \) -compose over -composite \
        -alpha off "${JPG_OPTS[@]}" "JPEG:$out_dir/content.jpg"
}

###########################################################################
# waiting.gif 71x59 - spinning ring of 12 dots, 12 frames, looped
###########################################################################
make_waiting() {
    local n=12 f i frames=()
    # Colour ramp of the tail, head first (deep blue to the faint track).
    local ramp=('#1f6fd1' '#3482dc' '#4f95e3' '#6ca8ea' '#88baef' '#a2cbf3'
                '#b8d8f6' '#c8e0f8' '#d3e6f9' '#d3e6f9' '#d3e6f9' '#d3e6f9')
    local rads=(5.2 4.8 4.4 4.1 3.8 3.5 3.3 3.1 3.0 3.0 3.0 3.0)
    for ((f = 0; f < n; f++)); do
        local draw=""
        for ((i = 0; i < n; i++)); do
            # Dot i sits at angle i*30 deg, starting at 12 o'clock, clockwise.
            local age=$(( (f - i + n) % n ))
            local geo
            geo=$(awk -v i="$i" -v r="${rads[$age]}" 'BEGIN {
                pi = atan2(0, -1); a = (i * 30 - 90) * pi / 180;
                cx = 4 * (35 + 19 * cos(a)); cy = 4 * (29 + 19 * sin(a));
                printf "%.2f,%.2f %.2f,%.2f", cx, cy, cx + 4 * r, cy }')
            draw+=" fill ${ramp[$age]} circle $geo"
        done
        im -size 284x236 xc:"$BG_LIGHT" -draw "$draw" \
            -filter Triangle -resize 71x59\! "$work/wait-$f.png"
        frames+=("$work/wait-$f.png")
    done
    im -delay 8 -dispose None "${frames[@]}" +dither -colors 64 \
        -loop 0 -strip "GIF:$work/waiting.gif"
    gif_without_private_blocks < "$work/waiting.gif" > "$out_dir/waiting.gif"
}

# Copies a GIF without the application extensions other than the loop
# count's (NETSCAPE2.0). ImageMagick puts one of its own ("ImageMagick",
# a gamma) between each frame's control block and its image, and some
# decoders (Wine's) then lose the frame delays of all frames but the first.
gif_without_private_blocks() {
    perl -e '
        use strict; use warnings;
        binmode STDIN; binmode STDOUT;
        local $/; my $d = <STDIN>;
        my $table = sub { my $flags = shift; $flags & 0x80 ? 3 * (2 << ($flags & 7)) : 0 };
        my $blocks = sub { my $q = shift; for (;;) { my $n = ord substr($d, $q, 1); $q += 1 + $n; return $q if !$n } };
        my $p = 13 + $table->(ord substr($d, 10, 1));
        my $out = substr($d, 0, $p);
        while ($p < length $d) {
            my $c = substr($d, $p, 1);
            if ($c eq "\x3B") { $out .= $c; last }
            my $end;
            if ($c eq "\x21") {
                $end = $blocks->($p + 2);
                my $private = substr($d, $p + 1, 1) eq "\xFF" && substr($d, $p + 3, 11) ne "NETSCAPE2.0";
                $out .= substr($d, $p, $end - $p) unless $private;
            } elsif ($c eq "\x2C") {
                $end = $blocks->($p + 11 + $table->(ord substr($d, $p + 9, 1)));
                $out .= substr($d, $p, $end - $p);
            } else {
                die "make-artwork: not a GIF block at byte $p\n";
            }
            $p = $end;
        }
        print $out;'
}

###########################################################################
# result.jpg 71x59 - green circle with a white check mark
###########################################################################
make_result() {
    local s="$work/result"
    im -size 284x236 gradient:'#74e070'-'#1d9138' \
        \( -size 284x236 xc:black -fill white -draw "circle 142,116 142,30" \) \
        -alpha off -compose CopyOpacity -composite \
        \( -size 284x236 xc:none -fill 'rgba(255,255,255,0.30)' \
           -draw "ellipse 142,62 78,46 0,360" -blur 0x6 \) \
        -compose SrcAtop -composite "$s-disc.png"
    im -size 284x236 xc:"$BG_LIGHT" \
        \( -size 284x236 xc:none -fill 'rgba(20,90,40,0.35)' \
           -draw "circle 144,124 144,38" -blur 0x8 \) -compose over -composite \
        "$s-disc.png" -compose over -composite \
        -fill none -stroke 'rgba(255,255,255,0.85)' -strokewidth 6 \
        -draw "circle 142,116 142,33" \
        -fill none -stroke 'rgba(10,80,30,0.35)' -strokewidth 24 \
        -draw "stroke-linecap round stroke-linejoin round polyline 100,122 130,152 188,92" \
        -stroke white -strokewidth 22 \
        -draw "stroke-linecap round stroke-linejoin round polyline 98,116 128,146 186,86" \
        -filter Triangle -resize 71x59\! \
        -alpha off "${JPG_OPTS[@]}" "JPEG:$out_dir/result.jpg"
}

###########################################################################
# The program's picture: a blue rounded square with a white magnifier.
# hwcheck.ico - 16, 20, 24, 32, 40, 48 and 64 px as 32-bit BMP images (what
#   Windows XP reads) and 256 px as a PNG (Windows Vista on);
# kcreport.ico - the report tool's: 16 and 32 px, what a console window and
#   a folder's lists and icons show (it is embedded in hwcheck.exe as well,
#   which has to stay within 1 MB);
# menu_show.png 16x16 - the tray menu's show/hide item.
###########################################################################
HWCHECK_ICON_SIZES=(16 20 24 32 40 48 64 256)
KCREPORT_ICON_SIZES=(16 32)

# Draws the picture at 128 x scale pixels into $2: the shapes are laid out
# on a 128-pixel grid (at scale 1 it is the picture the first tray icon was
# reduced from), a larger scale draws them finer for the large sizes.
draw_icon_picture() {
    local scale=$1 out=$2 s="$work/icon-$1"
    local n=$((128 * scale))
    # A point of the 128-pixel grid (pixel centres) and a length, scaled.
    p() { awk -v k="$scale" -v x="$1" -v y="$2" 'BEGIN { printf "%g,%g", (x + 0.5) * k - 0.5, (y + 0.5) * k - 0.5 }'; }
    l() { awk -v k="$scale" -v v="$1" 'BEGIN { printf "%g", v * k }'; }
    im -size "${n}x${n}" gradient:'#5cc0ff'-'#1353bd' \
        \( -size "${n}x${n}" xc:black -fill white -stroke white -strokewidth "$(l 2)" \
           -draw "roundrectangle $(p 5 5) $(p 122 122) $(l 26),$(l 26)" \) \
        -alpha off -compose CopyOpacity -composite \
        -fill none -stroke 'rgba(8,52,128,0.9)' -strokewidth "$(l 4)" \
        -draw "roundrectangle $(p 6 6) $(p 121 121) $(l 25),$(l 25)" \
        \( -size "${n}x${n}" xc:none -fill 'rgba(255,255,255,0.26)' \
           -draw "ellipse $(p 64 18) $(l 70),$(l 44) 0,360" \) -compose SrcAtop -composite \
        "$s-base.png"
    # White magnifier with a small chip square in the lens, over a shadow.
    im -size "${n}x${n}" xc:none \
        -fill none -stroke 'rgba(4,36,96,0.6)' -strokewidth "$(l 18)" \
        -draw "circle $(p 58 58) $(p 58 32)" -draw "line $(p 80 80) $(p 100 100)" -blur "0x$(l 3)" \
        -stroke white -strokewidth "$(l 14)" -draw "circle $(p 54 54) $(p 54 28)" \
        -stroke white -strokewidth "$(l 20)" \
        -draw "stroke-linecap round line $(p 76 76) $(p 98 98)" \
        -stroke none -fill 'rgba(255,255,255,0.9)' \
        -draw "roundrectangle $(p 44 44) $(p 64 64) $(l 3),$(l 3)" \
        "$s-glyph.png"
    im "$s-base.png" "$s-glyph.png" -compose over -composite "$out"
}

# Writes an ICO file $1 from square PNG pictures $2...: pictures under 256
# px as 32-bit BMP images (colour bottom-up, then the AND mask, clear where
# the picture is fully transparent), 256 px ones as they are (PNG).
write_ico() {
    python3 - "$@" <<'PY'
import struct, subprocess, sys, os
out, pictures = sys.argv[1], sys.argv[2:]
convert = os.environ.get("CONVERT", "convert")
images = []
for path in pictures:
    png = open(path, "rb").read()
    w, h = struct.unpack(">II", png[16:24])
    assert w == h, path
    if w >= 256:
        images.append((w, png))
        continue
    rgba = subprocess.run([convert, path, "-depth", "8", "RGBA:-"], check=True, capture_output=True).stdout
    assert len(rgba) == w * h * 4, path
    xor, mask = bytearray(), bytearray()
    mask_stride = (w + 31) // 32 * 4
    for y in range(h - 1, -1, -1):
        row = bytearray(mask_stride)
        for x in range(w):
            r, g, b, a = rgba[(y * w + x) * 4:(y * w + x) * 4 + 4]
            xor += bytes((b, g, r, a))
            if a == 0:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    images.append((w, header + bytes(xor) + bytes(mask)))
offset = 6 + 16 * len(images)
directory, data = struct.pack("<HHH", 0, 1, len(images)), b""
for w, bytes_ in images:
    side = 0 if w >= 256 else w
    directory += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(bytes_), offset + len(data))
    data += bytes_
open(out, "wb").write(directory + data)
PY
}

make_icons() {
    # The large sizes are reduced from an 8x drawing, the 16-pixel menu
    # picture and the small icon sizes alike.
    draw_icon_picture 8 "$work/icon-master.png"
    local size
    for size in "${HWCHECK_ICON_SIZES[@]}"; do
        # The 256-pixel picture, kept as a PNG, in at most 255 colours (no
        # dithering): 20 KB rather than 27, and no difference to be seen.
        local colours=()
        (( size == 256 )) && colours=(+dither -colors 255)
        im "$work/icon-master.png" -filter Triangle -resize "${size}x${size}!" "${colours[@]}" \
            "${PNG_OPTS[@]}" "PNG32:$work/icon-$size.png"
    done
    local hwcheck=() kcreport=()
    for size in "${HWCHECK_ICON_SIZES[@]}"; do hwcheck+=("$work/icon-$size.png"); done
    for size in "${KCREPORT_ICON_SIZES[@]}"; do kcreport+=("$work/icon-$size.png"); done
    write_ico "$out_dir/hwcheck.ico" "${hwcheck[@]}"
    write_ico "$out_dir/kcreport.ico" "${kcreport[@]}"
    cp "$work/icon-16.png" "$out_dir/menu_show.png"
}

###########################################################################
# menu_web.png / menu_exit.png 16x16 - globe and red power symbol
###########################################################################
make_menu_icons() {
    # Globe (drawn at 4x).
    im -size 64x64 gradient:'#6cc6ff'-'#155fc0' \
        \( -size 64x64 xc:black -fill white -draw "circle 32,32 32,3" \) \
        -alpha off -compose CopyOpacity -composite \
        \( -size 64x64 xc:none -fill 'rgba(255,255,255,0.28)' \
           -draw "ellipse 24,18 14,9 0,360" -blur 0x2 \) -compose over -composite \
        -fill none -stroke 'rgba(255,255,255,0.95)' -strokewidth 3.2 \
        -draw "ellipse 32,32 14,27 0,360" \
        -draw "line 32,5 32,59" -draw "line 5,32 59,32" \
        -stroke '#0d4c9e' -strokewidth 3.5 -draw "circle 32,32 32,4" \
        -filter Triangle -resize 16x16\! \
        "${PNG_OPTS[@]}" "PNG32:$out_dir/menu_web.png"
    # Power symbol (drawn at 4x): ring with a wedge cut out at the top + bar.
    # (ImageMagick 6 closes thick open arcs, so the gap is erased instead.)
    im -size 64x64 xc:none -fill none \
        -stroke '#d42a1e' -strokewidth 7 -draw "circle 32,35 32,16" \
        \( -size 64x64 xc:none -fill white -draw "polygon 32,35 4,2 60,2" \) \
        -compose DstOut -composite \
        -stroke '#d42a1e' -strokewidth 7 -draw "stroke-linecap round line 32,7 32,29" \
        -filter Triangle -resize 16x16\! \
        "${PNG_OPTS[@]}" "PNG32:$out_dir/menu_exit.png"
}

###########################################################################
# checkbox_strip.png 131x16 - six 21x16 faces split by magenta columns
###########################################################################
# The box is 13x13 at x 0..12, y 1..13 of each cell; marks line up with it.
box_face() {  # name grad_top grad_bottom border [inner-ring]
    local name=$1 top=$2 bottom=$3 border=$4 ring=${5:-}
    local b="$work/box-$name"
    im -size 13x13 gradient:"$top"-"$bottom" \
        \( -size 13x13 xc:black -fill white -stroke white -strokewidth 1 \
           -draw "roundrectangle 0,0 12,12 2.5,2.5" \) \
        -alpha off -compose CopyOpacity -composite "$b-in.png"
    if [[ -n $ring ]]; then
        im "$b-in.png" -fill none -stroke "$ring" -strokewidth 1 \
            -draw "roundrectangle 1,1 11,11 1.5,1.5" "$b-in.png"
    fi
    im "$b-in.png" -fill none -stroke "$border" -strokewidth 1 \
        -draw "roundrectangle 0,0 12,12 2.5,2.5" "$b-box.png"
    im -size 21x16 xc:none "$b-box.png" -geometry +0+1 -compose over -composite \
        "$work/face-$name.png"
}

mark_face() {  # name strokewidth "polyline points" (cell coordinates)
    local name=$1 sw=$2 pts=$3
    im -size 84x64 xc:none -fill none \
        -stroke '#0d4fa8' -strokewidth "$sw" \
        -draw "stroke-linecap round stroke-linejoin round polyline $pts" \
        -filter Triangle -resize 21x16\! "$work/face-$name.png"
}

scale4() {  # multiply "x,y x,y ..." by 4 (marks are drawn at 4x)
    awk '{ for (i = 1; i <= NF; i++) { split($i, p, ",");
           printf "%s%.1f,%.1f", (i > 1 ? " " : ""), p[1] * 4 + 1.5, p[2] * 4 + 1.5 } }' <<<"$1"
}

make_checkbox_strip() {
    # Marks (box centre is at 6,7 in cell pixel coordinates).
    mark_face mark_big   10.5 "$(scale4 '1.8,7.0 5.2,10.6 12.4,2.2')"
    mark_face mark       8.5  "$(scale4 '2.9,7.1 5.3,9.6 9.9,3.9')"
    mark_face mark_small 7.0  "$(scale4 '4.0,7.2 5.6,8.8 8.4,5.4')"
    # Boxes.
    box_face hot      '#ffffff' '#d6e9fb' '#2f86e0' '#bfe0ff'
    box_face normal   '#ffffff' '#e1e5eb' '#8b97a8'
    box_face disabled '#f4f5f7' '#eceef1' '#c3c8d0'

    local sep="$work/sep.png"
    im -size 1x16 xc:'#ff00ff' -alpha set "$sep"
    im "$work/face-mark_big.png" "$sep" \
        "$work/face-hot.png" "$sep" \
        "$work/face-mark.png" "$sep" \
        "$work/face-mark_small.png" "$sep" \
        "$work/face-normal.png" "$sep" \
        "$work/face-disabled.png" \
        -background none +append "$work/strip.png"
    # Guard: transparent pixels carry black, and nothing but the separators
    # may be exact opaque magenta.
    im "$work/strip.png" -background black -alpha background \
        "${PNG_OPTS[@]}" "PNG32:$out_dir/checkbox_strip.png"
}

###########################################################################
# Caption-button glyphs: caption_help/menu/min/max/restore.png 26x18,
# caption_close.png 38x18, dialog_close.png 38x18 (the message box's own)
###########################################################################
# Each glyph is a white pixel-aligned symbol (drawn without anti-aliasing,
# so it stays crisp at its natural size) with a one-pixel dark translucent
# rim. The rim keeps the white readable over the light top of the theme
# picture and over the whitish upper part of the hover and pressed faces.
pixel_points() {  # x0 y0 row... -> " point x,y" for every '#' of the rows
    local x0=$1 y0=$2
    shift 2
    printf '%s\n' "$@" | awk -v x0="$x0" -v y0="$y0" '{
        for (i = 1; i <= length($0); i++)
            if (substr($0, i, 1) == "#") printf " point %d,%d", x0 + i - 1, y0 + NR - 1 }'
}

glyph() {  # name width height rim-alpha x0 y0 row...  (rows: '#' = symbol)
    local name=$1 w=$2 h=$3 rim=$4 x0=$5 y0=$6
    shift 6
    local g="$work/glyph-$name"
    im -size "${w}x${h}" xc:black +antialias -fill white \
        -draw "$(pixel_points "$x0" "$y0" "$@")" "$g-mask.png"
    im "$g-mask.png" -morphology Dilate Square:1 -background black -alpha shape \
        -channel A -evaluate multiply "$rim" +channel "$g-rim.png"
    im "$g-mask.png" -background white -alpha shape "$g-symbol.png"
    # Fully transparent pixels carry black, like the other PNGs.
    im "$g-rim.png" "$g-symbol.png" -compose over -composite \
        -background black -alpha background \
        "${PNG_OPTS[@]}" "PNG32:$out_dir/$name.png"
}

# Symbols sit in a 10x10 box centred in the picture (x 8..17 of 26,
# x 14..23 of 38, y 4..13 of 18).
CLOSE_X=('##......##'
         '###....###'
         '.###..###.'
         '..######..'
         '...####...'
         '...####...'
         '..######..'
         '.###..###.'
         '###....###'
         '##......##')

make_caption_glyphs() {
    glyph caption_help 26 18 0.45 9 4 \
        '..####..' \
        '.##..##.' \
        '.##..##.' \
        '.....##.' \
        '....##..' \
        '...##...' \
        '...##...' \
        '........' \
        '...##...' \
        '...##...'
    # Main menu: a bar over a down-pointing triangle (a drop-down menu).
    glyph caption_menu 26 18 0.45 8 5 \
        '##########' \
        '##########' \
        '..........' \
        '##########' \
        '.########.' \
        '..######..' \
        '...####...' \
        '....##....'
    glyph caption_min 26 18 0.45 8 12 \
        '##########' \
        '##########'
    glyph caption_max 26 18 0.45 8 4 \
        '##########' \
        '##########' \
        '#........#' \
        '#........#' \
        '#........#' \
        '#........#' \
        '#........#' \
        '#........#' \
        '#........#' \
        '##########'
    glyph caption_restore 26 18 0.45 8 4 \
        '...#######' \
        '...#######' \
        '...#.....#' \
        '#######..#' \
        '#######..#' \
        '#.....#..#' \
        '#.....####' \
        '#.....#...' \
        '#.....#...' \
        '#######...'
    glyph caption_close 38 18 0.45 14 4 "${CLOSE_X[@]}"
    # The message box's caption is much lighter (white wash over the theme),
    # so its close glyph gets a stronger rim.
    glyph dialog_close 38 18 0.65 14 4 "${CLOSE_X[@]}"
}

###########################################################################
# Control glyphs: arrow_up/down/left/right.png 14x14 (simulated scroll bars,
# up-down controls, combo boxes), drop_arrow.png 7x5 (toolbar drop-downs)
###########################################################################
# Dark grey symbols with a light rim: they sit on the light translucent
# faces of scroll bars and buttons.
dark_glyph() {  # name width height x0 y0 row...
    local name=$1 w=$2 h=$3 x0=$4 y0=$5
    shift 5
    local g="$work/dark-$name"
    im -size "${w}x${h}" xc:black +antialias -fill white \
        -draw "$(pixel_points "$x0" "$y0" "$@")" "$g-mask.png"
    im "$g-mask.png" -morphology Dilate Square:1 -background white -alpha shape \
        -channel A -evaluate multiply 0.5 +channel "$g-rim.png"
    im "$g-mask.png" -background '#404040' -alpha shape "$g-symbol.png"
    im "$g-rim.png" "$g-symbol.png" -compose over -composite \
        -background black -alpha background \
        "${PNG_OPTS[@]}" "PNG32:$out_dir/$name.png"
}

make_control_glyphs() {
    dark_glyph arrow_up 14 14 3 5 \
        '...##...' \
        '..####..' \
        '.######.' \
        '########'
    dark_glyph arrow_down 14 14 3 5 \
        '########' \
        '.######.' \
        '..####..' \
        '...##...'
    dark_glyph arrow_left 14 14 5 3 \
        '...#' \
        '..##' \
        '.###' \
        '####' \
        '####' \
        '.###' \
        '..##' \
        '...#'
    dark_glyph arrow_right 14 14 5 3 \
        '#...' \
        '##..' \
        '###.' \
        '####' \
        '####' \
        '###.' \
        '##..' \
        '#...'
    dark_glyph drop_arrow 7 5 0 1 \
        '#######' \
        '.#####.' \
        '..###..' \
        '...#...'
}

###########################################################################
# Self-check of formats and sizes.
###########################################################################
check() {  # file expected-identify-prefix
    local got
    got=$("$IDENTIFY" -format '%m %wx%h\n' "$out_dir/$1" | head -n1)
    if [[ $got != "$2" ]]; then
        echo "make-artwork: $1 is '$got', expected '$2'" >&2
        exit 1
    fi
}

icon_sizes() {  # the widths in an ICO file's directory
    local count i
    count=$(od -An -tu2 -j4 -N2 "$1" | tr -d ' ')
    for ((i = 0; i < count; i++)); do
        od -An -tu1 -j$((6 + 16 * i)) -N1 "$1" | tr -d ' '
    done | paste -sd' '
}

verify() {
    check theme.jpg 'JPEG 408x170'
    check banner.png 'PNG 535x96'
    check content.jpg 'JPEG 553x317'
    check waiting.gif 'GIF 71x59'
    check result.jpg 'JPEG 71x59'
    check menu_show.png 'PNG 16x16'
    check menu_web.png 'PNG 16x16'
    check menu_exit.png 'PNG 16x16'
    check checkbox_strip.png 'PNG 131x16'
    local g
    for g in help menu min max restore; do check "caption_$g.png" 'PNG 26x18'; done
    check caption_close.png 'PNG 38x18'
    check dialog_close.png 'PNG 38x18'
    for g in up down left right; do check "arrow_$g.png" 'PNG 14x14'; done
    check drop_arrow.png 'PNG 7x5'
    # 8-bit RGBA (PNG colour type 6), as the painters draw them with alpha.
    for g in caption_help caption_menu caption_min caption_max caption_restore \
             caption_close dialog_close; do
        [[ $(od -An -tu1 -j24 -N2 "$out_dir/$g.png" | tr -s ' ') == ' 8 6' ]] || {
            echo "make-artwork: $g.png is not 8-bit RGBA" >&2; exit 1; }
    done
    local frames
    frames=$("$IDENTIFY" "$out_dir/waiting.gif" | wc -l)
    (( frames >= 8 && frames <= 12 )) || {
        echo "make-artwork: waiting.gif has $frames frames" >&2; exit 1; }
    # The icons' sizes, as their directories list them (0 is 256).
    local sizes
    sizes=$(icon_sizes "$out_dir/hwcheck.ico")
    [[ $sizes == '16 20 24 32 40 48 64 0' ]] || {
        echo "make-artwork: hwcheck.ico holds $sizes" >&2; exit 1; }
    sizes=$(icon_sizes "$out_dir/kcreport.ico")
    [[ $sizes == '16 32' ]] || {
        echo "make-artwork: kcreport.ico holds $sizes" >&2; exit 1; }
    # Magenta (at any alpha) only at the five separator columns, all rows.
    local magenta
    magenta=$(im "$out_dir/checkbox_strip.png" -depth 8 txt:- |
        awk -F'[:,]' '/#FF00FF/ { print $1 }' | sort -n | uniq -c |
        awk '{ printf "%s:%s ", $2, $1 }')
    [[ $magenta == '21:16 43:16 65:16 87:16 109:16 ' ]] || {
        echo "make-artwork: bad magenta columns: $magenta" >&2; exit 1; }
}

make_theme
make_banner
make_content
make_waiting
make_result
make_icons
make_menu_icons
make_checkbox_strip
make_caption_glyphs
make_control_glyphs
verify
echo "make-artwork: wrote artwork to $out_dir"
