#!/usr/bin/env bash
# Builds the game's web page (the web preset) and serves it for a browser.
#   scripts/run-web.sh                 serve on http://127.0.0.1:8080/ (this machine only)
#   scripts/run-web.sh --bind ADDRESS  serve on ADDRESS instead, e.g. 0.0.0.0 or this
#                                      machine's LAN address, so a phone on the same
#                                      network can open http://ADDRESS:PORT/
#   scripts/run-web.sh --port PORT     another port (default 8080)
#   scripts/run-web.sh --no-build      serve what was built last
# Browsers allow the page's offline cache (service worker) only on 127.0.0.1/localhost or
# https; over a LAN address the game plays, but without offline play.
set -euo pipefail
cd "$(dirname "$0")/.."

bind=127.0.0.1
port=8080
build=1
while [ $# -gt 0 ]; do
  case "$1" in
    --bind) bind=${2:?--bind needs an address}; shift 2 ;;
    --port) port=${2:?--port needs a number}; shift 2 ;;
    --no-build) build=""; shift ;;
    -h|--help) sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "run-web: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
done

export NODE_PATH=/usr/share/nodejs
if [ -n "$build" ]; then
  scripts/install-deps.sh --web
  cmake --preset web >/dev/null
  cmake --build --preset web -j "$(nproc)"
fi
site=build/web/site
[ -f "$site/index.html" ] || { echo "run-web: no page at $site; run without --no-build" >&2; exit 1; }

shown=$bind
[ "$bind" = 0.0.0.0 ] && shown=$(hostname -I 2>/dev/null | awk '{print $1}')
echo "run-web: the game is at http://${shown:-$bind}:$port/  (Ctrl-C stops the server)"
exec python3 -m http.server "$port" --bind "$bind" --directory "$site"
