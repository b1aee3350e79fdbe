#!/usr/bin/env bash
# Instructions per frame of steady play, per mode, counted with valgrind's callgrind, the game's and the
# bot's apart: the game is everything inside Engine::Step, the bot is Bot::Decide (it runs before each
# step, outside it). Each mode plays a bot run with no death: a run of WARM frames and one of
# WARM + FRAMES frames from the same seed go alike for the first WARM frames (one seed and one input set
# give one run), so the difference of their counts is the cost of FRAMES frames of play, with the scene's
# build and the warm-up left out. A seed whose run has a death is passed over for the next one.
# usage: tools/callgrind.sh [PELLMORA_BINARY [FRAMES [WARM]]]   (default: build/pellmora, 3000, 300)
# Prints one line per mode:
#   mode 0: game 2410 instructions per frame, bot 31200 (seed 1, 3000 frames after 300, no death)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/pellmora}
frames=${2:-3000}
warm=${3:-300}
for tool in valgrind callgrind_annotate; do
  command -v "$tool" >/dev/null || { echo "callgrind.sh: $tool is not installed (apt-get install valgrind)" >&2; exit 2; }
done
[ -x "$bin" ] || { echo "callgrind.sh: no game at $bin (build it first)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Prints "<game instructions> <bot instructions> <summary line>" of a bot run.
count() {  # mode seed frames
  valgrind --tool=callgrind --callgrind-out-file="$work/out" "$bin" --headless --bot --mode "$1" --seed "$2" \
    --frames "$3" >"$work/summary" 2>/dev/null
  callgrind_annotate --inclusive=yes --threshold=100 "$work/out" >"$work/annotated"
  inclusive() {  # the inclusive count of one function, from its own line (ending in the binary's name)
    grep -E "^ *[0-9,]+ +\([ 0-9.]+%\) +[^ ]*:Pellmora::$1 \[" "$work/annotated" | head -1 | awk '{gsub(",", "", $1); print $1}'
  }
  local game bot
  game=$(inclusive 'Engine::Step\(float\)')
  bot=$(inclusive 'Bot::Decide\(Pellmora::Engine const&, float\)')
  echo "${game:-0} ${bot:-0} $(cat "$work/summary")"
}

for mode in 0 1 2; do
  found=0
  for seed in 1 2 3 4 5 6 7 8; do
    read -r longGame longBot longSummary < <(count "$mode" "$seed" $((warm + frames)))
    case " $longSummary " in *" deaths=0 "*) ;; *) continue ;; esac
    read -r shortGame shortBot _ < <(count "$mode" "$seed" "$warm")
    echo "mode $mode: game $(((longGame - shortGame) / frames)) instructions per frame," \
      "bot $(((longBot - shortBot) / frames)) (seed $seed, $frames frames after $warm, no death)"
    found=1
    break
  done
  if [ "$found" = 0 ]; then
    echo "callgrind.sh: mode $mode: the bot died within $((warm + frames)) frames on every seed tried" >&2
    exit 1
  fi
done
