#!/bin/sh
# Draws the home-screen icon at SIZE pixels into OUT.png with ImageMagick: a tatami mat
# seen from above (the straw surface, its dark cloth border and the seam of a half mat)
# on the night-blue of the title screen.
#   Icon.sh SIZE OUT.png
set -eu
size=$1
out=$2
s() { awk -v s="$size" -v v="$1" 'BEGIN { printf "%d", v * s / 512 + 0.5 }'; }
convert -size "${size}x${size}" xc:'#1b2433' \
  -fill '#c8c07c' -stroke '#2f4a2a' -strokewidth "$(s 22)" \
  -draw "roundrectangle $(s 118),$(s 58) $(s 394),$(s 454) $(s 10),$(s 10)" \
  -stroke '#9f9a5e' -strokewidth "$(s 4)" \
  -draw "line $(s 160),$(s 80) $(s 160),$(s 432)" -draw "line $(s 200),$(s 80) $(s 200),$(s 432)" \
  -draw "line $(s 240),$(s 80) $(s 240),$(s 432)" -draw "line $(s 280),$(s 80) $(s 280),$(s 432)" \
  -draw "line $(s 320),$(s 80) $(s 320),$(s 432)" -draw "line $(s 360),$(s 80) $(s 360),$(s 432)" \
  -stroke '#2f4a2a' -strokewidth "$(s 12)" -draw "line $(s 118),$(s 256) $(s 394),$(s 256)" \
  -strip "$out"
