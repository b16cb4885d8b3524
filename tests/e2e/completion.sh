#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The bash completion of qr360ctl: what it offers on a few lines, with and
# without '=' among bash's word-break characters; and that it offers what the
# program takes: the commands and each command's options as their --help
# lists them, and config set keys, range names, CSV dialects, rates and
# interface kinds that the program accepts.
#   completion.sh COMPLETION_FILE QR360CTL
set -uo pipefail
# shellcheck disable=SC1090
source "$1"
ctl="$2"
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# The candidates for the line up to the cursor, sorted, on one line. The word
# bash hands over is the line's end after its last break character, as
# readline cuts it.
complete_line() {
  COMP_LINE=$1
  COMP_POINT=${#1}
  local word=$1 i
  for ((i = ${#1} - 1; i >= 0; i--)); do
    if [[ $COMP_WORDBREAKS == *"${1:i:1}"* ]]; then
      word=${1:i+1}
      break
    fi
  done
  COMPREPLY=()
  _qr360ctl qr360ctl "$word" ""
  printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd' '
}

expect() {
  local got
  got="$(complete_line "$1")"
  [ "$got" = "$2" ] || fail "'$1' (breaks $(printf %q "$COMP_WORDBREAKS")): '$got', expected '$2'"
}

for breaks in $' \t\n"\'><=;|&(:' $' \t\n'; do
  COMP_WORDBREAKS=$breaks
  if [[ $breaks == *=* ]]; then kept=""; else kept="ain-range="; fi
  expect "qr360ctl con" "config"
  expect "qr360ctl config s" "save set"
  expect "qr360ctl status " "clear"
  expect "qr360ctl identify --interface " "com isa lan pci usb"
  expect "qr360ctl identify --b" "--base --baud"
  expect "qr360ctl config set the" "thermometer="
  expect "qr360ctl config set address=1 ain-range=TCtypK" "${kept}TCtypK"
  expect "qr360ctl config set ain-range=Pt100E" "${kept}Pt100E\\(0.0385\\)"
  expect "qr360ctl config set ain3-range=BIN1" "${kept/ain/ain3}BIN16x ${kept/ain/ain3}BIN1x"
  expect "qr360ctl calibrate " "current voltage"
  expect "qr360ctl watch --csv-dialect " "cs machine"
  expect "qr360ctl trace --s" "--stats"
  expect "qr360ctl records list --outcome " "ABORTED ERROR FAIL PASS UNFINISHED"
  if [[ $breaks == *=* ]]; then
    expect "qr360ctl scan --interface=l" "lan"
  else
    expect "qr360ctl scan --interface=l" "--interface=lan"
  fi
done
COMP_WORDBREAKS=$' \t\n"\'><=;|&(:'

# ---- The completion against the program.
words() { complete_line "$1" | tr ' ' '\n' | LC_ALL=C sort; }

# Commands: as the overview lists them (two blanks, the words, two blanks).
mapfile -t commands < <("$ctl" --help | sed -n '/^Příkazy:/,/^$/p' | awk -F'  +' 'NF > 2 { print $2 }')
[ ${#commands[@]} -ge 5 ] || fail "no commands found in qr360ctl --help"
first="$(printf '%s\n' "${commands[@]%% *}" | LC_ALL=C sort -u)"
offered="$(words "qr360ctl " | grep -v '^-')"
[ "$first" = "$offered" ] ||
  fail "commands: qr360ctl has $(paste -sd' ' <<<"$first"), the completion offers $(paste -sd' ' <<<"$offered")"

for command in "${commands[@]}"; do
  read -ra cwords <<<"$command"
  help="$("$ctl" "${cwords[@]}" --help)" || {
    fail "$command --help"
    continue
  }
  if [[ $command == *" "* ]]; then
    words "qr360ctl ${command% *} " | grep -qx "${command#* }" || fail "'${command#* }' not offered after '${command% *}'"
  fi
  # An option that takes a value shows <VALUE> in the help, and ends in '='
  # in the completion's list.
  program="$(grep -E '^ +(-[a-z], )?--' <<<"$help" | sed -E 's/^ +(-[a-z], )?(--[a-z-]+)( <[^>]*>)?.*/\2\3/; s/ <.*/=/' | LC_ALL=C sort)"
  completion="$(_qr360ctl_options "$command" | tr ' ' '\n' | LC_ALL=C sort)"
  [ "$program" = "$completion" ] ||
    fail "options of '$command': $(diff <(echo "$program") <(echo "$completion") | grep '^[<>]' | paste -sd' ') (< qr360ctl, > completion)"
done

# Values: every key, range name, rate and interface kind offered passes the
# program's checks (exit 3: it then finds no module; a rejected value is 2).
nowhere=(--interface lan --ip 127.0.0.1 --udp-port 9 --timeout 10)
accepted() {
  "$ctl" "$@" "${nowhere[@]}" >/dev/null 2>&1
  [ $? != 2 ]
}
accepted config set ain-range=NoSuchRange && fail "a bad range name passes: the check below proves nothing"
for key in $(words "qr360ctl config set "); do
  value="$(_qr360ctl_values "${key%=}" | head -n1)"
  accepted config set "$key${value:-0}" || fail "config set $key${value:-0} is refused"
done
while read -r range; do
  accepted config set "ain-range=$range" || fail "range name $range is refused"
done < <(_qr360ctl_values ain-range)
accepted watch --once --csv-dialect nonsense && fail "a bad CSV dialect passes: the check below proves nothing"
while read -r dialect; do
  accepted watch --once --csv-dialect "$dialect" || fail "CSV dialect $dialect is refused"
done < <(_qr360ctl_values --csv-dialect)
while read -r rate; do
  accepted identify --baud "$rate" || fail "rate $rate is refused"
done < <(_qr360ctl_values --baud)
for kind in $(words "qr360ctl identify --interface "); do
  "$ctl" identify --interface "$kind" --port 99 --ip 127.0.0.1 --udp-port 9 --timeout 10 >/dev/null 2>&1
  [ $? != 2 ] || fail "interface $kind is refused"
done
[ "$failures" = 0 ] && echo "completion ok"
exit $((failures > 0))
