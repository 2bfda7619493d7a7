#!/usr/bin/env bash
# Drives the real window in a private X server as a user would, one journey per run.
# Usage: drive_window.sh JOURNEY OSTREL_BINARY ARGS...
#   picker-export STATEMENT TARGET   Ctrl+O, type the path, choose Excel CSV, Export, save.
#   open-menu STATEMENT TARGET       `ostrel STATEMENT`, Excel CSV, then File > Export….
#   table-copy STATEMENT COPY        `ostrel STATEMENT`, Ctrl+F and Tab into the table,
#                                    Ctrl+End, Up, Shift+Down, Ctrl+C; the clipboard to COPY.
#   cancel BIG SMALL TARGET          `ostrel BIG`, Esc while it reads, then import SMALL and
#                                    export the first statement.
#   queue BIG SMALL TARGET           `ostrel BIG`, pick SMALL while it reads, then export the
#                                    second statement.
#   names NAME TARGET FILE...        `ostrel FILE...`, then choose the statement by typing the
#                                    file NAME into the statement picker and export it.
#   reimport FIRST SECOND TARGET     `ostrel FIRST SECOND`, import SECOND again, export the
#                                    statement shown.
#   close FIRST SECOND TARGET        `ostrel FIRST SECOND`, Delete in the statement picker,
#                                    export the statement shown.
#   qbo STATEMENT TARGET             `ostrel STATEMENT`, Ctrl+E as QBO; at each refusal type
#                                    into the field it names (an IBAN with spaces first),
#                                    Ctrl+E again from the field, and Enter at the last one.
#   clear-asks STATEMENT TARGET      `ostrel STATEMENT`, type an account ID, File > Clear,
#                                    say Cancel to the question, export.
#   fit STATEMENT RESULT             `ostrel STATEMENT` on the screen of OSTREL_E2E_SCREEN
#                                    (WIDTHxHEIGHT); writes the window's place and size, then
#                                    its size after asking for 100x100, to RESULT.
# OSTREL_E2E_SHOTS names a folder for screenshots of the scenes (kept as build artefacts).
# Exit 77 when Xvfb, xdotool or xclip is missing.
set -uo pipefail
journey=$1 ostrel=$2
shift 2
command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v xclip >/dev/null || exit 77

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
  Xvfb ":$n" -screen 0 "${OSTREL_E2E_SCREEN:-1280x900}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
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
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

# A window manager, as on a desktop: it places and decorates the windows and moves focus.
if command -v openbox >/dev/null; then
  HOME="$work" openbox --sm-disable >"$work/openbox.log" 2>&1 &
  pids+=("$!")
  sleep 0.5
fi

# Saves the screen as $1.png in OSTREL_E2E_SHOTS, when it is set and a grabber is there.
shot() {
  [[ -n ${OSTREL_E2E_SHOTS:-} ]] && command -v import >/dev/null || return 0
  mkdir -p "$OSTREL_E2E_SHOTS"
  import -display "$DISPLAY" -window root "$OSTREL_E2E_SHOTS/$1.png" 2>/dev/null
}

# Starts the program with the given files on its command line.
launch() {
  HOME="$work" XDG_RUNTIME_DIR="$work" "$ostrel" "$@" >"$work/ostrel.log" 2>&1 &
  pids+=("$!")
}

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

# Waits for the main window; prints its id.
main_window() {
  local id
  id=$(wait_window 60 '^Ostrel$')
  if [[ -z $id ]]; then
    echo "the window did not open on $DISPLAY" >&2
    xdotool search --name . getwindowname %@ >&2 2>/dev/null
    cat "$work/ostrel.log" "$work/xvfb.log" >&2
    exit 1
  fi
  echo "$id"
}

