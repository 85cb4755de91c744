# Sourced by the browser scripts: serve [--tests] DIR starts tools/web/serve.py on a free port,
# sets URL to it and SERVER to its process, and returns once it answers.
serve() {
  _log=$(mktemp)
  python3 "$ROOT/tools/web/serve.py" --port 0 "$@" >"$_log" 2>&1 &
  SERVER=$!
  URL=""
  for _ in $(seq 100); do
    URL=$(sed -n 's/^web: the game is at \(http:[^ ]*\) .*/\1/p' "$_log")
    [ -n "$URL" ] && break
    kill -0 "$SERVER" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$URL" ] || { cat "$_log" >&2; echo "web: the server did not start" >&2; rm -f "$_log"; exit 1; }
  rm -f "$_log"
}
