#!/bin/sh
# Runs the whole native test suite in a fresh Debian 13 (trixie) system, as a new user there
# would: tools/test.sh on a copy of this working tree.
#
#   sh tools/trixie-test.sh [ROOT]
#
# The system is made with debootstrap --variant=minbase from the Debian mirror this machine's
# own apt sources name, so it needs no other network. It lives in ROOT (default: a new folder
# under ${TMPDIR:-/var/tmp}); a ROOT that already holds Debian 13 is used as it is, so a second
# run skips the bootstrap. A folder this script made is removed at the end unless
# ORLENA_KEEP_ROOT=1. The mounts it makes are undone on every exit, failed or not.
# Needs root (sudo is used when not root). The exit status is that of the suite.
set -e
cd "$(dirname "$0")/.."
tree=$(pwd)
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo

# The mirror serving this machine's own release, from one-line or deb822 sources.
VERSION_CODENAME=""
. /etc/os-release
mirror=$(
  {
    cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
      sed 's/\[[^]]*\]//' | awk -v s="$VERSION_CODENAME" '$1 == "deb" && $3 == s { print $2 }'
    cat /etc/apt/sources.list.d/*.sources 2>/dev/null |
      awk -v s="$VERSION_CODENAME" 'BEGIN { RS = ""; FS = "\n" }
        { uri = ""; hit = 0; deb = 0
          for (i = 1; i <= NF; i++) {
            n = split($i, w, /[ \t]+/)
            if (w[1] == "URIs:") uri = w[2]
            if (w[1] == "Types:") for (j = 2; j <= n; j++) if (w[j] == "deb") deb = 1
            if (w[1] == "Suites:") for (j = 2; j <= n; j++) if (w[j] == s) hit = 1
          }
          if (uri != "" && hit && deb) print uri }'
  } | head -n1
)
if [ -z "$mirror" ]; then
  echo "trixie-test: no Debian mirror for '$VERSION_CODENAME' in /etc/apt/sources*" >&2
  exit 1
fi

made=""
root="$1"
if [ -z "$root" ]; then
  root=$(mktemp -d "${TMPDIR:-/var/tmp}/orlena-trixie.XXXXXX")
  made="$root"
fi
mounted=""
cleanup() {
  status=$?
  set +e
  for m in $mounted; do $SUDO umount -R "$m" 2>/dev/null || $SUDO umount -lR "$m"; done
  if [ -n "$made" ] && [ "${ORLENA_KEEP_ROOT:-0}" != 1 ]; then
    # Only when nothing is still mounted inside: rm must never reach a bound folder.
    if grep -q " $made/" /proc/self/mounts; then
      echo "trixie-test: $made still has mounts; left in place" >&2
    else
      $SUDO rm -rf "$made"
    fi
  fi
  exit $status
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

if ! grep -qs '^13' "$root/etc/debian_version"; then
  if ! command -v debootstrap >/dev/null; then
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends debootstrap
  fi
  echo "trixie-test: making Debian 13 in $root from $mirror"
  $SUDO debootstrap --variant=minbase trixie "$root" "$mirror" >"$root.debootstrap.log" 2>&1 || {
    tail -n 20 "$root.debootstrap.log" >&2
    exit 1
  }
  rm -f "$root.debootstrap.log"
fi

$SUDO cp /etc/resolv.conf "$root/etc/resolv.conf"
for m in proc dev sys; do
  case $m in
    proc) $SUDO mount -t proc proc "$root/proc" ;;
    dev) $SUDO mount --rbind /dev "$root/dev" && $SUDO mount --make-rslave "$root/dev" ;;
    sys) $SUDO mount --rbind /sys "$root/sys" && $SUDO mount --make-rslave "$root/sys" ;;
  esac
  mounted="$root/$m $mounted"
done

# A copy, not a bind: the suite builds in build/, which must not meet this machine's build.
$SUDO rm -rf "$root/orlena"
$SUDO mkdir "$root/orlena"
tar -C "$tree" --exclude=./.git --exclude=./build --exclude='./build-*' --exclude=./data/save.dat \
  --exclude=./tools/web/test/node_modules -cf - . | $SUDO tar -C "$root/orlena" -xf -

$SUDO chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin JOBS="${JOBS:-}" \
  sh -c 'cd /orlena && sh tools/test.sh'
