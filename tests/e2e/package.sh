#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package from end to end. Made from this build tree by
# scripts/package; lintian finds no error or warning that is not overridden;
# its man pages render without warnings, its desktop entry and metainfo are
# valid. Installed with dpkg -i, the programs find their drivers in
# /usr/lib/<triplet>/qr360 and drivers.ini in /etc/qr360: qr360ctl identify
# (run as an ordinary user) reaches qr360-sim over UDP and over a
# pseudo-terminal that /etc/qr360/drivers.ini names, an edited drivers.ini
# survives a new dpkg -i, qr360-trend runs, and qr360 starts offscreen and ends on SIGTERM,
# saving its settings in the user's folder, not in /usr/bin. dpkg --purge then
# leaves nothing behind but the user's own files.
#   package.sh SOURCE_DIR BUILD_DIR     (exit 77: skipped, with the reason)
set -euo pipefail
top="$1"
build="$2"
skip() {
  echo "SKIPPED: $*"
  exit 77
}
command -v dpkg >/dev/null || skip "no dpkg here: the Debian package is tried on Debian and its kin only"
[ "$(id -u)" -eq 0 ] || skip "dpkg -i needs root (CI runs as root)"
if grep -q '^QR360_SANITIZERS:STRING=.' "$build/CMakeCache.txt"; then
  skip "a sanitizer build: the package is made from the normal build"
fi

# One package test on the machine at a time: they would install and purge the
# same package under each other.
exec {lock}>/tmp/qr360-package-test.lock
flock "$lock"
state="$(dpkg-query -W -f='${db:Status-Status}' qr360 2>/dev/null || true)"
if [ -n "$state" ] && [ "$state" != "not-installed" ]; then
  skip "a qr360 package is on this machine ($state); the test does not replace it"
fi
[ ! -e /etc/qr360 ] || skip "/etc/qr360 exists without the package; the test does not touch it"
[ ! -e /usr/bin/W_qr360.ini ] || skip "/usr/bin/W_qr360.ini exists; the test does not touch it"

tmp="$(mktemp -d)"
sim=""
# Whatever happens, the machine is left as it was: no package, no /etc/qr360,
# no settings in /usr/bin (they were not there before).
cleanup() {
  if [ -n "$sim" ]; then kill "$sim" 2>/dev/null || true; fi
  if dpkg-query -W -f='${db:Status-Status}' qr360 2>/dev/null | grep -qv '^not-installed$'; then
    dpkg --purge qr360 >/dev/null 2>&1 || true
  fi
  rm -rf /etc/qr360 /usr/bin/W_qr360.ini "$tmp"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*"
  exit 1
}

deb="$("$top/scripts/package" --built "$build")"
case "$(basename "$deb")" in
  qr360_*_"$(dpkg --print-architecture)".deb) ;;
  *) fail "unexpected package name: $deb" ;;
esac

