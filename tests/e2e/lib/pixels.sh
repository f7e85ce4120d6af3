# Sourced by lib/check.sh: screenshots into $OUT and what they show. A picture is named by its
# shot's name (OUT/<name>.png) or given as a path (anything with a slash in it); a part of it as
# WxH+X+Y, the whole of it when the part is left out or empty.
# ImageMagick's own programs: a plain "convert" may be another program of that name.
im_tool() { command -v "$1-im6.q16" || command -v "$1-im6" || fail "ImageMagick's $1 is needed"; }
IM=$(im_tool convert) && CMP=$(im_tool compare) && IDENTIFY=$(im_tool identify) || exit 1
IMPORT=$(command -v import-im6.q16 || command -v import-im6 || command -v import) || fail "ImageMagick's import is needed"
picture() { case $1 in */*) echo "$1" ;; *) echo "$OUT/$1.png" ;; esac; }

# A screenshot of a window ($WID unless named; root: the whole screen). A window that closes
# meanwhile may keep the screenshot program waiting for ever: bounded, it fails like any other
# missed shot.
shot() { timeout 20 "$IMPORT" -window "${2:-$WID}" "$OUT/$1.png"; }  # name [window]
size() { $IDENTIFY -format '%w %h' "$(picture "$1")"; }
pixel() {  # picture x,y: "r,g,b"
  local p="p{$2}"
  $IM "$(picture "$1")" -format "%[fx:round(255*$p.r)],%[fx:round(255*$p.g)],%[fx:round(255*$p.b)]" info:
}
# Pixels of a colour ("rgb(r,g,b)", "#RRGGBB"), exactly or within a distance in percent.
count() {  # picture part colour [fuzz]
  $IM "$(picture "$1")" ${2:+-crop "$2" +repage} -fuzz "${4:-0}%" -fill "#000001" -opaque "$3" -fuzz 0 \
    -fill black +opaque "#000001" -fill white -opaque "#000001" -format '%[fx:round(mean*w*h)]' info:
}
# Pixels whose colour meets a condition of ImageMagick's fx (r, g, b from 0 to 1).
count_if() {  # picture part condition
  $IM "$(picture "$1")" ${2:+-crop "$2" +repage} -fx "$3 ? 1 : 0" -format '%[fx:round(mean*w*h)]' info:
}
# Mean brightness, from 0 to 1, or rounded to a whole number from 0 to scale.
mean() {  # picture [part] [scale]
  local f='%[fx:mean]'
  [ -z "${3:-}" ] || f="%[fx:round(mean*$3)]"
  $IM "$(picture "$1")" ${2:+-crop "$2" +repage} -colorspace Gray -format "$f" info:
}
# Root-mean-square difference (0..1) of two pictures, or of a part of the first against a part
# of the second (the same part unless named). compare's status tells whether they differ, which
# is no failure here.
rmse() {  # picture picture [part] [part of the second]
  local g2=${4:-${3:-}}
  $IM "$(picture "$1")" ${3:+-crop "$3" +repage} "$work/rmse_a.png"
  $IM "$(picture "$2")" ${g2:+-crop "$g2" +repage} "$work/rmse_b.png"
  { $CMP -metric RMSE "$work/rmse_a.png" "$work/rmse_b.png" null: 2>&1 || true; } | sed 's/.*(\(.*\)).*/\1/'
}
# A new shot of the scene against a room picture of build/graphics (at 640x480) where the scene
# sits in it (part, 640x479+0+0: the item bar may leave the last row black). Sets d to the rmse.
shows() {  # shot picture [part]
  local g=${3:-640x479+0+0}
  shot "$1"
  [ -f "$work/room_$2.png" ] || $IM "$BUILD/graphics/$2" -resize '640x480!' "$work/room_$2.png"
  d=$(rmse "$1" "$work/room_$2.png" "$g" "${g%%+*}+0+0")
  below "$d" 0.03
}
