#!/usr/bin/env bash
# Builds the browser page (the driver in WebAssembly, Debian's emscripten)
# and serves it on localhost with Python's http.server.
#   scripts/web.sh [PORT]   builds and serves (default port 8000)
#   scripts/web.sh --build  builds only: build/web/page
#   scripts/web.sh --test   builds, then runs the browser tests in headless chromium
# JOBS (default: the number of processors) is the parallelism of the builds.
set -euo pipefail
cd "$(dirname "$0")/.."

need=(emscripten)
[ "${1:-}" = "--test" ] && need+=(chromium)
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Emscripten's link step runs node scripts that need Debian's acorn.
export NODE_PATH=/usr/share/nodejs
cmake --preset web >/dev/null
cmake --build --preset web -j "${JOBS:-$(nproc)}"
page=build/web/page

case "${1:-}" in
  --build)
    echo "built $page"
    ;;
  --test)
    scripts/deps.sh
    # The native cgahost and tracing driver file that the browser's
    # results are held to.
    native=${CGA_BUILD:-build/check}
    if [ ! -x "$native/cgahost/cgahost" ] || [ ! -f "$native/cgatrace.exe" ]; then
      cmake --preset check >/dev/null
      cmake --build --preset check -j "${JOBS:-$(nproc)}" --target cgahost cgatrace_image
    fi
    (cd web && npm ci --no-audit --no-fund --loglevel=error)
    CGA_PAGE_DIR="$page" CGA_NATIVE_BUILD="$native" node --test web/test/page.test.mjs
    ;;
  *)
    port=${1:-8000}
    echo "Serving the page at http://127.0.0.1:$port/ (Ctrl-C stops it)"
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$page"
    ;;
esac
