#!/usr/bin/env bash
# Drives the real window in a private X server as a user would: Ctrl+O, type the statement's
# path, choose Excel CSV, press Export, type the target path in the save dialog.
# Usage: drive_window.sh OSTREL_BINARY STATEMENT_FILE TARGET_FILE. Exit 77 when Xvfb or
# xdotool is missing.
set -uo pipefail
ostrel=$1 statement=$2 target=$3
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || exit 77

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A free display: Xvfb refuses one that is taken, so try a few.
display=
for n in $(seq $((100 + $$ % 400)) $((120 + $$ % 400))); do
  [[ -e /tmp/.X$n-lock ]] && continue
  Xvfb ":$n" -screen 0 1280x900x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  pid=$!
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    if DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1; then
      # Our server, not one that another run started on the same number meanwhile.
      sleep 0.2
      kill -0 "$pid" 2>/dev/null && display=":$n"
      break
    fi
    sleep 0.1
  done
  if [[ -n $display ]]; then pids+=("$pid"); break; fi
  kill "$pid" 2>/dev/null
done
[[ -n $display ]] || { echo "no X server could be started" >&2; exit 1; }
export DISPLAY=$display
unset QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME WAYLAND_DISPLAY

HOME="$work" XDG_RUNTIME_DIR="$work" "$ostrel" >"$work/ostrel.log" 2>&1 &
pids+=("$!")

# Waits up to $1 seconds for a window whose name matches $2; prints its id. A search can
# fail outright when a window vanishes while it runs, so it is simply repeated.
wait_window() {
  local deadline=$((SECONDS + $1)) id
  while ((SECONDS < deadline)); do
    id=$(xdotool search --onlyvisible --name "$2" 2>/dev/null | head -n 1)
    [[ -n $id ]] && { echo "$id"; return; }
    sleep 0.2
  done
}

# Types the path $2 into the file name field of the dialog named $1 and confirms it, until
# the dialog closes. A key typed before the dialog takes focus is lost, and a Return may
# only take the completion that the dialog offers, so both are tried again.
fill_dialog() {
  local id
  for _ in $(seq 6); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    [[ -n $id ]] || return 0
    xdotool windowfocus --sync "$id" 2>/dev/null
    sleep 0.5
    xdotool key ctrl+a
    xdotool type --delay 10 "$2"
    sleep 0.3
    for _ in 1 2 3; do
      xdotool key Return
      sleep 0.7
      xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    done
  done
  echo "the dialog $1 did not close" >&2
  return 1
}

main=$(wait_window 60 '^Ostrel$')
if [[ -z $main ]]; then
  echo "the window did not open on $DISPLAY" >&2
  kill -0 "${pids[-1]}" 2>/dev/null && echo "the program is running" >&2
  xdotool search --name . getwindowname %@ >&2 2>/dev/null
  cat "$work/ostrel.log" "$work/xvfb.log" >&2
  exit 1
fi
# The first keys may come before the window takes focus; the shortcut is tried again.
picker=
for _ in $(seq 5); do
  xdotool windowfocus --sync "$main" 2>/dev/null
  sleep 0.3
  xdotool key --clearmodifiers ctrl+o
  picker=$(wait_window 3 'Import Statements')
  [[ -n $picker ]] && break
done
[[ -n $picker ]] || { echo "Ctrl+O opened no file picker" >&2; exit 1; }
fill_dialog 'Import Statements' "$statement" || exit 1

# The form appears with the table once the import is done; until then the keys fall on the
# empty state and do nothing, so repeat them until the save dialog opens.
saver=
for _ in $(seq 30); do
  xdotool windowfocus --sync "$main" 2>/dev/null
  xdotool key --clearmodifiers alt+f
  xdotool type E
  xdotool key --clearmodifiers alt+e
  saver=$(wait_window 1 'Export Statement')
  [[ -n $saver ]] && break
done
[[ -n $saver ]] || { echo "the save dialog did not open" >&2; cat "$work/ostrel.log" >&2; exit 1; }
fill_dialog 'Export Statement' "$target" || exit 1

for _ in $(seq 100); do
  [[ -s $target ]] && exit 0
  sleep 0.1
done
echo "nothing was written to $target" >&2
cat "$work/ostrel.log" >&2
exit 1
