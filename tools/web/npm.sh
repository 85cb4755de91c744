#!/bin/sh
# Installs the browser checks' npm packages, exactly as the lock file pins them, once: they are
# kept in tools/web/test/node_modules until the lock file changes.
set -e
cd "$(dirname "$0")/test"
STAMP=node_modules/.orlena-lock
SUM=$(sha256sum package-lock.json | cut -d' ' -f1)
[ -f "$STAMP" ] && [ "$(cat "$STAMP")" = "$SUM" ] && exit 0
npm ci --no-audit --no-fund --loglevel=error
echo "$SUM" > "$STAMP"