# ---- The package as a file.
timeout 300 lintian --fail-on error,warning --show-overrides "$deb" || fail "lintian"
dpkg-deb -x "$deb" "$tmp/x"
for page in "$tmp"/x/usr/share/man/man1/*.1.gz; do
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 MANROFFOPT=-ww man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
done
for page in qr360 qr360ctl qr360-trend qr360-sim; do
  [ -f "$tmp/x/usr/share/man/man1/$page.1.gz" ] || fail "no man page $page(1)"
done
desktop-file-validate "$tmp"/x/usr/share/applications/*.desktop
for p in qr360 qr360-trend; do
  grep -qx "Exec=/usr/bin/$p" "$tmp/x/usr/share/applications/$p.desktop" || fail "$p.desktop's Exec"
done
appstreamcli validate --no-net "$tmp"/x/usr/share/metainfo/*.metainfo.xml >/dev/null ||
  fail "appstreamcli: $(appstreamcli validate --no-net "$tmp"/x/usr/share/metainfo/*.metainfo.xml)"

# ---- Installed.
dpkg -i "$deb" </dev/null >/dev/null
triplet="$(dpkg-architecture -qDEB_HOST_MULTIARCH)"
drivers="/usr/lib/$triplet/qr360"
for f in /usr/bin/qr360 /usr/bin/qr360ctl /usr/bin/qr360-trend /usr/bin/qr360-sim "$drivers/ZCOM380.so" "$drivers/ZKD380.so" \
  "$drivers/ZKD1380.so" "$drivers/ZVH1380.so" "$drivers/ZQR1380.so" /etc/qr360/drivers.ini \
  /usr/share/bash-completion/completions/qr360ctl /usr/share/icons/hicolor/scalable/apps/qr360.svg \
  /usr/share/doc/qr360/copyright /usr/share/doc/qr360/guide.md /usr/share/doc/qr360/images/main-window.png; do
  [ -e "$f" ] || fail "not installed: $f"
done
for f in ZCOM380.so ZKD380.so ZKD1380.so ZVH1380.so ZQR1380.so drivers.ini; do
  [ ! -e "/usr/bin/$f" ] || fail "$f in /usr/bin"
done
dpkg-query -W -f='${Conffiles}\n' qr360 | grep -q '^ /etc/qr360/drivers.ini ' || fail "drivers.ini is not a conffile"
dpkg-query -W -f='${Depends}\n' qr360 | grep -q 'libqt6core6' || fail "Depends lacks Qt: $(dpkg-query -W -f='${Depends}' qr360)"
dpkg-query -W -f='${Depends}\n' qr360 | grep -qw 'qt6-qpa-plugins' ||
  fail "Depends lacks the platform plugins: $(dpkg-query -W -f='${Depends}' qr360)"
dpkg-query -W -f='${Recommends}\n' qr360 | grep -qx 'qt6-translations-l10n' ||
  fail "Recommends: $(dpkg-query -W -f='${Recommends}' qr360)"
# Every picture the guide shows is there beside it.
for picture in $(grep -o 'images/[a-z0-9-]*\.png' /usr/share/doc/qr360/guide.md | sort -u); do
  [ -f "/usr/share/doc/qr360/$picture" ] || fail "the guide's $picture is not installed"
done
dpkg -L qr360 >"$tmp/files"

# An ordinary user runs the virtual module and qr360ctl.
run="$tmp/run"
home="$tmp/home"
mkdir -p "$run" "$home"
chown nobody "$run" "$home"
chmod 755 "$tmp"
user=(env HOME="$home" XDG_CONFIG_HOME="$home/.config" setpriv --reuid=nobody --regid=nogroup --clear-groups --)
"${user[@]}" /usr/bin/qr360-sim --state "$run/sim.state" --link "$run/com7" --udp 127.0.0.1:0 \
  </dev/null >"$run/sim.log" 2>&1 &
sim=$!
for _ in $(seq 100); do grep -q '^připraven' "$run/sim.log" && break; sleep 0.1; done
grep -q '^připraven' "$run/sim.log" || fail "qr360-sim did not start: $(cat "$run/sim.log")"
port="$(sed -n 's/^udp 127.0.0.1://p' "$run/sim.log")"
ctl() { timeout 30 "${user[@]}" /usr/bin/qr360ctl "$@"; }

ident="$(ctl identify --interface lan --ip 127.0.0.1 --udp-port "$port" --timeout 200)" ||
  fail "identify over UDP: exit $?"
[ "$ident" = "QR-360   v.1.00" ] || fail "identify over UDP: $ident"

# COM7 is the virtual module only once /etc/qr360/drivers.ini says so.
com7=(identify --interface com --port 7 --address 0 --baud 9600)
code=0
ctl "${com7[@]}" >/dev/null 2>&1 || code=$?
[ "$code" = 3 ] || fail "COM7 without a drivers.ini entry: exit $code"
printf '[ZCOM380]\nCOM7=%s\n' "$run/com7" >>/etc/qr360/drivers.ini
ident="$(ctl "${com7[@]}")" || fail "identify over the pseudo-terminal: exit $?"
[ "$ident" = "QR-360   v.1.00" ] || fail "identify over the pseudo-terminal: $ident"
trend="$(QT_QPA_PLATFORM=offscreen timeout 30 "${user[@]}" /usr/bin/qr360-trend --version)" ||
  fail "qr360-trend --version: exit $?: $trend"
[ "$trend" = "qr360-trend 1.0" ] || fail "qr360-trend --version: $trend"
ports="$(ctl ports)" || fail "qr360ctl ports: exit $?"
grep -q "COM7" <<<"$ports" || fail "qr360ctl ports does not show COM7 of /etc/qr360/drivers.ini: $ports"

# A new dpkg -i keeps the edited configuration file (no question asked: the
# package's own version of it did not change).
dpkg -i "$deb" </dev/null >/dev/null
grep -q "^COM7=$run/com7\$" /etc/qr360/drivers.ini || fail "dpkg -i replaced the edited drivers.ini"

# The window offscreen, ended by SIGTERM once it blocks the signal for its
# orderly end; root too keeps its settings in its configuration folder.
roothome="$tmp/root-home"
HOME="$roothome" XDG_CONFIG_HOME="$roothome/.config" QT_QPA_PLATFORM=offscreen /usr/bin/qr360 \
  >"$tmp/qr360.log" 2>&1 &
app=$!
for _ in $(seq 100); do
  mask="$(sed -n 's/^SigBlk:\t//p' "/proc/$app/status" 2>/dev/null || true)"
  [ -n "$mask" ] && (((0x$mask >> 14) & 1)) && break
  sleep 0.1
done
sleep 1
kill -TERM "$app"
code=0
timeout 30 tail --pid="$app" -f /dev/null || fail "qr360 did not end on SIGTERM"
wait "$app" || code=$?
[ "$code" = 0 ] || fail "qr360 ended with $code: $(cat "$tmp/qr360.log")"
[ -f "$roothome/.config/qr360/W_qr360.ini" ] || fail "qr360 saved no settings in the configuration folder"
[ ! -e /usr/bin/W_qr360.ini ] || fail "qr360 wrote its settings into /usr/bin"

kill "$sim"
wait "$sim" 2>/dev/null || true
sim=""

# ---- Purged: every file of the package is gone, and its folders with it;
# what the user made stays.
dpkg --purge qr360 >/dev/null
state="$(dpkg-query -W -f='${db:Status-Status}' qr360 2>/dev/null || true)"
[ -z "$state" ] || [ "$state" = "not-installed" ] || fail "after the purge qr360 is $state"
while read -r f; do
  [ -d "$f" ] && continue
  [ ! -e "$f" ] && [ ! -L "$f" ] || fail "left behind: $f"
done <"$tmp/files"
for d in /etc/qr360 "$drivers" /usr/share/doc/qr360; do
  [ ! -e "$d" ] || fail "left behind: $d"
done
[ -f "$roothome/.config/qr360/W_qr360.ini" ] && [ -f "$run/sim.state" ] ||
  fail "the purge removed the user's files"
echo "package ok: $(basename "$deb")"
