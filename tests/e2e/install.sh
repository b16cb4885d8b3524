#!/usr/bin/env bash
# cmake --install into a temporary prefix: the utility, its driver libraries,
# drivers.ini, qr360ctl, qr360-trend and the virtual module side by side, valid
# desktop entries that name the programs by their full paths, AppStream metadata, man
# pages and completion, the same under DESTDIR, no path into the build tree, a
# program that starts from there and keeps its settings in the user's
# configuration folder when its own folder is not writable, and installed
# drivers that reach the virtual module.
set -euo pipefail
build="$1"
tmp="$(mktemp -d)"
trap 'chmod -R u+w "$tmp"; rm -rf "$tmp"' EXIT
prefix="$tmp/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in qr360 qr360ctl qr360-trend qr360-sim drivers.ini ZCOM380.so ZKD380.so ZKD1380.so ZVH1380.so ZQR1380.so; do
  [ -e "$prefix/bin/$f" ] || { echo "missing: bin/$f"; exit 1; }
done
# A launcher finds the program by the full path: the prefix is not on the PATH.
for p in qr360 qr360-trend; do
  desktop-file-validate "$prefix/share/applications/$p.desktop"
  grep -qx "Exec=$prefix/bin/$p" "$prefix/share/applications/$p.desktop" || { echo "$p.desktop's Exec"; exit 1; }
done
appstreamcli validate --no-net "$prefix"/share/metainfo/*.metainfo.xml >/dev/null
for f in share/icons/hicolor/scalable/apps/qr360.svg share/man/man1/qr360.1.gz share/man/man1/qr360ctl.1.gz \
  share/man/man1/qr360-trend.1.gz share/man/man1/qr360-sim.1.gz share/bash-completion/completions/qr360ctl \
  share/doc/qr360/guide.md share/doc/qr360/images/main-window.png; do
  [ -s "$prefix/$f" ] || { echo "missing: $f"; exit 1; }
done
# The package's layout is not installed beside it.
[ ! -e "$prefix/lib" ] && [ ! -e "$prefix/etc" ] || { echo "the package's layout in the prefix"; exit 1; }
if readelf -d "$prefix/bin/qr360" "$prefix/bin/qr360-trend" "$prefix"/bin/*.so | grep -E 'R(UN)?PATH' | grep -qF "$build"; then
  echo "an installed file still points into the build tree"; exit 1
fi

# Staged under DESTDIR, as a distribution's packaging does: the files land
# under the stage, and name the prefix without it.
DESTDIR="$tmp/stage" cmake --install "$build" --prefix /opt/qr360 >/dev/null
[ -f "$tmp/stage/opt/qr360/bin/drivers.ini" ] || { echo "DESTDIR: no drivers.ini"; exit 1; }
grep -qx "Exec=/opt/qr360/bin/qr360" "$tmp/stage/opt/qr360/share/applications/qr360.desktop" ||
  { echo "DESTDIR: desktop entry's Exec"; exit 1; }
[ "$(find "$tmp/stage" -mindepth 1 -maxdepth 1)" = "$tmp/stage/opt" ] || { echo "DESTDIR: files outside the stage's prefix"; exit 1; }

# A second install keeps a drivers.ini that the user edited.
echo "[ZCOM380]" >"$prefix/bin/drivers.ini"
cmake --install "$build" --prefix "$prefix" >/dev/null
[ "$(cat "$prefix/bin/drivers.ini")" = "[ZCOM380]" ] || { echo "drivers.ini overwritten"; exit 1; }

# Moved as a whole, and run by a user who cannot write its folder: the settings
# file goes to that user's configuration folder.
mv "$prefix" "$tmp/moved"
chmod -R a+rX,go-w "$tmp"
home="$tmp/home"
mkdir -p "$home"
runas=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$home"
  runas=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
else
  chmod a-w "$tmp/moved/bin"
fi
HOME="$home" XDG_CONFIG_HOME="$home/.config" QT_QPA_PLATFORM=offscreen \
  "${runas[@]}" "$tmp/moved/bin/qr360" &
pid=$!
sleep 2
kill -TERM "$pid"
wait "$pid" || true
[ -f "$home/.config/qr360/W_qr360.ini" ] || { echo "no settings in the configuration folder"; exit 1; }
[ ! -e "$tmp/moved/bin/W_qr360.ini" ] || { echo "settings written beside the program"; exit 1; }

# The moved programs reach a module through the installed driver libraries.
"$tmp/moved/bin/qr360-sim" --udp 127.0.0.1:0 --state "$tmp/sim.state" </dev/null >"$tmp/sim.log" 2>&1 &
sim=$!
for _ in $(seq 50); do grep -q '^připraven' "$tmp/sim.log" && break; sleep 0.1; done
port="$(sed -n 's/^udp 127.0.0.1://p' "$tmp/sim.log")"
ident="$(HOME="$home" "${runas[@]}" "$tmp/moved/bin/qr360ctl" identify --interface lan \
  --ip 127.0.0.1 --udp-port "$port")" || true
# qr360ctl takes its defaults from the same settings file as the windows.
printf '[Připojení]\nRozhraní=QR-1380\nAdresa=0\nRychlost=9600\n[QR-1380]\nIP adresa=127.0.0.1\nUDP port=%s\nUDP timeout=50\n' \
  "$port" | iconv -f UTF-8 -t CP1250 >"$home/.config/qr360/W_qr360.ini"
shared="$(HOME="$home" XDG_CONFIG_HOME="$home/.config" "${runas[@]}" "$tmp/moved/bin/qr360ctl" identify)" || true
kill "$sim"
[ "$ident" = "QR-360   v.1.00" ] || { echo "the installed drivers did not reach the module: $ident"; exit 1; }
[ "$shared" = "QR-360   v.1.00" ] || { echo "qr360ctl did not use the settings of the windows: $shared"; exit 1; }
echo "install ok"