# Presses keys $2... in window $1 until a window named $3 opens (at most $4 tries); the
# first keys may come before the window takes focus or before the table is there.
keys_until() {
  local window=$1 name=$2 tries=$3
  shift 3
  local found=
  for _ in $(seq "$tries"); do
    xdotool windowfocus --sync "$window" 2>/dev/null
    sleep 0.2
    xdotool key --clearmodifiers "$@"
    found=$(wait_window 1 "$name")
    [[ -n $found ]] && return 0
  done
  echo "$* opened no window named $name" >&2
  cat "$work/ostrel.log" >&2
  return 1
}

# Waits until $1 is a non-empty file.
wait_file() {
  for _ in $(seq 100); do
    [[ -s $1 ]] && return 0
    sleep 0.1
  done
  echo "nothing was written to $1" >&2
  cat "$work/ostrel.log" >&2
  return 1
}

# Chooses Excel CSV in the format picker (Alt+O) and exports with Ctrl+E.
export_excel() {
  keys_until "$1" 'Export Statement' 60 alt+o E ctrl+e || exit 1
  fill_dialog 'Export Statement' "$2" || exit 1
  wait_file "$2" || exit 1
}

case $journey in
picker-export)
  statement=$1 target=$2
  launch
  main=$(main_window)
  keys_until "$main" 'Import Statements' 5 ctrl+o || exit 1
  fill_dialog 'Import Statements' "$statement" || exit 1
  # The form appears with the table once the import is done; until then the keys fall on
  # the empty state and do nothing, so they are repeated until the save dialog opens.
  keys_until "$main" 'Export Statement' 30 alt+o E ctrl+e || exit 1
  fill_dialog 'Export Statement' "$target" || exit 1
  wait_file "$target" || exit 1
  ;;
open-menu)
  statement=$1 target=$2
  launch "$statement"
  main=$(main_window)
  sleep 1.5
  # Excel CSV in the format picker, then the File menu by its mnemonic and its Export… entry.
  keys_until "$main" 'Export Statement' 30 alt+o E alt+f e || exit 1
  fill_dialog 'Export Statement' "$target" || exit 1
  wait_file "$target" || exit 1
  ;;
table-copy)
  statement=$1 copy=$2
  launch "$statement"
  main=$(main_window)
  for _ in $(seq 30); do
    xdotool windowfocus --sync "$main" 2>/dev/null
    sleep 0.3
    xdotool key --clearmodifiers ctrl+f Tab ctrl+End Up shift+Down ctrl+c
    sleep 0.3
    xclip -selection clipboard -o >"$copy" 2>/dev/null
    [[ -s $copy ]] && exit 0
  done
  echo "nothing was copied from the table" >&2
  cat "$work/ostrel.log" >&2
  exit 1
  ;;
cancel)
  big=$1 small=$2 target=$3
  launch "$big"
  main=$(main_window)
  xdotool windowfocus --sync "$main" 2>/dev/null
  xdotool key --clearmodifiers Escape
  keys_until "$main" 'Import Statements' 5 ctrl+o || exit 1
  fill_dialog 'Import Statements' "$small" || exit 1
  export_excel "$main" "$target"
  ;;
queue)
  big=$1 small=$2 target=$3
  launch "$big"
  main=$(main_window)
  keys_until "$main" 'Import Statements' 5 ctrl+o || exit 1
  fill_dialog 'Import Statements' "$small" || exit 1
  # Both imports have ended once the statement picker offers a second entry: Alt+S, Down.
  keys_until "$main" 'Export Statement' 90 alt+s Down alt+o E ctrl+e || exit 1
  fill_dialog 'Export Statement' "$target" || exit 1
  wait_file "$target" || exit 1
  ;;
names)
  name=$1 target=$2
  shift 2
  launch "$@"
  main=$(main_window)
  sleep 2
  xdotool windowfocus --sync "$main" 2>/dev/null
  # The open picker lists the statements by their files.
  xdotool key --clearmodifiers alt+s alt+Down
  sleep 0.5
  shot "picker-names${OSTREL_E2E_SHOT_SUFFIX:-}"
  xdotool key Escape
  # A closed picker chooses the entry that begins with the letters typed.
  found=
  for _ in $(seq 10); do
    xdotool windowfocus --sync "$main" 2>/dev/null
    xdotool key --clearmodifiers alt+s
    xdotool type --delay 30 "$name"
    sleep 0.5
    xdotool key --clearmodifiers alt+o E ctrl+e
    found=$(wait_window 2 'Export Statement')
    [[ -n $found ]] && break
  done
  [[ -n $found ]] || { echo "no export of $name" >&2; exit 1; }
  fill_dialog 'Export Statement' "$target" || exit 1
  wait_file "$target" || exit 1
  ;;
reimport)
  first=$1 second=$2 target=$3
  launch "$first" "$second"
  main=$(main_window)
  sleep 1.5
  keys_until "$main" 'Import Statements' 5 ctrl+o || exit 1
  fill_dialog 'Import Statements' "$second" || exit 1
  sleep 1
  shot "reimport${OSTREL_E2E_SHOT_SUFFIX:-}"
  export_excel "$main" "$target"
  ;;
close)
  first=$1 second=$2 target=$3
  launch "$first" "$second"
  main=$(main_window)
  sleep 1.5
  xdotool windowfocus --sync "$main" 2>/dev/null
  xdotool key --clearmodifiers alt+s Delete
  sleep 0.5
  shot "closed${OSTREL_E2E_SHOT_SUFFIX:-}"
  export_excel "$main" "$target"
  ;;
qbo)
  statement=$1 target=$2
  launch "$statement"
  main=$(main_window)
  sleep 1.5
  xdotool windowfocus --sync "$main" 2>/dev/null
  # Refused: the account ID holds a slash; the keyboard lands in that field.
  xdotool key --clearmodifiers ctrl+e
  sleep 0.7
  shot "qbo-refused${OSTREL_E2E_SHOT_SUFFIX:-}"
  xdotool type --delay 20 'DE89 3704 0044 0532 0130 00'
  xdotool key --clearmodifiers ctrl+e
  sleep 0.7
  xdotool type --delay 20 '37040044'
  xdotool key --clearmodifiers ctrl+e
  sleep 0.7
  xdotool type --delay 20 '12345'
  xdotool key --clearmodifiers ctrl+e
  sleep 0.7
  xdotool type --delay 20 'Testbank'
  keys_until "$main" 'Export Statement' 1 Return || { shot qbo-failed; exit 1; }
  fill_dialog 'Export Statement' "$target" || exit 1
  wait_file "$target" || exit 1
  sleep 0.5
  shot "qbo-exported${OSTREL_E2E_SHOT_SUFFIX:-}"
  ;;
clear-asks)
  statement=$1 target=$2
  launch "$statement"
  main=$(main_window)
  sleep 1.5
  xdotool windowfocus --sync "$main" 2>/dev/null
  # A QBO export refused for the empty account ID puts the keyboard there: type one.
  xdotool key --clearmodifiers ctrl+e
  sleep 0.7
  xdotool type --delay 20 'ACC1'
  keys_until "$main" 'Clear Statements' 3 alt+f c || exit 1
  shot "clear-asks${OSTREL_E2E_SHOT_SUFFIX:-}"
  question=$(wait_window 2 'Clear Statements')
  xdotool windowfocus --sync "$question" 2>/dev/null
  xdotool key Escape
  sleep 0.5
  export_excel "$main" "$target"
  ;;
fit)
  statement=$1 result=$2
  launch "$statement"
  main=$(main_window)
  sleep 2.5
  shot "fit${OSTREL_E2E_SHOT_SUFFIX:-}"
  eval "$(xdotool getwindowgeometry --shell "$main")"
  echo "$X $Y $WIDTH $HEIGHT" >"$result"
  xdotool windowsize "$main" 100 100
  sleep 1
  shot "fit-smallest${OSTREL_E2E_SHOT_SUFFIX:-}"
  eval "$(xdotool getwindowgeometry --shell "$main")"
  echo "$WIDTH $HEIGHT" >>"$result"
  ;;
*)
  echo "unknown journey $journey" >&2
  exit 2
  ;;
esac
exit 0
